#pragma once
// The engine's services by type (the life cycle, routines, tweens, the mixer, the
// assets, ...). The engine owns the services and this registry; every scene it runs
// holds the registry, so an object reaches a service through its scene instead of
// through a process-wide engine, and lower folders never need to know the engine.
//
//     RoutineScheduler& routines = object.Services().Get<RoutineScheduler>();
//
// The registry owns nothing: whoever provides a service keeps it alive for as long as
// the registry is reachable. Asking for a service that nobody provided is a broken
// invariant (a caller outside any engine, or before the engine has set up): it fails
// a PLATFORM_CHECK naming the service, in every build.

#include <cstddef>
#include <functional>
#include <typeinfo>
#include <vector>

namespace Platform {

class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // `service` becomes the service of type T (replacing an earlier one).
    template <typename T>
    void Provide(T& service) {
        Entry& e = Slot(Id<T>());
        e.instance = &service;
        e.make = nullptr;
    }
    // The service of type T is made (or looked up) by `get` each time it is asked for:
    // for services that exist only once something needs them, or that their owner may
    // replace (the store).
    template <typename T>
    void ProvideOnDemand(std::function<T&()> get) {
        Entry& e = Slot(Id<T>());
        e.instance = nullptr;
        e.make = [get = std::move(get)]() -> void* { return &get(); };
    }
    template <typename T>
    void Withdraw() {
        Slot(Id<T>()) = {};
    }

    template <typename T>
    T& Get() const {
        void* s = Resolve(Id<T>());
        if (!s) [[unlikely]]
            Missing(typeid(T));
        return *static_cast<T*>(s);
    }
    // Null when nobody provides T (for callers that can do without it).
    template <typename T>
    T* Find() const {
        return static_cast<T*>(Resolve(Id<T>()));
    }

private:
    struct Entry {
        void* instance = nullptr;
        std::function<void*()> make;
    };

    // One small index per service type, shared by every registry: a look-up is an
    // index into a short vector, cheap enough for each enable and disable.
    static std::size_t NextId();
    template <typename T>
    static std::size_t Id() {
        static const std::size_t id = NextId();
        return id;
    }

    Entry& Slot(std::size_t id);
    void* Resolve(std::size_t id) const {
        if (id >= _entries.size())
            return nullptr;
        const Entry& e = _entries[id];
        if (e.instance)
            return e.instance;
        return e.make ? e.make() : nullptr;
    }
    [[noreturn]] static void Missing(const std::type_info& type);

    std::vector<Entry> _entries;
};

}  // namespace Platform
