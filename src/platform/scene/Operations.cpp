/*
 * Sends a named call in two steps: a recursive walk looks up live components' types in the global
 * registry and lists the matches, then a loop calls them in that order. Both senders share this
 * path and differ only in whether the walk enters children. The existence query needs only the
 * registry.
 */
#include "platform/scene/Operations.h"

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {

namespace {

struct Receiver {
    Ref<Component> component;
    const OperationInfo* operation;
};

void Gather(const GameObject& object, std::string_view name, bool subtree,
            std::vector<Receiver>& out) {
    // A dormant object passes whatever its active flags say; returning here also cuts off the
    // whole subtree.
    if (!object.IsAlive() || (!object.IsDormant() && !object.ActiveInHierarchy()))
        return;
    const TypeRegistry& registry = TypeRegistry::Global();
    for (const auto& c : object.Components()) {
        if (!c->IsAlive())
            continue;
        const TypeInfo* type = registry.Find(typeid(*c));
        if (const OperationInfo* op = type ? type->FindOperation(name) : nullptr)
            out.push_back({Ref<Component>(c.get()), op});
    }
    if (subtree) {
        for (const auto& child : object.Children())
            Gather(*child, name, true, out);
    }
}

int Call(GameObject& object, std::string_view name, bool subtree) {
    std::vector<Receiver> receivers;
    Gather(object, name, subtree, receivers);
    int called = 0;
    for (auto& r : receivers) {
        // Resolved just before its call, since an earlier receiver may have ended this one: three
        // gathered with one gone returns 2.
        if (Component* c = r.component.Get()) {
            r.operation->call(*c);
            ++called;
        }
    }
    return called;
}

}  // namespace

int CallOperation(GameObject& object, std::string_view name) {
    return Call(object, name, false);
}

int CallOperationInChildren(GameObject& root, std::string_view name) {
    return Call(root, name, true);
}

bool OperationExists(std::string_view name) {
    for (const TypeInfo* t : TypeRegistry::Global().All()) {
        if (t->FindOperation(name))
            return true;
    }
    return false;
}

}  // namespace Platform
