#pragma once
// The engine services the animation folder uses, reached from one place: the only
// file of the folder that knows where the engine keeps them.

namespace Platform {

class AnimatorSystem;
class Component;

// The animation pass of the engine that runs `component`'s scene.
AnimatorSystem& AnimatorsOf(const Component& component);

}  // namespace Platform
