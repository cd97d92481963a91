#include "platform/data/ContentLibrary.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/app/Engine.h"
#include "platform/data/ContentJson.h"
#include "platform/data/ContentName.h"
#include "platform/data/ObjectReader.h"
#include "platform/log/Log.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// A chain this long is a mistake long before it is a design; the limit keeps the
// recursive template reads bounded whatever the files say.
constexpr std::size_t kMaxTemplateNesting = 32;

std::vector<fs::path> JsonFilesUnder(const fs::path& dir, std::vector<ContentError>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return files;
    fs::recursive_directory_iterator it(dir, ec);
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    if (ec)
        errors.push_back({DisplayPath(dir), "", 0, "the folder cannot be listed: " + ec.message()});
    std::sort(files.begin(), files.end());
    return files;
}

void LogErrors(const std::vector<ContentError>& errors, std::size_t from) {
    for (std::size_t i = from; i < errors.size(); ++i)
        Log::Error(errors[i].ToString());
}

std::string AssetTypeHint(std::string_view name) {
    std::vector<std::string_view> names;
    for (const TypeInfo* t : TypeRegistry::Global().All()) {
        if (t->isAsset && t->create)
            names.push_back(t->name);
    }
    std::string s = ClosestName(name, names);
    return s.empty() ? std::string() : " (did you mean \"" + s + "\"?)";
}

const TypeInfo* AssetType(const Json& j, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a data asset type name, got " + JsonTypeName(j));
        return nullptr;
    }
    const std::string& name = j.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Global().Find(name);
    if (!type) {
        ctx.Error("unknown data asset type \"" + name + "\"" + AssetTypeHint(name));
        return nullptr;
    }
    if (!type->isAsset) {
        ctx.Error("\"" + name + "\" is a component type, not a data asset");
        return nullptr;
    }
    if (!type->create) {
        ctx.Error("data asset type \"" + name +
                  "\" cannot be created (it is abstract or has no default constructor)");
        return nullptr;
    }
    return type;
}

}  // namespace

struct ContentLibrary::TemplateEntry {
    std::unique_ptr<GameObject> prototype;  // set when the template was accepted
    bool missing = false;                   // no file
    std::vector<ContentError> errors;       // why it was refused
};

ContentLibrary::ContentLibrary(std::filesystem::path contentDir) : _dir(std::move(contentDir)) {}

ContentLibrary::~ContentLibrary() = default;

fs::path ContentLibrary::ScenePath(std::string_view name) const {
    return _dir / "scenes" / (std::string(name) + ".json");
}

fs::path ContentLibrary::TemplatePath(std::string_view name) const {
    return _dir / "templates" / (std::string(name) + ".json");
}

const AssetRegistry* ContentLibrary::CurrentAssets() const {
    if (_assets)
        return _assets;
    return Engine::Exists() ? &Engine::Assets() : nullptr;
}

// ---- manifest and data assets ---------------------------------------------------------

bool ContentLibrary::Load(AssetRegistry& assets, std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    try {
        _assets = &assets;
        // Cached prototypes may point at assets of an earlier load.
        _templates.clear();
        ReadManifest(errors);
        LoadAssets(assets, errors);
    } catch (const std::exception& e) {
        _loading.clear();
        errors.push_back({DisplayPath(_dir), "", 0, std::string("internal error: ") + e.what()});
    }
    RemoveDuplicateErrors(errors, before);
    LogErrors(errors, before);
    return errors.size() == before;
}

void ContentLibrary::ReadManifest(std::vector<ContentError>& errors) {
    _manifestRead = true;
    _scenes.clear();
    const fs::path file = _dir / "manifest.json";
    const std::string display = DisplayPath(file);
    std::optional<Json> doc = ReadContentFile(file, display, errors);
    if (!doc)
        return;
    ReadContext ctx(display, errors, nullptr);
    if (!doc->is_object()) {
        ctx.Error("expected {\"scenes\": [...]}, got " + JsonTypeName(*doc));
        return;
    }
    CheckKeys(*doc, {"scenes"}, ctx);
    const Json* scenes = Member(*doc, "scenes");
    if (!scenes) {
        ctx.Error("missing \"scenes\" (the scene names in build order)");
        return;
    }
    ScopedPath p(ctx, "scenes");
    if (!scenes->is_array()) {
        ctx.Error("expected an array of scene names, got " + JsonTypeName(*scenes));
        return;
    }
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        ScopedPath q(ctx, i);
        const Json& s = (*scenes)[i];
        std::string name;
        if (!s.is_string()) {
            ctx.Error("expected a scene name, got " + JsonTypeName(s));
        } else if (!ValidContentName(s.get_ref<const std::string&>())) {
            ctx.Error("\"" + s.get<std::string>() + "\" is not a valid scene name");
        } else {
            name = s.get<std::string>();
            auto first = std::find(_scenes.begin(), _scenes.end(), name);
            std::error_code ec;
            if (first != _scenes.end()) {
                ctx.Error("duplicate scene name \"" + name + "\" (also at /scenes/" +
                          std::to_string(first - _scenes.begin()) + ")");
            } else if (!fs::is_regular_file(ScenePath(name), ec)) {
                ctx.Error("scene \"" + name + "\" has no file (expected " +
                          DisplayPath(ScenePath(name)) + ")");
            }
        }
        // Every entry keeps its place, so build indexes stay the positions written.
        _scenes.push_back(std::move(name));
    }
}

