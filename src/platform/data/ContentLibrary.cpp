/*
 * Reads a content folder: the manifest's scene list and the data assets in Load, scenes and
 * templates as object trees when they are asked for. Load also records the asset registry that
 * later scene and template reads use, and empties the template cache. BuildFile and LoadTemplate
 * both give their reader PlaceTemplate, which can call LoadTemplate again, so templates nest by
 * recursion; _loading is the stack of templates being read and _templates holds the finished
 * results. Errors collect in the caller's list, and the outer calls run their work through Guarded
 * and log only what they added.
 */
#include "platform/data/ContentLibrary.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/data/ContentJson.h"
#include "platform/data/ContentName.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/NameInMessage.h"
#include "platform/data/ObjectReader.h"
#include "platform/log/Log.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// A chain this long is a mistake long before it is a design; the limit keeps the
// recursive template reads bounded whatever the files say.
constexpr std::size_t kMaxTemplateNesting = 32;

// A folder that does not exist gives an empty list and no error, so content without assets or
// templates is accepted. A listing that fails midway is an error, but the files found up to then
// are still returned and checked.
std::vector<fs::path> JsonFilesUnder(const fs::path& dir, std::vector<ContentError>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return files;
    fs::recursive_directory_iterator it(dir, ec);
    // The loop advances with increment(ec) because ++ would throw on a folder that cannot be
    // entered.
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    if (ec)
        errors.push_back({DisplayPath(dir), "", 0, "the folder cannot be listed: " + ec.message()});
    // Directory order is unspecified. Sorting fixes which of two assets with the same name counts
    // as the first, and the order of the errors.
    std::sort(files.begin(), files.end());
    return files;
}

// Starting at `from` keeps errors the caller already held from being logged a second time.
void LogErrors(const std::vector<ContentError>& errors, std::size_t from) {
    for (std::size_t i = from; i < errors.size(); ++i)
        Log::Error(errors[i].ToString());
}

// Only types that AssetType would accept are offered, so following the hint does not lead to the
// next refusal.
std::string AssetTypeHint(std::string_view name) {
    std::vector<std::string_view> names;
    for (const TypeInfo* t : TypeRegistry::Global().All()) {
        if (t->isAsset && t->create)
            names.push_back(t->name);
    }
    std::string s = ClosestName(name, names);
    return s.empty() ? std::string() : " (did you mean \"" + s + "\"?)";
}

// A non-null result is an asset type with a create function, which CreateAssets relies on when it
// calls CreateAsset. Each way to fail has its own message, added at the context's current path.
const TypeInfo* AssetType(const Json& j, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a data asset type name, got " + JsonTypeName(j));
        return nullptr;
    }
    const std::string& name = j.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Global().Find(name);
    if (!type) {
        ctx.Error("unknown data asset type " + Quoted(name) + AssetTypeHint(name));
        return nullptr;
    }
    if (!type->isAsset) {
        ctx.Error(Quoted(name) + " is a component type, not a data asset");
        return nullptr;
    }
    if (!type->create) {
        ctx.Error("data asset type " + Quoted(name) +
                  " cannot be created (it is abstract or has no default constructor)");
        return nullptr;
    }
    return type;
}

// The readers answer anything a file holds with errors, not exceptions. Should a library
// throw regardless (memory, a bug), the work is refused with the reason instead of ending
// the process, and no template is left marked as being read.
template <typename Work>
bool Guarded(const fs::path& where, std::vector<std::string>& loading,
             std::vector<ContentError>& errors, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        // LoadTemplate takes its name off this stack only when it returns normally. A name left
        // behind by an exception would make the next placement of that template look like a cycle.
        loading.clear();
        errors.push_back({DisplayPath(where), "", 0, std::string("internal error: ") + e.what()});
        return false;
    }
}

// ---- data assets: every asset of the folder is created, by name, before any field is
// read, so assets may name each other across files.

using FirstSeen = std::map<std::string, std::string, std::less<>>;  // asset name → where

struct AssetEntry {
    const Json* entry;
    std::optional<std::size_t> index;  // in the file's "assets" list; none: the whole file
};

