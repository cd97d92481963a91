/*
 * Keeps one flat list of shared tweens, advances the top-level ones each frame and drops the
 * finished ones afterwards. Add appends, Update walks the list by index and then sweeps it, and
 * the kill and query methods by target also look inside sequences. Callbacks can call back into
 * this code during the walk, so KillAll leaves the list's length alone then, and both kinds of
 * kill loop over copies.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>

#include "platform/scene/Component.h"  // before GameObject.h, which needs it complete
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

bool HasTarget(const Tween& t, const EngineObject* target) {
    // A dead target's address may already belong to a new object.
    return t.IsActive() && target && t.Target() == target && target->IsAlive();
}

}  // namespace

TweenEngine::TweenEngine() = default;
TweenEngine::~TweenEngine() = default;

void TweenEngine::Add(std::shared_ptr<Tween> tween) {
    // A null tween is dropped here, which lets the loops below dereference entries without a
    // check.
    if (tween)
        _tweens.push_back(std::move(tween));
}

void TweenEngine::Update(float scaledDelta, float realDelta) {
    _updating = true;
    // Only the tweens that existed when the update began; callbacks may add more.
    const std::size_t n = _tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The copy keeps the tween alive while its callback runs, even if an Add from there makes
        // the vector reallocate.
        std::shared_ptr<Tween> t = _tweens[i];
        if (!t->IsActive() || t->IsNested())
            continue;
        t->Advance(t->IsIndependent() ? realDelta : scaledDelta);
    }
    _updating = false;
    // Swept after the walk so the indices stay valid. A tween that was added on its own and later
    // joined a sequence leaves the list here too.
    std::erase_if(_tweens,
                  [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

int TweenEngine::Kill(const EngineObject* target, bool complete) {
    if (!target)
        return 0;
    // Collected first: completing one tween may create or kill others.
    std::vector<std::shared_ptr<Tween>> matches;
    auto collect = [&](auto&& self, const std::shared_ptr<Tween>& t) -> void {
        if (!t->IsActive())
            return;
        if (HasTarget(*t, target))
            matches.push_back(t);
        if (auto* seq = dynamic_cast<Sequence*>(t.get())) {
            for (const auto& item : seq->_items) {
                if (item.tween)
                    self(self, item.tween);
            }
        }
    };
    const std::vector<std::shared_ptr<Tween>> snapshot = _tweens;
    for (const auto& t : snapshot) {
        if (!t->IsNested())
            collect(collect, t);
    }
    int count = 0;
    for (const auto& t : matches) {
        // An earlier kill in this loop may have ended this one. A sequence is collected before its
        // items, so a sequence and two items sharing the target give three matches but count as 1
        // if the sequence takes its items with it.
        if (!t->IsActive())
            continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenEngine::Kill(const Transform& transform, bool complete) {
    return Kill(&transform.GetGameObject(), complete);
}

int TweenEngine::Kill(const RectTransform* rect, bool complete) {
    return rect ? Kill(&rect->GetGameObject(), complete) : 0;
}

bool TweenEngine::IsTweening(const EngineObject* target) const {
    auto search = [&](auto&& self, const std::shared_ptr<Tween>& t) -> bool {
        if (!t->IsActive())
            return false;
        if (HasTarget(*t, target))
            return true;
        if (auto* seq = dynamic_cast<const Sequence*>(t.get())) {
            for (const auto& item : seq->_items) {
                if (item.tween && self(self, item.tween))
                    return true;
            }
        }
        return false;
    };
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const std::shared_ptr<Tween>& t) {
        return !t->IsNested() && search(search, t);
    });
}

void TweenEngine::KillAll() {
    const std::vector<std::shared_ptr<Tween>> snapshot = _tweens;
    for (const auto& t : snapshot)
        t->KillSilently();
    // Update still indexes up to the size it read at the start, so clearing now would send it past
    // the end; its sweep removes the dead tweens instead.
    if (!_updating)
        _tweens.clear();
}

std::size_t TweenEngine::Count() const {
    // Killed tweens stay listed until the next sweep, so they are filtered out.
    return static_cast<std::size_t>(std::count_if(
        _tweens.begin(), _tweens.end(),
        [](const std::shared_ptr<Tween>& t) { return t->IsActive() && !t->IsNested(); }));
}

}  // namespace Platform