void ContentLibrary::LoadAssets(AssetRegistry& assets, std::vector<ContentError>& errors) {
    struct Pending {
        DataAsset* asset;
        const TypeInfo* type;
        const Json* entry;
        std::optional<std::size_t> index;  // in the file's "assets" list
        bool fieldsRead = false;           // every field read without an error
    };
    struct File {
        std::string display;
        Json doc;
        std::vector<Pending> assets;
    };

    const std::vector<fs::path> paths = JsonFilesUnder(_dir / "assets", errors);
    std::vector<File> files;
    files.reserve(paths.size());  // entries point into the documents: no reallocation
    std::map<std::string, std::string, std::less<>> firstSeen;  // name → where

    // Pass 1: every asset exists, by name, before any field is read.
    for (const fs::path& path : paths) {
        File& f = files.emplace_back();
        f.display = DisplayPath(path);
        std::optional<Json> doc = ReadContentFile(path, f.display, errors);
        if (!doc)
            continue;
        f.doc = std::move(*doc);
        ReadContext ctx(f.display, errors, &assets);

        std::vector<std::pair<const Json*, std::optional<std::size_t>>> entries;
        const Json* list = Member(f.doc, "assets");
        if (f.doc.is_object() && f.doc.contains("type")) {
            entries.emplace_back(&f.doc, std::nullopt);
        } else if (list) {
            CheckKeys(f.doc, {"assets"}, ctx);
            ScopedPath p(ctx, "assets");
            if (!list->is_array()) {
                ctx.Error("expected an array of data assets, got " + JsonTypeName(*list));
            } else {
                for (std::size_t i = 0; i < list->size(); ++i)
                    entries.emplace_back(&(*list)[i], i);
            }
        } else {
            ctx.Error(
                "expected a data asset (an object with \"type\" and \"name\") or "
                "{\"assets\": [...]}, got " +
                (f.doc.is_object() ? std::string("an object without \"type\"")
                                   : JsonTypeName(f.doc)));
        }

        for (auto& [entry, index] : entries) {
            std::optional<ScopedPath> inList;
            std::optional<ScopedPath> atItem;
            if (index) {
                inList.emplace(ctx, "assets");
                atItem.emplace(ctx, *index);
            }
            if (!entry->is_object()) {
                ctx.Error("expected a data asset (an object with \"type\" and \"name\"), got " +
                          JsonTypeName(*entry));
                continue;
            }
            const TypeInfo* type = nullptr;
            if (const Json* t = Member(*entry, "type")) {
                ScopedPath p(ctx, "type");
                type = AssetType(*t, ctx);
            } else {
                ctx.Error("missing \"type\" (the registered data asset type name)");
            }
            std::string name;
            if (const Json* n = Member(*entry, "name")) {
                ScopedPath p(ctx, "name");
                if (!n->is_string()) {
                    ctx.Error("expected an asset name, got " + JsonTypeName(*n));
                } else if (n->get_ref<const std::string&>().empty()) {
                    ctx.Error("the asset name is empty");
                } else if (assets.Find(n->get_ref<const std::string&>())) {
                    auto first = firstSeen.find(n->get_ref<const std::string&>());
                    ctx.Error("duplicate asset name \"" + n->get<std::string>() + "\" (" +
                              (first != firstSeen.end() ? "first in " + first->second
                                                        : std::string("already registered")) +
                              ")");
                } else {
                    name = n->get<std::string>();
                }
            } else {
                ctx.Error("missing \"name\" (every data asset needs one)");
            }
            if (!type || name.empty())
                continue;
            std::unique_ptr<DataAsset> asset = type->CreateAsset();
            asset->SetName(name);
            DataAsset* raw = asset.get();
            if (!assets.Add(std::move(asset)))
                continue;
            firstSeen.emplace(name, f.display + " at " + ctx.Path());
            f.assets.push_back({raw, type, entry, index});
        }
    }

    // Pass 2: fields, with asset names resolved once the file is read.
    for (File& f : files) {
        if (f.assets.empty())
            continue;
        ReadContext ctx(f.display, errors, &assets);
        for (Pending& p : f.assets) {
            std::optional<ScopedPath> inList;
            std::optional<ScopedPath> atItem;
            if (p.index) {
                inList.emplace(ctx, "assets");
                atItem.emplace(ctx, *p.index);
            }
            const std::size_t before = errors.size();
            ReadRegisteredFields(*p.asset, *p.type, *p.entry, ctx, {"type", "name"});
            p.fieldsRead = errors.size() == before;
        }
        ctx.RunDeferred();
    }

    // Pass 3: each asset checks itself as a whole, every other asset now being complete.
    // One whose fields were refused has said what is wrong already.
    for (File& f : files) {
        if (f.assets.empty())
            continue;
        ReadContext ctx(f.display, errors, &assets);
        for (const Pending& p : f.assets) {
            if (!p.fieldsRead)
                continue;
            std::optional<ScopedPath> inList;
            std::optional<ScopedPath> atItem;
            if (p.index) {
                inList.emplace(ctx, "assets");
                atItem.emplace(ctx, *p.index);
            }
            p.asset->OnLoaded(ctx);
        }
    }
}

