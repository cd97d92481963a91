#pragma once
// The tween engine's runner: it owns every top-level tween (a sequence owns its nested
// ones) and moves them once per frame, game-time tweens by the scaled frame time and
// independent ones by real time. Everything happens on the main thread inside Update:
// completion callbacks may create tweens (they start moving at the next Update) and kill
// any tween, including the one calling back.

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform {

class EngineObject;
class RectTransform;
class Transform;
class Tween;

class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Takes a new tween into the frame loop (the Tweens:: helpers do this).
    void Add(std::shared_ptr<Tween> tween);

    void Update(float scaledDelta, float realDelta);

    // Kills every active tween with that target, nested ones included; with `complete`
    // each jumps to its end and calls back. Returns how many it stopped (a nested tween
    // stopped along with its sequence is not counted again).
    int Kill(const EngineObject* target, bool complete = false);
    // Transform tweens have the transform's scene object as their target.
    int Kill(const Transform& transform, bool complete = false);
    // So do an interface rectangle's tweens (it places the element, as a transform does);
    // this catches a RectTransform pointer that would otherwise match no tween.
    int Kill(const RectTransform* rect, bool complete = false);
    bool IsTweening(const EngineObject* target) const;
    // Stops everything silently.
    void KillAll();
    // Active top-level tweens (a sequence counts once).
    std::size_t Count() const;

private:
    std::vector<std::shared_ptr<Tween>> _tweens;
    bool _updating = false;
};

}  // namespace Platform
