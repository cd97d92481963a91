#pragma once
// AnimatorSystem: the engine's animation pass. It holds every enabled animator on an
// active object, in the order they were enabled, and advances each once a frame after
// the tweens and before LateUpdate, so LateUpdate sees this frame's pose and the
// parameters game code set in Update are already in effect.
//
// Animators join when enabled and leave when disabled. Either may happen during the
// pass (a clip event that switches an animator off): one that leaves is skipped, one
// that joins waits for the next frame.

#include <cstddef>
#include <vector>

namespace Platform {

class Animator;

class AnimatorSystem {
public:
    AnimatorSystem() = default;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // `deltaTime`: the frame's game time in seconds.
    void Update(float deltaTime);

    std::size_t Count() const { return _count; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Compact();

    std::vector<Animator*> _animators;  // null where one left during a pass
    std::size_t _count = 0;
    std::size_t _holes = 0;
    int _iterating = 0;
};

}  // namespace Platform