// ---- scenes -------------------------------------------------------------------------

int ContentLibrary::SceneCount() const {
    return static_cast<int>(_scenes.size());
}

int ContentLibrary::BuildIndexOf(std::string_view name) const {
    if (name.empty())
        return -1;
    auto it = std::find(_scenes.begin(), _scenes.end(), name);
    return it == _scenes.end() ? -1 : static_cast<int>(it - _scenes.begin());
}

std::string ContentLibrary::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount())
        return {};
    return _scenes[static_cast<std::size_t>(buildIndex)];
}

bool ContentLibrary::Build(int buildIndex, std::vector<std::unique_ptr<GameObject>>& roots) {
    const std::string name = NameAt(buildIndex);
    if (name.empty()) {
        Log::Error("{}: no usable scene at build index {}", DisplayPath(_dir / "manifest.json"),
                   buildIndex);
        return false;
    }
    std::vector<ContentError> errors;
    return BuildSceneFile(ScenePath(name), roots, errors);
}

bool ContentLibrary::BuildSceneFile(const std::filesystem::path& file,
                                    std::vector<std::unique_ptr<GameObject>>& roots,
                                    std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    bool ok = false;
    try {
        ok = BuildFile(file, roots, errors);
    } catch (const std::exception& e) {
        _loading.clear();
        errors.push_back({DisplayPath(file), "", 0, std::string("internal error: ") + e.what()});
        ok = false;
    }
    LogErrors(errors, before);
    return ok;
}

bool ContentLibrary::BuildFile(const std::filesystem::path& file,
                               std::vector<std::unique_ptr<GameObject>>& roots,
                               std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    const std::string display = DisplayPath(file);
    std::vector<std::unique_ptr<GameObject>> built;
    if (std::optional<Json> doc = ReadContentFile(file, display, errors)) {
        ReadContext ctx(display, errors, CurrentAssets());
        ObjectReader reader(ctx, [this, &errors](const std::string& name, ReadContext& c) {
            return PlaceTemplate(name, c, errors);
        });
        const Json* objects = Member(*doc, "objects");
        if (!doc->is_object()) {
            ctx.Error("expected a scene ({\"objects\": [...]}), got " + JsonTypeName(*doc));
        } else if (!objects) {
            CheckKeys(*doc, {"objects"}, ctx);
            ctx.Error("missing \"objects\" (the scene's root objects)");
        } else {
            CheckKeys(*doc, {"objects"}, ctx);
            ScopedPath p(ctx, "objects");
            if (!objects->is_array()) {
                ctx.Error("expected an array of objects, got " + JsonTypeName(*objects));
            } else {
                for (std::size_t i = 0; i < objects->size(); ++i) {
                    ScopedPath q(ctx, i);
                    if (auto object = reader.ReadNode((*objects)[i]))
                        built.push_back(std::move(object));
                }
            }
        }
        // Paths start at a root's name; the rest walks down from that root.
        ctx.resolveObject = [&built](std::string_view path) -> GameObject* {
            const auto slash = path.find('/');
            const std::string_view head = path.substr(0, slash);
            for (auto& root : built) {
                if (root->Name() == head)
                    return slash == std::string_view::npos ? root.get()
                                                           : root->Find(path.substr(slash + 1));
            }
            return nullptr;
        };
        ctx.RunDeferred();
    }
    RemoveDuplicateErrors(errors, before);
    if (errors.size() > before)
        return false;  // `built` goes here, never having woken
    for (auto& root : built)
        roots.push_back(std::move(root));
    return true;
}