// The asset itself has been handed to the registry; this raw pointer lets the later passes reach
// it, so it must stay registered until FinishAssets is done.
struct PendingAsset {
    DataAsset* asset;
    const TypeInfo* type;
    AssetEntry at;
    bool fieldsRead = false;  // every field read without an error
};

// One file under assets/: its document, and the assets it made whose fields are still to
// be read. Entries point into the document, so a file is never moved once read.
struct AssetFile {
    std::string display;
    Json doc;
    std::vector<PendingAsset> assets;
};

// The JSON path of an entry: "/assets/<i>" inside a list, the root for a one-asset file.
class AtEntry {
public:
    AtEntry(ReadContext& ctx, std::optional<std::size_t> index) {
        if (index) {
            _list.emplace(ctx, "assets");
            _item.emplace(ctx, *index);
        }
    }

private:
    // Members are destroyed in reverse order, so the index leaves the path before "assets" does.
    std::optional<ScopedPath> _list;
    std::optional<ScopedPath> _item;
};

// A file holds one asset (an object with "type") or {"assets": [...]}.
std::vector<AssetEntry> AssetEntries(const Json& doc, ReadContext& ctx) {
    std::vector<AssetEntry> entries;
    const Json* list = Member(doc, "assets");
    // "type" decides: an object that has both "type" and "assets" is read as a single asset. A
    // document that is not an object gives a null `list` and ends in the last branch.
    if (doc.is_object() && doc.contains("type")) {
        entries.push_back({&doc, std::nullopt});
    } else if (list) {
        CheckKeys(doc, {"assets"}, ctx);
        ScopedPath p(ctx, "assets");
        if (!list->is_array()) {
            ctx.Error("expected an array of data assets, got " + JsonTypeName(*list));
        } else {
            for (std::size_t i = 0; i < list->size(); ++i)
                entries.push_back({&(*list)[i], i});
        }
    } else {
        ctx.Error(
            "expected a data asset (an object with \"type\" and \"name\") or "
            "{\"assets\": [...]}, got " +
            (doc.is_object() ? std::string("an object without \"type\"") : JsonTypeName(doc)));
    }
    return entries;
}

// A missing type is reported at the entry itself, a wrong one at the entry's "type" member.
const TypeInfo* EntryType(const Json& entry, ReadContext& ctx) {
    const Json* t = Member(entry, "type");
    if (!t) {
        ctx.Error("missing \"type\" (the registered data asset type name)");
        return nullptr;
    }
    ScopedPath p(ctx, "type");
    return AssetType(*t, ctx);
}

// The entry's name, or "" after saying why it cannot have it.
std::string EntryName(const Json& entry, ReadContext& ctx, const AssetRegistry& assets,
                      const FirstSeen& firstSeen) {
    const Json* n = Member(entry, "name");
    if (!n) {
        ctx.Error("missing \"name\" (every data asset needs one)");
        return {};
    }
    ScopedPath p(ctx, "name");
    if (!n->is_string()) {
        ctx.Error("expected an asset name, got " + JsonTypeName(*n));
        return {};
    }
    const std::string& name = n->get_ref<const std::string&>();
    if (name.empty()) {
        ctx.Error("the asset name is empty");
        return {};
    }
    // The registry also knows assets added before this load, while firstSeen holds only those of
    // this load. That is why a duplicate may have no first place to name.
    if (assets.Find(name)) {
        auto first = firstSeen.find(name);
        ctx.Error("duplicate asset name " + Quoted(name) + " (" +
                  (first != firstSeen.end() ? "first in " + first->second
                                            : std::string("already registered")) +
                  ")");
        return {};
    }
    return name;
}

