/*
 * Turns content JSON into GameObject trees and collects problems in the shared ReadContext rather
 * than stopping at the first. ReadNode picks between a plain object and a template placement;
 * plain objects call it again for their children, so placements can stand deeper in the tree. A
 * placement clones a prototype, then lays its own values and overrides over the copy. Component
 * entries and overrides end in ReadRegisteredFields, which hands each member to the reader in the
 * type's field table. ScopedPath guards follow the descent, so a report carries the JSON path
 * where it was made.
 */
#include "platform/data/ObjectReader.h"

#include <algorithm>
#include <vector>

#include "platform/data/ContentJson.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/NameInMessage.h"
#include "platform/scene/Instantiate.h"

namespace Platform {

namespace {

std::string Hint(const std::string& suggestion) {
    return suggestion.empty() ? std::string() : " (did you mean \"" + suggestion + "\"?)";
}

// Offers only names that ComponentType would accept: asset types and types without a create
// function are left out of the candidates.
std::string ComponentTypeHint(std::string_view name) {
    std::vector<std::string_view> names;
    for (const TypeInfo* t : TypeRegistry::Global().All()) {
        if (!t->isAsset && t->create)
            names.push_back(t->name);
    }
    return Hint(ClosestName(name, names));
}

// The registered, creatable component type a "type" value names, or null after saying
// why not.
const TypeInfo* ComponentType(const Json& j, ReadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a component type name, got " + JsonTypeName(j));
        return nullptr;
    }
    const std::string& name = j.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Global().Find(name);
    if (!type) {
        ctx.Error("unknown component type " + Quoted(name) + ComponentTypeHint(name));
        return nullptr;
    }
    if (type->isAsset) {
        ctx.Error(Quoted(name) + " is a data asset type, not a component");
        return nullptr;
    }
    if (!type->create) {
        ctx.Error("component type " + Quoted(name) +
                  " cannot be created (it is abstract or has no default constructor)");
        return nullptr;
    }
    return type;
}

// The key is read here and not through the type's field table, so callers also list it among the
// own keys of ReadRegisteredFields. When it is absent or unreadable, SetEnabled is not called.
void ReadEnabled(const Json& entry, Component& c, ReadContext& ctx) {
    if (const Json* e = Member(entry, "enabled")) {
        ScopedPath p(ctx, "enabled");
        bool enabled = true;
        if (FieldCodec<bool>::Read(*e, enabled, ctx))
            c.SetEnabled(enabled);
    }
}

std::string ObjectInTemplate(const std::string& path, const std::string& templateName) {
    if (path.empty())
        return "the root of template " + Quoted(templateName);
    return "object " + Quoted(path) + " of template " + Quoted(templateName);
}

}  // namespace

// The entry must already be known to be an object, since it.key() throws for other kinds of JSON.
// A bad member is reported and the loop goes on, so one pass can find several mistakes.
void ReadRegisteredFields(EngineObject& target, const TypeInfo& type, const Json& entry,
                          ReadContext& ctx, std::initializer_list<std::string_view> ownKeys) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(ownKeys.begin(), ownKeys.end(), key) != ownKeys.end())
            continue;
        // Shortening the key here keeps it short in the paths of errors reported below it: a key
        // of 70 ASCII bytes shows its first 64 and an ellipsis.
        ScopedPath p(ctx, JsonPointerSegment(Shortened(key)));
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            // The own keys join the candidates, so a misspelt "enabled" can lead to a suggestion
            // although it is no registered field.
            std::vector<std::string_view> names(ownKeys);
            for (auto& f : type.fields)
                names.push_back(f.name);
            ctx.Error("unknown field " + Quoted(key) + " of " + type.name +
                      Hint(ClosestName(key, names)));
            continue;
        }
        field->read(target, it.value(), ctx);
    }
}

std::unique_ptr<GameObject> ObjectReader::ReadNode(const Json& j) {
    if (!j.is_object()) {
        _ctx.Error("expected an object, got " + JsonTypeName(j));
        return nullptr;
    }
    // The presence of the key decides, whatever its value: {"template": 5} still goes to
    // ReadPlacement and gets its type error there.
    if (j.contains("template"))
        return ReadPlacement(j);
    return ReadObject(j);
}

