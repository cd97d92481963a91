// Content JSON through the readers the game loads it with. Each input is read twice:
//
// - alone, as every file a content folder has (the manifest and a data asset file), so
//   the manifest and asset readers see it with nothing else to lean on;
// - as a scene and as a template of a content folder that also holds the shipped data
//   assets and the loader tests' assets and templates, so a mutated scene still resolves
//   the names it was written with and reaches the deep end of the readers (references,
//   placements, overrides, copies) instead of stopping at the first dangling name.
//
// Every component and asset type of the game is registered, as the game registers them,
// plus the loader tests' types, which have a field of every kind the readers know.

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "corvane/CorvaneTypes.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/data/DataAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/TypeRegistry.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "Fuzz";

const Fuzz::ScratchDir& Alone() {
    static const Fuzz::ScratchDir dir;
    return dir;
}

const Fuzz::ScratchDir& WithAssets() {
    static const Fuzz::ScratchDir dir;
    static const bool made = [] {
        dir.Write("manifest.json", std::string("{\"scenes\": [\"") + kName + "\"]}");
        const fs::path fixtures =
            fs::path(CORVANE_TEST_DIR) / "platform" / "data" / "fixtures" / "content";
        const auto recursive = fs::copy_options::recursive;
        fs::create_directories(dir.Path() / "assets");
        fs::copy(fs::path(CORVANE_CONTENT_DIR) / "assets", dir.Path() / "assets" / "shipped",
                 recursive);
        // The sprites the shipped assets name: a sprite without its file is a content error.
        fs::copy(fs::path(CORVANE_CONTENT_DIR) / "sprites", dir.Path() / "sprites", recursive);
        fs::copy(fixtures / "assets", dir.Path() / "assets" / "fixtures", recursive);
        fs::copy(fixtures / "templates", dir.Path() / "templates", recursive);
        return true;
    }();
    (void)made;
    return dir;
}

// A tree the reader accepted must copy: the copy walks every registered field again.
void CheckCopies(const GameObject& root) {
    std::unique_ptr<GameObject> copy = CloneTree(root);
    FUZZ_REQUIRE(copy != nullptr);
    FUZZ_REQUIRE(copy->Name() == root.Name());
}

void ReadAlone(std::string_view text) {
    const Fuzz::ScratchDir& dir = Alone();
    dir.Write("manifest.json", text);
    dir.Write(std::string("assets/") + kName + ".json", text);
    AssetRegistry assets;
    ContentLibrary library(dir.Path());
    std::vector<ContentError> errors;
    const bool loaded = library.Load(assets, errors);
    FUZZ_REQUIRE(loaded == errors.empty());
}

void ReadWithAssets(std::string_view text) {
    const Fuzz::ScratchDir& dir = WithAssets();
    const fs::path scene = dir.Write(std::string("scenes/") + kName + ".json", text);
    dir.Write(std::string("templates/") + kName + ".json", text);
    AssetRegistry assets;
    ContentLibrary library(dir.Path());
    std::vector<ContentError> errors;
    // The shipped assets load cleanly; whatever fails from here on is the input's.
    FUZZ_REQUIRE(library.Load(assets, errors));
    FUZZ_REQUIRE(assets.Count() > 0);

    std::vector<std::unique_ptr<GameObject>> roots;
    const bool built = library.BuildSceneFile(scene, roots, errors);
    // A scene is refused as a whole: nothing of a file with errors is handed out.
    FUZZ_REQUIRE(built == errors.empty());
    FUZZ_REQUIRE(built || roots.empty());
    for (const auto& root : roots)
        CheckCopies(*root);

    const std::size_t before = errors.size();
    if (const GameObject* prototype = library.Template(kName, errors)) {
        FUZZ_REQUIRE(errors.size() == before);
        CheckCopies(*prototype);
    } else {
        FUZZ_REQUIRE(errors.size() > before);
    }
    for (const ContentError& e : errors)
        FUZZ_REQUIRE(!e.message.empty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TypeRegistry& registry = TypeRegistry::Global();
    Corvane::RegisterAllTypes(registry);
    ContentTest::RegisterTypes(registry);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const std::string_view text = Fuzz::Bytes(data, size);
    ReadAlone(text);
    ReadWithAssets(text);
    return 0;
}