// Reads one file and creates its assets, each under its name, with no field read yet.
void CreateAssets(AssetFile& f, const fs::path& path, AssetRegistry& assets, FirstSeen& firstSeen,
                  std::vector<ContentError>& errors) {
    f.display = DisplayPath(path);
    std::optional<Json> doc = ReadContentFile(path, f.display, errors);
    if (!doc)
        return;
    // The document must be in its final place before AssetEntries runs: the entries point into
    // f.doc, and the later passes still use them.
    f.doc = std::move(*doc);
    ReadContext ctx(f.display, errors, &assets);
    for (const AssetEntry& at : AssetEntries(f.doc, ctx)) {
        AtEntry here(ctx, at.index);
        if (!at.entry->is_object()) {
            ctx.Error("expected a data asset (an object with \"type\" and \"name\"), got " +
                      JsonTypeName(*at.entry));
            continue;
        }
        // Type and name are both checked before the entry is skipped, so one run reports the
        // mistakes in both.
        const TypeInfo* type = EntryType(*at.entry, ctx);
        const std::string name = EntryName(*at.entry, ctx, assets, firstSeen);
        if (!type || name.empty())
            continue;
        std::unique_ptr<DataAsset> asset = CreateAsset(*type);
        asset->SetName(name);
        DataAsset* raw = asset.get();
        if (!assets.Add(std::move(asset)))
            continue;
        // The place is stored as text for a later duplicate's message, for example
        // "assets/items.json at /assets/2" for the third entry of a list.
        firstSeen.emplace(name, f.display + " at " + ctx.Path());
        f.assets.push_back({raw, type, at});
    }
}

// The fields of a file's assets; asset names resolve once the whole file is read.
void ReadAssetFields(AssetFile& f, AssetRegistry& assets, std::vector<ContentError>& errors) {
    if (f.assets.empty())
        return;
    ReadContext ctx(f.display, errors, &assets);
    for (PendingAsset& p : f.assets) {
        AtEntry here(ctx, p.at.index);
        // The error list is shared by the whole load, so only its growth tells about this asset.
        // With 3 errors before and 5 after, fieldsRead stays false and FinishAssets passes the
        // asset over.
        const std::size_t before = errors.size();
        ReadRegisteredFields(*p.asset, *p.type, *p.at.entry, ctx, {"type", "name"});
        p.fieldsRead = errors.size() == before;
    }
    ctx.RunDeferred();
}

// Each asset checks itself as a whole once every asset of the load is complete; one whose
// fields were refused has said what is wrong already.
void FinishAssets(const AssetFile& f, AssetRegistry& assets, const fs::path& dir,
                  std::vector<ContentError>& errors) {
    if (f.assets.empty())
        return;
    ReadContext ctx(f.display, errors, &assets);
    // Lets picture checks made from OnLoaded look for the file on disk; with an empty contentDir
    // they test only the form of the name.
    ctx.contentDir = dir;
    for (const PendingAsset& p : f.assets) {
        if (!p.fieldsRead)
            continue;
        AtEntry here(ctx, p.at.index);
        p.asset->OnLoaded(ctx);
    }
}

}  // namespace

// The result of one template read, in one of three states: a prototype and no errors, `missing`
// and no errors, or no prototype and at least one error. PlaceTemplate and Template test them in
// that order.
struct ContentLibrary::TemplateEntry {
    std::unique_ptr<GameObject> prototype;  // set when the template was accepted
    bool missing = false;                   // no file
    std::vector<ContentError> errors;       // why it was refused
};

ContentLibrary::ContentLibrary(std::filesystem::path contentDir) : _dir(std::move(contentDir)) {}

// Defined here, where TemplateEntry is complete, because the cache owns its entries through
// unique_ptr.
ContentLibrary::~ContentLibrary() = default;

// A name may contain folders: "Caves/Deep" gives scenes/Caves/Deep.json. The name is not checked
// here; ReadManifest puts it through ValidContentName before asking for its path.
fs::path ContentLibrary::ScenePath(std::string_view name) const {
    return _dir / "scenes" / (std::string(name) + ".json");
}

fs::path ContentLibrary::TemplatePath(std::string_view name) const {
    return _dir / "templates" / (std::string(name) + ".json");
}

// The registry of the last Load is borrowed, not owned, so it has to outlive the scene and
// template reads that follow.
const AssetRegistry* ContentLibrary::CurrentAssets() const {
    return _assets;
}

// ---- manifest and data assets ---------------------------------------------------------

