// Content JSON through the readers the game loads it with. One input is written as every
// kind of content file at once (the manifest, a data asset file, a scene and a template),
// so a mutation of any shipped file reaches the reader meant for it and the others see a
// file of the wrong shape, which they must refuse just as safely.
//
// Every component and asset type of the game is registered (this links all layers),
// plus the loader tests' types, which have a field of every kind the readers know.

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/DataAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"

using namespace Platform;

namespace {

constexpr const char* kName = "Fuzz";

const Fuzz::ScratchDir& Content() {
    static const Fuzz::ScratchDir dir;
    return dir;
}

// A tree the reader accepted must copy: the copy walks every registered field again.
void CheckCopies(const GameObject& root) {
    std::unique_ptr<GameObject> copy = CloneTree(root);
    FUZZ_REQUIRE(copy != nullptr);
    FUZZ_REQUIRE(copy->Name() == root.Name());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const Fuzz::ScratchDir& dir = Content();
    const std::string_view text = Fuzz::Bytes(data, size);
    dir.Write("manifest.json", text);
    dir.Write(std::string("assets/") + kName + ".json", text);
    const std::filesystem::path scene = dir.Write(std::string("scenes/") + kName + ".json", text);
    dir.Write(std::string("templates/") + kName + ".json", text);

    AssetRegistry assets;
    ContentLibrary library(dir.Path());
    std::vector<ContentError> errors;
    const bool loaded = library.Load(assets, errors);
    FUZZ_REQUIRE(loaded == errors.empty());

    std::vector<std::unique_ptr<GameObject>> roots;
    const std::size_t before = errors.size();
    const bool built = library.BuildSceneFile(scene, roots, errors);
    // A scene is refused as a whole: nothing of a file with errors is handed out.
    FUZZ_REQUIRE(built == (errors.size() == before));
    FUZZ_REQUIRE(built || roots.empty());
    for (const auto& root : roots)
        CheckCopies(*root);

    const std::size_t beforeTemplate = errors.size();
    if (const GameObject* prototype = library.Template(kName, errors)) {
        FUZZ_REQUIRE(errors.size() == beforeTemplate);
        CheckCopies(*prototype);
    } else {
        FUZZ_REQUIRE(errors.size() > beforeTemplate);
    }
    for (const ContentError& e : errors)
        FUZZ_REQUIRE(!e.message.empty());
    return 0;
}
