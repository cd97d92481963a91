/*
 * Animators sit in a list by slot, and a removal only nulls its entry, so indices hold during a
 * pass until a later Update closes the gaps.
 */
#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace Platform {

void AnimatorSystem::Add(Animator& animator) {
    animator._slot = _animators.size();
    _animators.push_back(&animator);
    ++_count;
}

void AnimatorSystem::Remove(Animator& animator) {
    // A stale slot may now belong to another animator, so only a matching entry is cleared; a
    // repeated call changes nothing.
    if (animator._slot >= _animators.size() || _animators[animator._slot] != &animator)
        return;
    _animators[animator._slot] = nullptr;
    ++_holes;
    --_count;
}

void AnimatorSystem::Compact() {
    std::erase(_animators, nullptr);
    for (std::size_t i = 0; i < _animators.size(); ++i)
        _animators[i]->_slot = i;
    _holes = 0;
}

void AnimatorSystem::Update(float deltaTime) {
    // Compacting inside a nested pass would shift entries under the outer loop.
    if (_holes && !_iterating)
        Compact();
    ++_iterating;
    // Animators enabled during the pass are appended past `n`: they start next frame.
    const std::size_t n = _animators.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Animator* a = _animators[i])
            a->Advance(deltaTime);
    }
    --_iterating;
}

}  // namespace Platform
