#pragma once
// Ref<T>: a weak handle to an engine object (or to an interface such an object
// implements). It reads as empty once the target is destroyed.

#include <memory>
#include <type_traits>

#include "platform/object/EngineObject.h"

namespace Platform {

template <typename T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _token.reset();
        if (!target)
            return;
        const EngineObject* owner = nullptr;
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            owner = target;
        } else {
            owner = dynamic_cast<const EngineObject*>(target);
        }
        if (owner) {
            _token = owner->Token();
        } else {
            _ptr = nullptr;  // not an engine object: nothing could tell us when it dies
        }
    }

    T* Get() const { return _token && _token->alive ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The raw address, alive or not: for identity comparisons only.
    const T* Address() const { return _ptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<const LifeToken> _token;
};

}  // namespace Platform
