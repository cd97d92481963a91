#pragma once
// The level tracker: a self-contained progress bar whose filler grows from empty to full
// as a tracked object moves along a chain of way points, as a value moves between a
// minimum and a maximum, or as a countdown runs out. A full bar paints its right end cap
// and raises the class-wide OnLevelComplete. Two labels show the current and next level.
// Nothing else in the system calls it: a scene uses it by configuration alone.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/EnumNames.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Platform {
template <typename T>
class TypeBuilder;
}

namespace Tessel::Tracker {

enum class TrackingType { Position = 0, Value = 1, Time = 2 };
enum class ReloadOn { Awake = 0, Start = 1, LateStart = 2, Update = 3 };

class LevelTracker : public Platform::Component {
public:
    TrackingType trackingType = TrackingType::Position;
    Platform::Ref<Platform::GameObject> trackedGameObject;
    bool loop = false;
    Platform::Ref<Platform::GameObject> trackingPointsParent;
    std::vector<Platform::Ref<Platform::GameObject>> trackingPoints;
    float trackedValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float timeInSeconds = 0.0f;
    float remainingTime = 0.0f;
    ReloadOn updateAssetsOn = ReloadOn::Start;
    Platform::Ref<Platform::Text> currentLevelTextObject;
    Platform::Ref<Platform::Text> nextLevelTextObject;
    std::string barCapsSprite;
    Platform::Ref<Platform::Image> leftCap;
    Platform::Ref<Platform::Image> rightCap;
    Platform::Ref<Platform::GameObject> fillerGameObject;
    bool interpolateFiller = false;
    float interpolationSpeed = 3.0f;  // fraction of the gap per second
    bool useUnscaledDeltaTime = false;
    glm::vec4 backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Platform::Ref<Platform::Image>> colorGroupBackground;
    glm::vec4 fillerColor{0.0f, 1.0f, 0.0f, 1.0f};
    std::vector<Platform::Ref<Platform::Image>> colorGroupFiller;
    glm::vec4 textColor{0.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Platform::Ref<Platform::Text>> colorGroupText;
    // Editor aids; nothing at run time reads them.
    bool updateAssetsInEditMode = true;
    bool updateFillerInEditMode = false;

    // Run-time data of the way points.
    int prevPointIndex = 0;
    Platform::Ref<Platform::GameObject> prevPoint;
    Platform::Ref<Platform::GameObject> nextPoint;
    std::vector<float> distancesArray;
    float totalDistance = 0.0f;
    std::vector<float> percentageSplitArray;
    std::vector<float> percentageStartArray;
    bool loopActionExecuted = false;
    bool eventTriggered = false;

    // Raised when the filler reaches 0.99; re-armed once it drops below.
    static inline Platform::Event<> OnLevelComplete;

    // The labels of the last tracker created show `currentLevelText` and `nextLevelText`,
    // or, when that is empty, the current text's whole number plus one. An empty next
    // text beside a current text that is not a whole number is refused with a warning.
    static void SetLevelText(const std::string& currentLevelText, const std::string& nextLevelText);

    void Awake() override;
    void Start() override;
    void Update() override;

    void Initialize();
    void UpdateAssets();
    void UpdateTrackingPointData();
    void UpdatePrevNextTrackingPoints(int newPrevPointIndex);
    void UpdateFillerScale();
    void SetFillerScale(float xScale, bool instantSet);
    void SetRightCapColor(bool active);
    static bool InFrontOfObject(const Platform::GameObject& player,
                                const Platform::GameObject& obj);

    // The filler's horizontal scale (0 without a filler).
    float Fill() const;

    static void Describe(Platform::TypeBuilder<LevelTracker>& t);

private:
    Platform::Routine LateStart();
    void UpdatePositionFill();
    float FrameDelta() const;

    // Whether the way points span a distance; without one the shares divide by zero.
    bool _pointsMeasured = false;
    bool _pointsSpan = false;
    bool _warnedPoints = false;
    bool _warnedRange = false;
};

}  // namespace Tessel::Tracker

PLATFORM_ENUM_NAMES(Tessel::Tracker::TrackingType, "Position", "Value", "Time");
PLATFORM_ENUM_NAMES(Tessel::Tracker::ReloadOn, "Awake", "Start", "LateStart", "Update");