bool ContentLibrary::Load(AssetRegistry& assets, std::vector<ContentError>& errors) {
    // Success means that this call added no error; those already in the caller's list do not count
    // against it.
    const std::size_t before = errors.size();
    Guarded(_dir, _loading, errors, [&] {
        _assets = &assets;
        // Cached prototypes may point at assets of an earlier load.
        _templates.clear();
        // A bad manifest does not stop the assets from being read, so one load reports the errors
        // of both.
        ReadManifest(errors);
        LoadAssets(assets, errors);
    });
    RemoveDuplicateErrors(errors, before);
    LogErrors(errors, before);
    return errors.size() == before;
}

void ContentLibrary::ReadManifest(std::vector<ContentError>& errors) {
    // Set before the read, so a manifest that fails is not read again by CheckAll.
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
        // Stays empty when the entry is not a valid name. In ["Menu", 7, "Cave"] the second slot
        // becomes "" and Cave keeps build index 2.
        std::string name;
        if (!s.is_string()) {
            ctx.Error("expected a scene name, got " + JsonTypeName(s));
        } else if (!ValidContentName(s.get_ref<const std::string&>())) {
            ctx.Error(Quoted(s.get_ref<const std::string&>()) + " is not a valid scene name");
        } else {
            name = s.get<std::string>();
            auto first = std::find(_scenes.begin(), _scenes.end(), name);
            std::error_code ec;
            // The second "Menu" in ["Menu", "Menu"] is reported at /scenes/1 as also at /scenes/0.
            // It still takes a slot, and BuildIndexOf answers with the first.
            if (first != _scenes.end()) {
                ctx.Error("duplicate scene name " + Quoted(name) + " (also at /scenes/" +
                          std::to_string(first - _scenes.begin()) + ")");
            } else if (!fs::is_regular_file(ScenePath(name), ec)) {
                ctx.Error("scene " + Quoted(name) + " has no file (expected " +
                          DisplayPath(ScenePath(name)) + ")");
            }
        }
        // Every entry keeps its place, so build indexes stay the positions written.
        _scenes.push_back(std::move(name));
    }
}

void ContentLibrary::LoadAssets(AssetRegistry& assets, std::vector<ContentError>& errors) {
    const std::vector<fs::path> paths = JsonFilesUnder(_dir / "assets", errors);
    // Sized once, since growing the vector later could move the documents that the pending assets
    // point into.
    std::vector<AssetFile> files(paths.size());
    FirstSeen firstSeen;
    // Each pass goes over all files before the next begins. A file that could not be parsed keeps
    // an empty asset list, which the later passes skip.
    for (std::size_t i = 0; i < paths.size(); ++i)
        CreateAssets(files[i], paths[i], assets, firstSeen, errors);
    for (AssetFile& f : files)
        ReadAssetFields(f, assets, errors);
    for (const AssetFile& f : files)
        FinishAssets(f, assets, _dir, errors);
}

// ---- scenes -------------------------------------------------------------------------

int ContentLibrary::SceneCount() const {
    return static_cast<int>(_scenes.size());
}

// The empty name is turned away first because "" marks an unusable manifest slot and would
// otherwise be found there.
int ContentLibrary::BuildIndexOf(std::string_view name) const {
    if (name.empty())
        return -1;
    auto it = std::find(_scenes.begin(), _scenes.end(), name);
    return it == _scenes.end() ? -1 : static_cast<int>(it - _scenes.begin());
}

// An index out of range and an unusable slot both give "", so Build needs only one test for the
// two.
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
    // The list can be dropped on return because BuildSceneFile has already logged what it holds.
    std::vector<ContentError> errors;
    return BuildSceneFile(ScenePath(name), roots, errors);
}

bool ContentLibrary::BuildSceneFile(const std::filesystem::path& file,
                                    std::vector<std::unique_ptr<GameObject>>& roots,
                                    std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    // Stays false if the work throws, so an exception is answered like a refused scene.
    bool ok = false;
    Guarded(file, _loading, errors, [&] { ok = BuildFile(file, roots, errors); });
    LogErrors(errors, before);
    return ok;
}

