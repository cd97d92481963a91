/*
 * Turns the loaded scenes and the store into one JSON value and writes it as text. Each scene is
 * walked from its roots, every object adding one flat entry to a shared array before its children
 * do, and interface objects also get their screen rectangle. Store entries and the caller's
 * sections follow. The file is opened only once the whole text exists, so a failure while building
 * it leaves an earlier dump untouched.
 */
#include "platform/app/SceneDump.h"

#include <cmath>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Store.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {

// Rounding is done as a double so that values print short: 0.1f widens to 0.100000001... and comes
// out as 0.1.
double Tidy(float v) {
    double r = std::round(static_cast<double>(v) * 1e5) / 1e5;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

nlohmann::json Vec(const glm::vec3& v) {
    return nlohmann::json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}

// Interface rectangles: where they are on the screen and whether a tap there reaches
// them, so scripts and tests can find and press buttons.
void DumpRect(const GameObject& obj, UiSystem* ui, nlohmann::json& entry) {
    const RectTransform* rect = obj.GetComponent<RectTransform>();
    if (!rect)
        return;
    // A missing rectangle is written as null, which keeps the key present for every object with a
    // RectTransform.
    const std::optional<PixelRect> r = rect->ScreenRect();
    entry["screenRect"] =
        r ? nlohmann::json::array({Tidy(r->x), Tidy(r->y), Tidy(r->width), Tidy(r->height)})
          : nlohmann::json(nullptr);
    entry["hitTestable"] = ui && IsHitTestable(*ui, *rect);
}

void DumpTree(const GameObject& obj, const std::string& parentPath, const std::string& scene,
              UiSystem* ui, nlohmann::json& out) {
    // Roots come with an empty parent path and start it with their own name. Siblings of the same
    // name share one path, so a path need not be unique.
    std::string path = parentPath.empty() ? obj.Name() : parentPath + "/" + obj.Name();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : obj.Components()) {
        if (c->IsAlive())
            components.push_back(c->TypeName());
    }
    out.push_back({{"path", path},
                   {"scene", scene},
                   {"active", obj.ActiveInHierarchy()},
                   {"position", Vec(obj.GetTransform().Position())},
                   {"rotation", Vec(obj.GetTransform().EulerAngles())},
                   {"components", std::move(components)}});
    // Must run before the children are visited: they append to the same array, so out.back() would
    // then be another object's entry.
    DumpRect(obj, ui, out.back());
    for (const auto& child : obj.Children())
        DumpTree(*child, path, scene, ui, out);
}

void DumpScene(const Scene& scene, nlohmann::json& out) {
    // When this is null, hitTestable is false for all rectangles of the scene.
    UiSystem* ui = scene.Services().Find<UiSystem>();
    for (const auto& root : scene.Roots())
        DumpTree(*root, "", scene.Name(), ui, out);
}

}  // namespace

nlohmann::json SceneDump(SceneManager& scenes, Store& store,
                         const std::vector<DumpSection>& sections) {
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& scene : scenes.LoadedScenes())
        DumpScene(*scene, objects);
    DumpScene(scenes.PersistentScene(), objects);

    nlohmann::json entries = nlohmann::json::array();
    for (const auto& e : store.Entries()) {
        nlohmann::json value;
        // The value is a number whatever its type: 2.0 marked "int" is written as 2, 0.0 marked
        // "bool" as false.
        if (e.type == "bool")
            value = e.value != 0.0;
        else if (e.type == "int")
            value = static_cast<int64_t>(e.value);
        else
            value = e.value;
        entries.push_back({{"store", e.store}, {"key", e.key}, {"type", e.type}, {"value", value}});
    }

    nlohmann::json dump = {{"scene", scenes.ActiveScene().Name()},
                           {"objects", std::move(objects)},
                           {"store", std::move(entries)}};
    // A section named like an existing key replaces it, and one without a function is skipped.
    for (const auto& section : sections) {
        if (section.write)
            dump[section.name] = section.write();
    }
    return dump;
}

bool WriteSceneDump(const std::filesystem::path& file, SceneManager& scenes, Store& store,
                    const std::vector<DumpSection>& sections) {
    std::string text;
    try {
        // Keys of a damaged or foreign save and names made in code need not be UTF-8; the
        // dump shows such bytes as U+FFFD rather than refusing the whole run's record.
        text = SceneDump(scenes, store, sections)
                   .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
               "\n";
    } catch (const std::exception& e) {
        Log::Error("Cannot make the dump for \"{}\": {}", file.string(), e.what());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so the one check below catches a failed open, write
    // or flush alike.
    out.close();
    if (!out) {
        Log::Error("Cannot write the dump to \"{}\"", file.string());
        return false;
    }
    return true;
}

}  // namespace Platform