// Shared by plain objects and placements, and touches only what the JSON names. On a cloned
// template an absent "scale" leaves the clone's scale alone, and a value that fails to read sets
// nothing either.
void ObjectReader::ReadPlacementFields(const Json& j, GameObject& object) {
    if (const Json* v = Member(j, "tag")) {
        ScopedPath p(_ctx, "tag");
        std::string tag;
        if (FieldCodec<std::string>::Read(*v, tag, _ctx))
            object.SetTag(std::move(tag));
    }
    if (const Json* v = Member(j, "layer")) {
        ScopedPath p(_ctx, "layer");
        int layer = 0;
        if (FieldCodec<int>::Read(*v, layer, _ctx)) {
            if (layer < 0 || layer > 31)
                _ctx.Error("layer " + std::to_string(layer) + " is out of range (0 to 31)");
            else
                object.SetLayer(layer);
        }
    }
    if (const Json* v = Member(j, "active")) {
        ScopedPath p(_ctx, "active");
        bool active = true;
        if (FieldCodec<bool>::Read(*v, active, _ctx))
            object.SetActive(active);
    }
    Transform& t = object.GetTransform();
    if (const Json* v = Member(j, "position")) {
        ScopedPath p(_ctx, "position");
        glm::vec3 position{0.0f};
        if (FieldCodec<glm::vec3>::Read(*v, position, _ctx))
            t.SetLocalPosition(position);
    }
    if (const Json* v = Member(j, "rotation")) {
        ScopedPath p(_ctx, "rotation");
        // glm's constructor takes w first, so this is the identity rotation.
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (FieldCodec<glm::quat>::Read(*v, rotation, _ctx))
            t.SetLocalRotation(rotation);
    }
    if (const Json* v = Member(j, "scale")) {
        ScopedPath p(_ctx, "scale");
        glm::vec3 scale{1.0f};
        if (FieldCodec<glm::vec3>::Read(*v, scale, _ctx))
            t.SetLocalScale(scale);
    }
}

std::unique_ptr<GameObject> ObjectReader::ReadObject(const Json& j) {
    CheckKeys(j,
              {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
               "children"},
              _ctx);
    // A missing or unreadable name is reported but does not stop the read, so mistakes further
    // down the object appear in the same pass.
    std::string name;
    if (const Json* n = Member(j, "name")) {
        ScopedPath p(_ctx, "name");
        FieldCodec<std::string>::Read(*n, name, _ctx);
    } else {
        _ctx.Error("missing \"name\" (every object needs one)");
    }
    auto object = GameObject::Create(std::move(name));
    ReadPlacementFields(j, *object);

    if (const Json* list = Member(j, "components")) {
        ScopedPath p(_ctx, "components");
        if (!list->is_array()) {
            _ctx.Error("expected an array of components, got " + JsonTypeName(*list));
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                ScopedPath q(_ctx, i);
                ReadComponent((*list)[i], *object);
            }
        }
    }
    if (const Json* list = Member(j, "children")) {
        ScopedPath p(_ctx, "children");
        if (!list->is_array()) {
            _ctx.Error("expected an array of objects, got " + JsonTypeName(*list));
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                ScopedPath q(_ctx, i);
                // A child that could not be built comes back null and is left out; its siblings
                // are still read.
                if (auto child = ReadNode((*list)[i]))
                    object->AddChild(std::move(child));
            }
        }
    }
    return object;
}

void ObjectReader::ReadComponent(const Json& j, GameObject& object) {
    if (!j.is_object()) {
        _ctx.Error("expected a component (an object with \"type\"), got " + JsonTypeName(j));
        return;
    }
    const Json* typeName = Member(j, "type");
    if (!typeName) {
        _ctx.Error("missing \"type\" (the registered component type name)");
        return;
    }
    const TypeInfo* type = nullptr;
    {
        // The inner scope pops "type" from the path before the component's fields are read;
        // otherwise their errors would be placed under it.
        ScopedPath p(_ctx, "type");
        type = ComponentType(*typeName, _ctx);
    }
    if (!type)
        return;
    // The component is attached before its fields are read, so it stays on the object even when a
    // field is refused. The errors in the context are what tells the caller.
    Component& c = object.AddComponent(type->CreateComponent());
    ReadEnabled(j, c, _ctx);
    // A field named like one of the entry's own keys ("type", "enabled") is written in
    // "fields": {"type": "StartGame"}; any other field may stand there too.
    if (type->FindField("fields")) {
        // This type has a field called "fields", so the key is read as that field and not as a
        // wrapper.
        ReadRegisteredFields(c, *type, j, _ctx, {"type", "enabled"});
        return;
    }
    // Here "fields" is a wrapper: it is skipped as an own key, and its members are then read with
    // no own keys at all, which is how a registered field called "type" is reached. A field given
    // in both places is read twice, the nested value last.
    ReadRegisteredFields(c, *type, j, _ctx, {"type", "enabled", "fields"});
    if (const Json* fields = Member(j, "fields")) {
        ScopedPath p(_ctx, "fields");
        if (!fields->is_object()) {
            _ctx.Error("expected an object of fields, got " + JsonTypeName(*fields));
            return;
        }
        ReadRegisteredFields(c, *type, *fields, _ctx, {});
    }
}

