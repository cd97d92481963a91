#pragma once
// The static "Instance" of a component type: one weak handle per type, so it reads
// empty once that component is destroyed, and clearing it only ever clears our own.

#include "platform/scene/Ref.h"

namespace Platform {

template <typename T>
class InstanceSlot {
public:
    static T* Get() { return Slot().Get(); }
    static void Set(T* instance) { Slot().Reset(instance); }
    // Clears the slot if it still holds `instance` (a newer one may have replaced it).
    static void Clear(const T* instance) {
        if (Slot().Address() == instance)
            Slot().Reset();
    }

private:
    static Ref<T>& Slot() {
        static Ref<T> instance;
        return instance;
    }
};

}  // namespace Platform