bool ContentLibrary::CheckAll(std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    try {
        if (!_manifestRead)
            ReadManifest(errors);
        std::set<std::string, std::less<>> checked;
        for (const std::string& name : _scenes) {
            std::error_code ec;
            if (name.empty() || !checked.insert(name).second ||
                !fs::is_regular_file(ScenePath(name), ec))
                continue;  // the manifest check has reported these
            std::vector<std::unique_ptr<GameObject>> roots;
            BuildFile(ScenePath(name), roots, errors);
        }
        const fs::path templates = _dir / "templates";
        for (const fs::path& file : JsonFilesUnder(templates, errors)) {
            fs::path rel = file.lexically_relative(templates);
            rel.replace_extension();
            const std::string name = rel.generic_string();
            if (!ValidContentName(name))
                continue;
            const TemplateEntry& entry = LoadTemplate(name);
            errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
        }
    } catch (const std::exception& e) {
        _loading.clear();
        errors.push_back({DisplayPath(_dir), "", 0, std::string("internal error: ") + e.what()});
    }
    RemoveDuplicateErrors(errors, before);
    LogErrors(errors, before);
    return errors.size() == before;
}

// ---- templates ----------------------------------------------------------------------

const GameObject* ContentLibrary::Template(std::string_view name,
                                           std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    const std::string n(name);
    const GameObject* prototype = nullptr;
    try {
        if (!ValidContentName(n)) {
            errors.push_back({DisplayPath(_dir / "templates"), "", 0,
                              "\"" + n + "\" is not a valid template name"});
        } else {
            const TemplateEntry& entry = LoadTemplate(n);
            if (entry.prototype)
                prototype = entry.prototype.get();
            else if (entry.missing)
                errors.push_back({DisplayPath(TemplatePath(n)), "", 0, "no such template file"});
            else
                errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
        }
    } catch (const std::exception& e) {
        _loading.clear();
        errors.push_back(
            {DisplayPath(TemplatePath(n)), "", 0, std::string("internal error: ") + e.what()});
        prototype = nullptr;
    }
    LogErrors(errors, before);
    return prototype;
}

const GameObject* ContentLibrary::PlaceTemplate(const std::string& name, ReadContext& ctx,
                                                std::vector<ContentError>& errors) {
    if (!ValidContentName(name)) {
        ctx.Error("\"" + name + "\" is not a valid template name");
        return nullptr;
    }
    auto loading = std::find(_loading.begin(), _loading.end(), name);
    if (loading != _loading.end()) {
        std::string cycle;
        for (auto it = loading; it != _loading.end(); ++it)
            cycle += *it + " -> ";
        ctx.Error("template cycle: " + cycle + name);
        return nullptr;
    }
    if (_loading.size() >= kMaxTemplateNesting) {
        ctx.Error("templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
        return nullptr;
    }
    const TemplateEntry& entry = LoadTemplate(name);
    if (entry.prototype)
        return entry.prototype.get();
    if (entry.missing) {
        ctx.Error("unknown template \"" + name + "\" (no file " + DisplayPath(TemplatePath(name)) +
                  ")");
        return nullptr;
    }
    // The template's own errors travel with the file that placed it: whoever reads the
    // refusal of a scene sees why.
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    ctx.Error("template \"" + name + "\" is refused (its errors are listed with it)");
    return nullptr;
}

ContentLibrary::TemplateEntry& ContentLibrary::LoadTemplate(const std::string& name) {
    if (auto it = _templates.find(name); it != _templates.end())
        return *it->second;
    auto entry = std::make_unique<TemplateEntry>();
    const fs::path file = TemplatePath(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        entry->missing = true;
    } else {
        _loading.push_back(name);
        std::vector<ContentError>& errors = entry->errors;
        const std::string display = DisplayPath(file);
        std::unique_ptr<GameObject> root;
        if (std::optional<Json> doc = ReadContentFile(file, display, errors)) {
            ReadContext ctx(display, errors, CurrentAssets());
            ObjectReader reader(ctx, [this, &errors](const std::string& inner, ReadContext& c) {
                return PlaceTemplate(inner, c, errors);
            });
            root = reader.ReadNode(*doc);
            GameObject* r = root.get();
            // Inside a template, paths start at its root ("" is the root itself).
            ctx.resolveObject = [r](std::string_view path) { return r ? r->Find(path) : nullptr; };
            ctx.RunDeferred();
        }
        _loading.pop_back();
        RemoveDuplicateErrors(errors, 0);
        if (errors.empty() && root)
            entry->prototype = std::move(root);
        else if (errors.empty())
            errors.push_back({display, "/", 0, "the template has no root object"});
    }
    TemplateEntry& ref = *entry;
    _templates.emplace(name, std::move(entry));
    return ref;
}

}  // namespace Platform
