#pragma once
// Base of everything the engine hands out weak handles to: scene objects, components
// and data assets. Each carries a life token that handles check, so a handle reads
// empty once its target has been destroyed, whoever still holds it. Objects and tokens
// live in the engine's object pools (ObjectMemory.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/object/ObjectMemory.h"

namespace Platform {

class EngineObject;

struct LifeToken {
    bool alive = true;
    // Scratch of the copy being made of a tree (CloneMap): the generation of the copy
    // that last stamped this token and the copy made of its object there.
    std::uint32_t cloneGeneration = 0;
    EngineObject* clone = nullptr;
};

class EngineObject {
public:
    EngineObject()
        : _token(std::allocate_shared<LifeToken>(ObjectMemory::Allocator<LifeToken>{})) {}
    virtual ~EngineObject() { _token->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    // Deleted through the virtual destructor, which passes the size of the whole object.
    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }
    // Over-aligned types are rare enough for the global heap.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        // The unsized form: clang enables sized deallocation only on request.
        ::operator delete(p, align);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    const std::shared_ptr<LifeToken>& Token() const { return _token; }
    bool IsAlive() const { return _token->alive; }

protected:
    // Marks the object dead before its memory goes, so handles stop resolving as soon as
    // destruction begins (callbacks during teardown already see it gone).
    void MarkDead() { _token->alive = false; }

private:
    std::shared_ptr<LifeToken> _token;
};

}  // namespace Platform
