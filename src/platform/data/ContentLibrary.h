#pragma once
// The content loader: the scenes, templates and data assets of a content folder, read
// through the type registry.
//
//     content/manifest.json          {"scenes": ["Splash", "Game"]}  (build index = position)
//     content/scenes/<Name>.json     {"objects": [ <object or placement>, ... ]}
//     content/templates/<Name>.json  one root object (or a placement of another template)
//     content/assets/**/*.json       one data asset, or {"assets": [ ... ]}
//
// Reading is strict: an unknown key, type or field, a value of the wrong type and a
// reference to nothing are all errors naming the file and the JSON path, and a file
// with any error is refused as a whole. Nothing read here ever wakes an object: scenes
// come out as dormant roots for the scene manager, templates stay dormant prototypes.
//
// References in a scene are object paths from the file's root ("Canvas/Overlay", the
// first segment a root's name); in a template they are relative to its root ("" is the
// root). Data assets are named; they are loaded first, by Load, and scenes and
// templates resolve asset names in the registry given to it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ContentError.h"
#include "platform/data/DataAsset.h"
#include "platform/data/ReadContext.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace Platform {

class ContentLibrary : public SceneSource {
public:
    explicit ContentLibrary(std::filesystem::path contentDir);
    ~ContentLibrary() override;

    const std::filesystem::path& Dir() const { return _dir; }

    // Reads manifest.json and every data asset under assets/ into `assets`: all assets
    // are created first, then their fields are read, so assets may name each other.
    // False when anything is wrong; every problem is appended to `errors` and logged as
    // "<file>[:<line>]: <json path>: <message>". Assets whose own entry is sound are
    // kept even then. `assets` must outlive the library's later builds, which resolve
    // asset names in it; loading again drops the cached templates.
    bool Load(AssetRegistry& assets, std::vector<ContentError>& errors);

    // SceneSource: the manifest's scenes (after Load). Build reads scenes/<Name>.json
    // into dormant roots, or logs every error and returns false, keeping nothing.
    int SceneCount() const override;
    int BuildIndexOf(std::string_view name) const override;
    std::string NameAt(int buildIndex) const override;
    bool Build(int buildIndex, std::vector<std::unique_ptr<GameObject>>& roots) override;

    // Build for any scene file (tests, tools): roots are appended only when the file is
    // accepted; the errors are appended to `errors` and logged.
    bool BuildSceneFile(const std::filesystem::path& file,
                        std::vector<std::unique_ptr<GameObject>>& roots,
                        std::vector<ContentError>& errors);

    // Content checks: builds every scene of the manifest and every template under
    // templates/ (placed or not) without keeping the scenes, and reports all their
    // errors. Asset and manifest problems are Load's to report (the manifest is read
    // here only if Load has not run).
    bool CheckAll(std::vector<ContentError>& errors);

    // A template's prototype: a dormant tree, read once and cached. Null, with the
    // errors appended and logged, when it cannot be loaded. The pointer stays valid
    // until the library is destroyed or loads again.
    const GameObject* Template(std::string_view name, std::vector<ContentError>& errors);

    // The scene names of the manifest in build order ("" where an entry was invalid).
    const std::vector<std::string>& SceneNames() const { return _scenes; }
    std::filesystem::path ScenePath(std::string_view name) const;
    std::filesystem::path TemplatePath(std::string_view name) const;

private:
    struct TemplateEntry;

    void ReadManifest(std::vector<ContentError>& errors);
    void LoadAssets(AssetRegistry& assets, std::vector<ContentError>& errors);
    bool BuildFile(const std::filesystem::path& file,
                   std::vector<std::unique_ptr<GameObject>>& roots,
                   std::vector<ContentError>& errors);
    TemplateEntry& LoadTemplate(const std::string& name);
    const GameObject* PlaceTemplate(const std::string& name, ReadContext& ctx,
                                    std::vector<ContentError>& errors);
    const AssetRegistry* CurrentAssets() const;

    std::filesystem::path _dir;
    AssetRegistry* _assets = nullptr;
    bool _manifestRead = false;
    std::vector<std::string> _scenes;
    std::map<std::string, std::unique_ptr<TemplateEntry>, std::less<>> _templates;
    std::vector<std::string> _loading;  // templates being read, outermost first
};

}  // namespace Platform