std::unique_ptr<GameObject> ObjectReader::ReadPlacement(const Json& j) {
    CheckKeys(j,
              {"template", "name", "tag", "layer", "active", "position", "rotation", "scale",
               "overrides"},
              _ctx);
    std::string templateName;
    const GameObject* prototype = nullptr;
    {
        ScopedPath p(_ctx, "template");
        const Json& t = *Member(j, "template");
        if (!t.is_string()) {
            _ctx.Error("expected a template name, got " + JsonTypeName(t));
        } else {
            templateName = t.get<std::string>();
            // With an empty lookup a placement is reported as an error; calling the empty
            // std::function would throw.
            if (_templates)
                prototype = _templates(templateName, _ctx);
            else
                _ctx.Error("templates cannot be placed here");
        }
    }
    // Without the template the placement's own values are still checked, on a scratch
    // object, so one pass reports everything that is wrong with it.
    std::unique_ptr<GameObject> copy;
    if (prototype)
        copy = CloneTree(*prototype);
    else
        copy = GameObject::Create(templateName);
    if (const Json* n = Member(j, "name")) {
        ScopedPath p(_ctx, "name");
        std::string name;
        if (FieldCodec<std::string>::Read(*n, name, _ctx))
            copy->SetName(std::move(name));
    }
    ReadPlacementFields(j, *copy);
    // Override paths can only be looked up among the template's objects, so without a prototype
    // they are left unread and the scratch object is dropped.
    if (!prototype)
        return nullptr;
    if (const Json* o = Member(j, "overrides")) {
        ScopedPath p(_ctx, "overrides");
        ReadOverrides(*o, *copy, templateName);
    }
    return copy;
}

// The JSON has three levels: object path, component type name, field. For example {"Body":
// {"Mover": {"speed": 2}}} reads speed onto the Mover component of the object found at "Body".
void ObjectReader::ReadOverrides(const Json& j, GameObject& root, const std::string& templateName) {
    if (!j.is_object()) {
        _ctx.Error("expected an object of paths inside the template, got " + JsonTypeName(j));
        return;
    }
    // Two spellings of one path ("Body", "./Body") would read the same fields twice;
    // a reference queued by the first read would then point at a replaced element.
    std::vector<std::pair<const GameObject*, std::string>> seen;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& path = it.key();
        ScopedPath p(_ctx, JsonPointerSegment(Shortened(path)));
        GameObject* target = root.Find(path);
        if (!target) {
            _ctx.Error("no object " + Quoted(path) + " in template " + Quoted(templateName));
            continue;
        }
        // With "Body" read first, "./Body" finds the same pointer in seen, is reported together
        // with the first spelling and is skipped whole.
        auto same =
            std::find_if(seen.begin(), seen.end(), [&](auto& s) { return s.first == target; });
        if (same != seen.end()) {
            _ctx.Error("names the same object as " + Quoted(same->second));
            continue;
        }
        seen.emplace_back(target, path);
        const Json& byType = it.value();
        if (!byType.is_object()) {
            _ctx.Error("expected an object of component types, got " + JsonTypeName(byType));
            continue;
        }
        for (auto ct = byType.begin(); ct != byType.end(); ++ct) {
            const std::string& typeName = ct.key();
            ScopedPath q(_ctx, JsonPointerSegment(Shortened(typeName)));
            const TypeInfo* type = TypeRegistry::Global().Find(typeName);
            if (!type || type->isAsset) {
                _ctx.Error("unknown component type " + Quoted(typeName) +
                           ComponentTypeHint(typeName));
                continue;
            }
            Component* component = nullptr;
            // The first component of exactly this type is taken. A component of a derived type
            // does not match, and a second one of the same type is not reached from here.
            for (auto& c : target->Components()) {
                if (c->Type() == type) {
                    component = c.get();
                    break;
                }
            }
            if (!component) {
                _ctx.Error(ObjectInTemplate(path, templateName) + " has no " + type->name);
                continue;
            }
            const Json& fields = ct.value();
            if (!fields.is_object()) {
                _ctx.Error("expected an object of field values, got " + JsonTypeName(fields));
                continue;
            }
            ReadEnabled(fields, *component, _ctx);
            ReadRegisteredFields(*component, *type, fields, _ctx, {"enabled"});
        }
    }
}

}  // namespace Platform
