#pragma once
// Memory for engine objects (scene objects, components, data assets) and their life
// tokens: one pool per size class (16-byte steps, then cache lines, up to
// kMaxPooledSize) of large blocks, each slot taken from the lowest free address of its
// block. EngineObject's operator new and the tokens' allocator come here.
//
// Components of one class have one size, so they lie together in a few blocks instead of
// between every other allocation of the program, and a tree made in one go lies in the
// order it was made, even in memory freed by earlier trees. The per-frame passes read components
// one after another; from dense blocks that stays a few cache lines per component even
// after a level has spawned and destroyed objects for a while, where scattered ones cost
// a miss to memory each. Creating and destroying an object is a bit taken or given back
// instead of a call into malloc, which was a third of the time of copying a template.
//
// Used from the main thread only, like the rest of the scene. Blocks are never given
// back: a level's peak is reused by the next. The pools need no destruction, so a handle
// held by a static may still release its token while the program exits. Under
// AddressSanitizer everything goes to the global heap, so freed objects stay poisoned.

#include <cstddef>

namespace Platform::ObjectMemory {

inline constexpr std::size_t kMaxPooledSize = 512;

// Sizes above kMaxPooledSize go to the global heap. Free takes the size given to
// Allocate.
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

// For std::allocate_shared.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Platform::ObjectMemory
