/*
 * Turns progress along way points, a value or a countdown into a fill from 0 to 1, shown as the
 * filler's x scale. Initialize, called from Awake, Start or LateStart as updateAssetsOn chooses,
 * applies sprites and colours, then measures the way points or loads the countdown. Update works
 * out the fill each frame and hands it to SetFillerScale, which also drives the right cap and the
 * completion event. In position mode the shares must be measured before a leg is chosen, because
 * UpdatePositionFill indexes them by prevPointIndex. The level labels belong to the class, not to
 * one tracker.
 */
#include "tracker/LevelTracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Clock.h"

namespace Tessel::Tracker {

namespace {

// The labels SetLevelText writes: those of the last tracker created.
struct LevelLabels {
    Platform::Ref<Platform::Text> current;
    Platform::Ref<Platform::Text> next;
};
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals. Awake overwrites both entries, which is why the newest tracker wins.
LevelLabels& Labels() {
    static LevelLabels labels;
    return labels;
}

// An eased filler closes only part of its gap each frame and may never land on exactly 1, so full
// starts a little below it.
constexpr float kFull = 0.99f;

// Compares the squared length of the difference, so colours less than about 0.00001 apart count as
// equal. One channel off by 0.001 gives 0.000001, which is above the limit and differs.
bool Differs(const glm::vec4& a, const glm::vec4& b) {
    glm::vec4 d = a - b;
    return glm::dot(d, d) >= 1e-10f;
}

// UpdateAssets can run every frame, so a colour already in place is not written again; empty
// references in the group are skipped.
template <typename G>
void Paint(const std::vector<Platform::Ref<G>>& group, const glm::vec4& color) {
    for (auto& g : group) {
        if (g && Differs(g->color, color))
            g->color = color;
    }
}

// A missing end gives 0, so a leg with a lost way point counts as having no length.
float Distance(const Platform::Ref<Platform::GameObject>& a,
               const Platform::Ref<Platform::GameObject>& b) {
    if (!a || !b)
        return 0.0f;
    return glm::distance(a->GetTransform().Position(), b->GetTransform().Position());
}

}  // namespace

void LevelTracker::SetLevelText(const std::string& currentLevelText,
                                const std::string& nextLevelText) {
    std::string next = nextLevelText;
    if (next.empty()) {
        long long level = 0;
        const char* end = currentLevelText.data() + currentLevelText.size();
        // The whole text must be used up: "7" leads to "8", while "7a" stops at the letter and "
        // 7" fails at the space. The refusal returns before either label is touched, so the pair
        // on screen stays consistent.
        auto [at, error] = std::from_chars(currentLevelText.data(), end, level);
        if (currentLevelText.empty() || error != std::errc() || at != end) {
            Platform::Log::Warning(
                "LevelTracker cannot show the level after \"{}\": it is not a whole number",
                currentLevelText);
            return;
        }
        next = std::to_string(level + 1);
    }
    auto& labels = Labels();
    if (labels.current)
        labels.current->text = currentLevelText;
    if (labels.next)
        labels.next->text = next;
}

void LevelTracker::Awake() {
    Labels().current = currentLevelTextObject;
    Labels().next = nextLevelTextObject;
    if (updateAssetsOn == ReloadOn::Awake)
        Initialize();
}

void LevelTracker::Start() {
    if (updateAssetsOn == ReloadOn::Start)
        Initialize();
    else if (updateAssetsOn == ReloadOn::LateStart)
        StartRoutine(LateStart());
}

Platform::Routine LevelTracker::LateStart() {
    // Waiting for the end of the frame lets way points that are placed during this frame be
    // measured where they end up. Until then prevPoint is empty and UpdatePositionFill leaves the
    // bar alone.
    co_await Platform::EndOfFrame();
    Initialize();
}

void LevelTracker::Update() {
    if (updateAssetsOn == ReloadOn::Update)
        UpdateAssets();
    UpdateFillerScale();
}

void LevelTracker::Initialize() {
    if (!fillerGameObject) {
        Platform::Log::Warning(
            "Filler GameObject is not set! Your bar will not fill up unless you set the Filler "
            "GameObject");
    }
    // Must come before the measuring below, because it can rebuild trackingPoints from the
    // parent's children and add the closing point of a loop.
    UpdateAssets();
    if (trackingType == TrackingType::Position) {
        // Lets a repeated Initialize warn again if the way points still span no distance.
        _warnedPoints = false;
        UpdateTrackingPointData();
        UpdatePrevNextTrackingPoints(0);
    } else if (trackingType == TrackingType::Time) {
        remainingTime = timeInSeconds;
    }
}

void LevelTracker::UpdateAssets() {
    for (auto* cap : {leftCap.Get(), rightCap.Get()}) {
        if (cap && cap->sprite != barCapsSprite)
            cap->sprite = barCapsSprite;
    }
    Paint(colorGroupBackground, backgroundColor);
    Paint(colorGroupFiller, fillerColor);
    Paint(colorGroupText, textColor);

    // With a parent the list is rebuilt from its children each time, so the closing point of a
    // loop cannot pile up. Points A, B, C become A, B, C, A, which gives the way back to A a leg
    // of its own.
    if (trackingPointsParent) {
        trackingPoints.clear();
        for (auto& child : trackingPointsParent->Children())
            trackingPoints.emplace_back(child.get());
        if (loop && !trackingPoints.empty())
            trackingPoints.push_back(trackingPoints.front());
    } else if (loop) {
        // A list filled by hand is kept between calls, so the start is appended only if the list
        // does not already end with it. loopActionExecuted remembers that the closing point was
        // added here, so switching loop off removes that one and not a point configured by hand.
        if (trackingPoints.size() > 1 && trackingPoints.back() != trackingPoints.front()) {
            trackingPoints.push_back(trackingPoints.front());
            loopActionExecuted = true;
        }
    } else if (loopActionExecuted) {
        if (trackingPoints.size() > 1 && trackingPoints.back() == trackingPoints.front())
            trackingPoints.pop_back();
        loopActionExecuted = false;
    }
}

// Gives each leg its share of the whole length and the fill at which it starts. Points at 0, 3 and
// 10 on a line give distances 3, 7, 0, shares 0.3, 0.7, 0 and starts 0, 0.3, 1. The last point has
// no leg, so its distance and share stay 0.
void LevelTracker::UpdateTrackingPointData() {
    const std::size_t n = trackingPoints.size();
    distancesArray.assign(n, 0.0f);
    percentageSplitArray.assign(n, 0.0f);
    percentageStartArray.assign(n, 0.0f);
    totalDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        distancesArray[i] = Distance(trackingPoints[i], trackingPoints[i + 1]);
        totalDistance += distancesArray[i];
    }
    // Fewer than two way points at distinct positions give a chain of no length: every
    // share would be 0/0. The bar stays empty instead of showing NaN.
    _pointsMeasured = true;
    // An infinite total would pass the first test but turn the shares into 0 or NaN, so it is
    // refused too.
    _pointsSpan = totalDistance > 1e-6f && std::isfinite(totalDistance);
    if (!_pointsSpan) {
        if (!_warnedPoints) {
            _warnedPoints = true;
            Platform::Log::Warning(
                "LevelTracker on {} needs at least two way points at distinct positions; the "
                "bar stays empty",
                GetGameObject().Name());
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        percentageSplitArray[i] = distancesArray[i] / totalDistance;
        if (i > 0)
            percentageStartArray[i] = percentageStartArray[i - 1] + percentageSplitArray[i - 1];
    }
}

// Keeps the index and the two references in step. At the last point, such as index 2 of 3,
// nextPoint becomes empty, which UpdatePositionFill takes as the end of the chain.
void LevelTracker::UpdatePrevNextTrackingPoints(int newPrevPointIndex) {
    prevPointIndex = newPrevPointIndex;
    const int n = static_cast<int>(trackingPoints.size());
    prevPoint = newPrevPointIndex >= 0 && newPrevPointIndex < n
                    ? trackingPoints[newPrevPointIndex]
                    : Platform::Ref<Platform::GameObject>();
    nextPoint = newPrevPointIndex + 1 < n ? trackingPoints[newPrevPointIndex + 1]
                                          : Platform::Ref<Platform::GameObject>();
}

float LevelTracker::FrameDelta() const {
    auto& clock = Services().Get<Platform::Clock>();
    return useUnscaledDeltaTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
}

void LevelTracker::UpdateFillerScale() {
    switch (trackingType) {
        case TrackingType::Time: {
            // The countdown uses DeltaTime whatever useUnscaledDeltaTime says; that flag only
            // affects the easing in SetFillerScale. With 20 s in all and 5 s left the fill is 1 -
            // 5/20 = 0.75.
            remainingTime -= Services().Get<Platform::Clock>().DeltaTime();
            float fill = remainingTime <= 0.0f || timeInSeconds <= 0.0f
                             ? 1.0f
                             : 1.0f - remainingTime / timeInSeconds;
            SetFillerScale(std::clamp(fill, 0.0f, 1.0f), false);
            break;
        }
        case TrackingType::Value: {
            // The value's place between the two ends, whatever their signs.
            const float range = maxValue - minValue;
            float fill = 0.0f;
            if (range == 0.0f) {
                if (!_warnedRange) {
                    _warnedRange = true;
                    Platform::Log::Warning(
                        "LevelTracker on {} has the same minimum and maximum ({}); the bar stays "
                        "empty",
                        GetGameObject().Name(), minValue);
                }
            } else {
                _warnedRange = false;
                fill = std::clamp((trackedValue - minValue) / range, 0.0f, 1.0f);
            }
            SetFillerScale(fill, false);
            break;
        }
        case TrackingType::Position:
            UpdatePositionFill();
            break;
    }
}

void LevelTracker::UpdatePositionFill() {
    // Two flags are needed to tell way points not measured yet, where the bar is left as it is,
    // from measured ones without a span, where it is held empty.
    if (_pointsMeasured && !_pointsSpan) {
        SetFillerScale(0.0f, false);
        return;
    }
    if (!prevPoint || !trackedGameObject)
        return;  // not initialised, or nothing to follow
    const int last = static_cast<int>(trackingPoints.size()) - 1;
    // The fill is the leg's start plus the part of its share covered, taken as the straight
    // distance from prevPoint. With starts 0, 0.3, 1, an object 3.5 into the second leg of 7 gives
    // 0.3 + 0.5 * 0.7 = 0.65.
    if (nextPoint && prevPointIndex < last) {
        const int prev = prevPointIndex;
        const float leg = Distance(prevPoint, nextPoint);
        float fill = percentageStartArray[prev];
        // A leg of no length (two points at one place) is passed as soon as it is reached.
        if (leg > 1e-6f)
            fill += Distance(prevPoint, trackedGameObject) / leg * percentageSplitArray[prev];
        fill = std::clamp(fill, 0.0f, 1.0f);
        SetFillerScale(fill, false);

        if (prev + 1 < static_cast<int>(percentageStartArray.size()) &&
            (fill > percentageStartArray[prev + 1] || leg <= 1e-6f))
            UpdatePrevNextTrackingPoints(prev + 1);
        // prevPointIndex may just have moved on, so it is read afresh here. An object not on the
        // forward side of the point it reached falls back one leg in the same frame; the first
        // point has no leg before it.
        if (prevPointIndex >= 1) {
            if (fill < percentageStartArray[prevPointIndex])
                UpdatePrevNextTrackingPoints(prevPointIndex - 1);
            if (prevPointIndex >= 1 && prevPoint &&
                !InFrontOfObject(*trackedGameObject, *prevPoint))
                UpdatePrevNextTrackingPoints(prevPointIndex - 1);
        }
    }
    // Without a leg ahead there is nothing left to measure, so the bar counts as complete.
    if (prevPointIndex >= last || !nextPoint)
        SetFillerScale(1.0f, false);
}

void LevelTracker::SetFillerScale(float xScale, bool instantSet) {
    if (!fillerGameObject)
        return;
    auto& transform = fillerGameObject->GetTransform();
    const glm::vec3 target(xScale, 1.0f, 1.0f);
    // An instant set returns before the cap is looked at, so it neither recolours it nor raises
    // the event.
    if (instantSet) {
        transform.SetLocalScale(target);
        return;
    }
    if (interpolateFiller) {
        // Speed 3 and a frame of 0.02 s close 6% of the gap. The clamp keeps a long frame from
        // overshooting the target.
        const float step = std::clamp(interpolationSpeed * FrameDelta(), 0.0f, 1.0f);
        transform.SetLocalScale(glm::mix(transform.LocalScale(), target, step));
    } else {
        transform.SetLocalScale(target);
    }
    // Judged by the scale actually shown, not the target, so an easing bar completes only when it
    // looks full.
    SetRightCapColor(transform.LocalScale().x >= kFull);
}

void LevelTracker::SetRightCapColor(bool active) {
    if (active) {
        if (rightCap)
            rightCap->color = fillerColor;
        if (!eventTriggered) {
            // Set before the event is raised, so a handler that leads back here does not raise it
            // a second time.
            eventTriggered = true;
            OnLevelComplete.Invoke();
        }
    } else {
        if (rightCap)
            rightCap->color = backgroundColor;
        eventTriggered = false;
    }
}

// The sign of the dot product tells the side: for a forward of (0, 0, 1) and an offset of (3, 0,
// 4) it is 0.8, in front. Exactly beside the point or on it counts as not in front, and the length
// test avoids 0/0.
bool LevelTracker::InFrontOfObject(const Platform::GameObject& player,
                                   const Platform::GameObject& obj) {
    const glm::vec3 offset = player.GetTransform().Position() - obj.GetTransform().Position();
    const float length = glm::length(offset);
    if (length <= 0.0f)
        return false;
    return glm::dot(offset / length, obj.GetTransform().Forward()) > 0.0f;
}

// While the filler eases, this is the scale reached so far, not the fill being aimed for.
float LevelTracker::Fill() const {
    return fillerGameObject ? fillerGameObject->GetTransform().LocalScale().x : 0.0f;
}

// The measured distances, shares and current leg are not listed, since Initialize works them out.
void LevelTracker::Describe(Platform::TypeBuilder<LevelTracker>& t) {
    t.Field("trackingType", &LevelTracker::trackingType)
        .Field("trackedGameObject", &LevelTracker::trackedGameObject)
        .Field("loop", &LevelTracker::loop)
        .Field("trackingPointsParent", &LevelTracker::trackingPointsParent)
        .Field("trackingPoints", &LevelTracker::trackingPoints)
        .Field("trackedValue", &LevelTracker::trackedValue)
        .Field("minValue", &LevelTracker::minValue)
        .Field("maxValue", &LevelTracker::maxValue)
        .Field("timeInSeconds", &LevelTracker::timeInSeconds)
        .Field("remainingTime", &LevelTracker::remainingTime)
        .Field("updateAssetsOn", &LevelTracker::updateAssetsOn)
        .Field("currentLevelTextObject", &LevelTracker::currentLevelTextObject)
        .Field("nextLevelTextObject", &LevelTracker::nextLevelTextObject)
        .Field("barCapsSprite", &LevelTracker::barCapsSprite)
        .Field("leftCap", &LevelTracker::leftCap)
        .Field("rightCap", &LevelTracker::rightCap)
        .Field("fillerGameObject", &LevelTracker::fillerGameObject)
        .Field("interpolateFiller", &LevelTracker::interpolateFiller)
        .Field("interpolationSpeed", &LevelTracker::interpolationSpeed)
        .Field("useUnscaledDeltaTime", &LevelTracker::useUnscaledDeltaTime)
        .Field("backgroundColor", &LevelTracker::backgroundColor)
        .Field("colorGroupBackground", &LevelTracker::colorGroupBackground)
        .Field("fillerColor", &LevelTracker::fillerColor)
        .Field("colorGroupFiller", &LevelTracker::colorGroupFiller)
        .Field("textColor", &LevelTracker::textColor)
        .Field("colorGroupText", &LevelTracker::colorGroupText)
        .Field("updateAssetsInEditMode", &LevelTracker::updateAssetsInEditMode)
        .Field("updateFillerInEditMode", &LevelTracker::updateFillerInEditMode);
}

}  // namespace Tessel::Tracker
