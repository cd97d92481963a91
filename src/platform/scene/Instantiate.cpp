#include "platform/scene/Instantiate.h"

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

// Copies a tree in two walks: the shape first (objects, components, the map from each
// original to its copy), then every registered field, when every reference inside the
// tree has its copy to point at.
class TreeCopy {
public:
    struct Pair {
        const Component* from;
        Component* to;
        const TypeInfo* type;
    };

    // `pairs` is scratch room for the copy, emptied first.
    explicit TreeCopy(std::vector<Pair>& pairs) : _pairs(pairs) { _pairs.clear(); }

    std::unique_ptr<GameObject> Run(const GameObject& original) {
        auto root = CopyShape(original);
        constexpr std::size_t kAhead = 4;
        for (std::size_t i = 0; i < _pairs.size(); ++i) {
            if (i + kAhead < _pairs.size()) {
                __builtin_prefetch(_pairs[i + kAhead].from);
                __builtin_prefetch(_pairs[i + kAhead].to, 1);
            }
            const Pair& p = _pairs[i];
            for (const FieldInfo& f : p.type->fields)
                f.clone(*p.to, *p.from, _map);
        }
        return root;
    }

private:
    struct KnownType {
        const std::type_info* type;
        const TypeInfo* info;
    };

    // A template holds a handful of types: asking the registry (a hash of the type's
    // name) once per type instead of once per component.
    const TypeInfo* TypeOf(const Component& c) {
        const std::type_info& type = typeid(c);
        for (const KnownType& k : _types) {
            if (k.type == &type)
                return k.info;
        }
        const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
        _types.push_back({&type, info});
        return info;
    }

    // Once a template outgrows the cache, copying it waits mostly on reading it: its
    // components and children are asked for before they are needed.
    static void PrefetchParts(const GameObject& src) {
        for (const auto& c : src._components)
            __builtin_prefetch(c.get());
        for (const auto& child : src._children) {
            const char* bytes = reinterpret_cast<const char*>(child.get());
            for (std::size_t line = 0; line < sizeof(GameObject); line += 64)
                __builtin_prefetch(bytes + line);
        }
    }

    std::unique_ptr<GameObject> CopyShape(const GameObject& src) {
        PrefetchParts(src);
        auto dst = std::make_unique<GameObject>(src._name);
        dst->_tag = src._tag;
        dst->SetLayer(src.Layer());
        dst->SetActive(src.ActiveSelf());
        dst->GetTransform().CopyLocalFrom(src.GetTransform());
        dst->_components.reserve(src.Components().size());
        dst->_children.reserve(src.Children().size());
        _map.Add(&src, dst.get());
        for (const auto& c : src.Components()) {
            // Dead ones are still listed only while their object is torn down; they are
            // marked destroying first, which spares reading every token of the original.
            if (c->_destroying && !c->IsAlive())
                continue;
            const TypeInfo* type = TypeOf(*c);
            std::unique_ptr<Component> copy = type ? type->CreateComponent() : nullptr;
            if (!copy) {
                Log::Error(
                    "Instantiate: component {} on \"{}\" cannot be copied (type not registered)",
                    c->TypeName(), src.Path());
                continue;
            }
            copy->SetEnabled(c->Enabled());
            Component* raw = copy.get();
            dst->AddComponent(std::move(copy));
            _map.Add(c.get(), raw);
            _pairs.push_back({c.get(), raw, type});
        }
        for (const auto& child : src.Children()) {
            // Likewise dead children are all leaving.
            if (child->DestroyRequested() || (child->LeavingThisFrame() && !child->IsAlive()))
                continue;
            dst->AddChild(CopyShape(*child));
        }
        return dst;
    }

    CloneMap _map;
    std::vector<Pair>& _pairs;
    std::vector<KnownType> _types;
};

namespace {

// A copy without a parent joins the active scene of the engine the original runs under;
// a dormant original (a template) runs under none, so its copy must be told where to go.
Scene& ActiveSceneFor(const GameObject& original) {
    PLATFORM_CHECK(!original.IsDormant(),
                   "Instantiate of dormant \"{}\" needs a parent or a scene to place the copy in",
                   original.Name());
    return original.Services().Get<SceneManager>().ActiveScene();
}

}  // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original) {
    // The list of components to copy keeps its room from one copy to the next: a list
    // sized anew each time cost a walk of the whole original and a large allocation per
    // copy, and growing one reallocated a large block a dozen times a copy. A copy begun
    // while another is made (from a component's constructor) gets a list of its own.
    static std::vector<TreeCopy::Pair> spare;
    static bool spareInUse = false;
    if (spareInUse) {
        std::vector<TreeCopy::Pair> own;
        return TreeCopy(own).Run(original);
    }
    spareInUse = true;
    struct Release {
        ~Release() { spareInUse = false; }
    } release;
    return TreeCopy(spare).Run(original);
}

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    auto copy = CloneTree(original);
    if (parent)
        return parent->AddChild(std::move(copy));
    return ActiveSceneFor(original).AddRoot(std::move(copy));
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent) {
    auto copy = CloneTree(original);
    GameObject* raw = copy.get();
    if (parent) {
        // Placed in world space before it wakes, so Awake sees its final placement.
        glm::mat4 inv = parent->GetTransform().WorldToLocalMatrix();
        raw->GetTransform().SetLocalPosition(glm::vec3(inv * glm::vec4(position, 1.0f)));
        raw->GetTransform().SetLocalRotation(glm::inverse(parent->GetTransform().Rotation()) *
                                             rotation);
        return parent->AddChild(std::move(copy));
    }
    raw->GetTransform().SetLocalPosition(position);
    raw->GetTransform().SetLocalRotation(rotation);
    return ActiveSceneFor(original).AddRoot(std::move(copy));
}

GameObject& Instantiate(const GameObject& original, Scene& scene) {
    return scene.AddRoot(CloneTree(original));
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, Scene& scene) {
    auto copy = CloneTree(original);
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
    return scene.AddRoot(std::move(copy));
}

}  // namespace Platform