bool ContentLibrary::BuildFile(const std::filesystem::path& file,
                               std::vector<std::unique_ptr<GameObject>>& roots,
                               std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    const std::string display = DisplayPath(file);
    // New roots are kept apart until the whole file has passed. On failure the caller's `roots` is
    // left as it was.
    std::vector<std::unique_ptr<GameObject>> built;
    if (std::optional<Json> doc = ReadContentFile(file, display, errors)) {
        ReadContext ctx(display, errors, CurrentAssets());
        ctx.contentDir = _dir;
        // The reader calls this for a placed template. Capturing `errors` puts a refused
        // template's own errors in the same list as the scene's.
        ObjectReader reader(ctx, [this, &errors](const std::string& name, ReadContext& c) {
            return PlaceTemplate(name, c, errors);
        });
        const Json* objects = Member(*doc, "objects");
        if (!doc->is_object()) {
            ctx.Error("expected a scene ({\"objects\": [...]}), got " + JsonTypeName(*doc));
        } else if (!objects) {
            // Checking keys here too helps with a misspelling: for "object" the message suggests
            // "objects", one letter away, before the missing member is reported.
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
            // "Room/Door/Handle" picks the root named "Room" and asks it for "Door/Handle"; "Room"
            // alone gives the root itself. If several roots share a name, the first one in the
            // file is taken.
            const auto slash = path.find('/');
            const std::string_view head = path.substr(0, slash);
            for (auto& root : built) {
                if (root->Name() == head)
                    return slash == std::string_view::npos ? root.get()
                                                           : root->Find(path.substr(slash + 1));
            }
            return nullptr;
        };
        // Deferred work waits until all roots are in `built`, so a reference may point to an
        // object that stands later in the file.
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
    Guarded(_dir, _loading, errors, [&] {
        // After a Load the scene list is already there, and the manifest's errors are not added a
        // second time.
        if (!_manifestRead)
            ReadManifest(errors);
        std::set<std::string, std::less<>> checked;
        for (const std::string& name : _scenes) {
            std::error_code ec;
            if (name.empty() || !checked.insert(name).second ||
                !fs::is_regular_file(ScenePath(name), ec))
                continue;  // the manifest check has reported these
            // The built objects are thrown away at the end of each round; only the errors matter
            // here.
            std::vector<std::unique_ptr<GameObject>> roots;
            BuildFile(ScenePath(name), roots, errors);
        }
        const fs::path templates = _dir / "templates";
        // This also covers templates that no scene places. Those the scenes did use come from the
        // cache without another read.
        for (const fs::path& file : JsonFilesUnder(templates, errors)) {
            // templates/Enemies/Bat.json becomes "Enemies/Bat", the form in which a scene names it
            // and the key it has in the cache.
            fs::path rel = file.lexically_relative(templates);
            rel.replace_extension();
            const std::string name = rel.generic_string();
            if (!ValidContentName(name))
                continue;
            const TemplateEntry& entry = LoadTemplate(name);
            // A refused template that a scene placed has its errors in the list already; the
            // duplicate removal below drops the second copy.
            errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
        }
    });
    RemoveDuplicateErrors(errors, before);
    LogErrors(errors, before);
    return errors.size() == before;
}

// ---- templates ----------------------------------------------------------------------

const GameObject* ContentLibrary::Template(std::string_view name,
                                           std::vector<ContentError>& errors) {
    // The prototype returned belongs to the cache, so the pointer is good only until the next Load
    // clears it.
    const std::size_t before = errors.size();
    const std::string n(name);
    const GameObject* prototype = nullptr;
    const bool answered = Guarded(TemplatePath(n), _loading, errors, [&] {
        if (!ValidContentName(n)) {
            errors.push_back({DisplayPath(_dir / "templates"), "", 0,
                              Quoted(n) + " is not a valid template name"});
        } else {
            const TemplateEntry& entry = LoadTemplate(n);
            if (entry.prototype)
                prototype = entry.prototype.get();
            else if (entry.missing)
                errors.push_back({DisplayPath(TemplatePath(n)), "", 0, "no such template file"});
            else
                errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
        }
    });
    LogErrors(errors, before);
    return answered ? prototype : nullptr;
}

const GameObject* ContentLibrary::PlaceTemplate(const std::string& name, ReadContext& ctx,
                                                std::vector<ContentError>& errors) {
    if (!ValidContentName(name)) {
        ctx.Error(Quoted(name) + " is not a valid template name");
        return nullptr;
    }
    // This must come before LoadTemplate: a template enters the cache only once it is fully read,
    // so one still being read would not be found there and would be started again.
    auto loading = std::find(_loading.begin(), _loading.end(), name);
    if (loading != _loading.end()) {
        std::string cycle;
        // Starts at the repeated name, not at the bottom of the stack. With A, B and C being read
        // and C placing B, the message shows "B -> C -> B" and leaves A out.
        for (auto it = loading; it != _loading.end(); ++it)
            cycle += *it + " -> ";
        ctx.Error("template cycle: " + cycle + name);
        return nullptr;
    }
    // With 31 templates being read one more may be placed; with 32 the placement is refused, even
    // if the template is already cached.
    if (_loading.size() >= kMaxTemplateNesting) {
        ctx.Error("templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
        return nullptr;
    }
    const TemplateEntry& entry = LoadTemplate(name);
    if (entry.prototype)
        return entry.prototype.get();
    if (entry.missing) {
        ctx.Error("unknown template " + Quoted(name) + " (no file " +
                  DisplayPath(TemplatePath(name)) + ")");
        return nullptr;
    }
    // The template's own errors travel with the file that placed it: whoever reads the
    // refusal of a scene sees why.
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    // Reported through ctx and so at the placement in the outer file, while the errors copied
    // above keep the template's own file and paths.
    ctx.Error("template " + Quoted(name) + " is refused (its errors are listed with it)");
    return nullptr;
}

// Reads a template at most once between loads: missing and refused ones are cached as well, so
// placing a bad template many times does not read its file again. The reference stays valid while
// other templates are added, because each entry has its own heap allocation. Callers check the
// name first.
ContentLibrary::TemplateEntry& ContentLibrary::LoadTemplate(const std::string& name) {
    if (auto it = _templates.find(name); it != _templates.end())
        return *it->second;
    auto entry = std::make_unique<TemplateEntry>();
    const fs::path file = TemplatePath(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        entry->missing = true;
    } else {
        // Marks the template as being read for the cycle and depth tests in PlaceTemplate. The
        // push and the pop enclose everything that may place another template.
        _loading.push_back(name);
        std::vector<ContentError>& errors = entry->errors;
        const std::string display = DisplayPath(file);
        std::unique_ptr<GameObject> root;
        if (std::optional<Json> doc = ReadContentFile(file, display, errors)) {
            ReadContext ctx(display, errors, CurrentAssets());
            ctx.contentDir = _dir;
            // Errors of an inner template go into this entry's list, so they travel outward
            // through each level to the scene that started the read.
            ObjectReader reader(ctx, [this, &errors](const std::string& inner, ReadContext& c) {
                return PlaceTemplate(inner, c, errors);
            });
            root = reader.ReadNode(*doc);
            // May be null when the node was refused; the resolver below then finds nothing, and
            // the errors decide the outcome.
            GameObject* r = root.get();
            // Inside a template, paths start at its root ("" is the root itself).
            ctx.resolveObject = [r](std::string_view path) { return r ? r->Find(path) : nullptr; };
            // Runs while `root` still owns the tree and before the errors are counted, so a
            // reference that fails to resolve refuses the template.
            ctx.RunDeferred();
        }
        _loading.pop_back();
        // The list belongs to this entry alone, hence from 0. Placing the same refused template
        // twice would otherwise list its errors twice.
        RemoveDuplicateErrors(errors, 0);
        if (errors.empty() && root)
            entry->prototype = std::move(root);
        else if (errors.empty())
            errors.push_back({display, "/", 0, "the template has no root object"});
    }
    // Taken before the move below, which leaves `entry` null.
    TemplateEntry& ref = *entry;
    _templates.emplace(name, std::move(entry));
    return ref;
}

}  // namespace Platform
