#include "platform/scene/Instantiate.h"

#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"

namespace Platform {

namespace {

struct Pair {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

std::unique_ptr<GameObject> CopyShape(const GameObject& src, CloneMap& map,
                                      std::vector<Pair>& pairs) {
    auto dst = GameObject::Create(src.Name());
    dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    dst->SetActive(src.ActiveSelf());
    dst->GetTransform().CopyLocalFrom(src.GetTransform());
    map.Add(&src, dst.get());
    for (auto& c : src.Components()) {
        if (!c->IsAlive())
            continue;
        const TypeInfo* type = c->Type();
        std::unique_ptr<Component> copy = type ? type->CreateComponent() : nullptr;
        if (!copy) {
            Log::Error("Instantiate: component {} on \"{}\" cannot be copied (type not registered)",
                       c->TypeName(), src.Path());
            continue;
        }
        copy->SetEnabled(c->Enabled());
        Component* raw = copy.get();
        dst->AddComponent(std::move(copy));
        map.Add(c.get(), raw);
        pairs.push_back({c.get(), raw, type});
    }
    for (auto& child : src.Children()) {
        if (!child->IsAlive() || child->DestroyRequested())
            continue;
        dst->AddChild(CopyShape(*child, map, pairs));
    }
    return dst;
}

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
    CloneMap map;
    std::vector<Pair> pairs;
    auto root = CopyShape(original, map, pairs);
    for (auto& p : pairs) {
        for (auto& f : p.type->fields)
            f.clone(*p.to, *p.from, map);
    }
    return root;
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
