#pragma once
// Ordered callback lists. Invoking is safe while a callback adds or removes
// callbacks of the same event: entries added during a broadcast are not called by it,
// entries removed during it are skipped, and storage is compacted once the outermost
// broadcast ends.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    // An event belongs to its owner; copies of the owner (a cloned component) start
    // with no subscribers.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Add(Callback fn, const void* owner = nullptr) {
        auto e = std::make_unique<Entry>();
        e->token = ++_nextToken;
        e->owner = owner;
        e->fn = std::move(fn);
        _entries.push_back(std::move(e));
        return _entries.back()->token;
    }

    void Remove(EventToken token) {
        for (auto& e : _entries) {
            if (e->token == token)
                Kill(*e);
        }
        Compact();
    }

    void RemoveOwner(const void* owner) {
        for (auto& e : _entries) {
            if (e->owner == owner)
                Kill(*e);
        }
        Compact();
    }

    void Clear() {
        for (auto& e : _entries)
            Kill(*e);
        Compact();
    }

    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return !e->removed; }));
    }

    void Invoke(Args... args) {
        ++_depth;
        struct DepthGuard {
            Event* event;
            ~DepthGuard() {
                --event->_depth;
                event->Compact();
            }
        } guard{this};
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry* e = _entries[i].get();
            if (!e->removed)
                e->fn(args...);
        }
    }

    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        EventToken token = 0;
        const void* owner = nullptr;
        Callback fn;
        bool removed = false;
    };

    void Kill(Entry& e) {
        e.removed = true;
        _dirty = true;
    }
    void Compact() {
        if (_depth > 0 || !_dirty)
            return;
        std::erase_if(_entries, [](auto& e) { return e->removed; });
        _dirty = false;
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    EventToken _nextToken = 0;
    int _depth = 0;
    bool _dirty = false;
};

// An ordered, duplicate-free list of listener objects with the same safety during a
// broadcast as Event. The list does not own its listeners.
template <typename T>
class ListenerList {
public:
    bool Add(T* listener) {
        if (!listener || Contains(listener))
            return false;
        _items.push_back(listener);
        return true;
    }
    bool Remove(T* listener) {
        auto it = std::find(_items.begin(), _items.end(), listener);
        if (it == _items.end())
            return false;
        *it = nullptr;
        _dirty = true;
        Compact();
        return true;
    }
    bool Contains(const T* listener) const {
        return listener && std::find(_items.begin(), _items.end(), listener) != _items.end();
    }
    void Clear() {
        std::fill(_items.begin(), _items.end(), nullptr);
        _dirty = true;
        Compact();
    }
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_items.begin(), _items.end(), [](T* p) { return p != nullptr; }));
    }

    template <typename F>
    void ForEach(F&& fn) {
        ++_depth;
        const std::size_t n = _items.size();
        struct DepthGuard {
            ListenerList* list;
            ~DepthGuard() {
                --list->_depth;
                list->Compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < n; ++i) {
            if (T* p = _items[i])
                fn(*p);
        }
    }

private:
    void Compact() {
        if (_depth > 0 || !_dirty)
            return;
        std::erase(_items, nullptr);
        _dirty = false;
    }
    std::vector<T*> _items;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace Platform
