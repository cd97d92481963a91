/*
 * Checks that a type registry leads from a name and from a C++ type to the same entry, and that a
 * clash between registrations ends the process. Each test fills a local registry, and the global
 * one is only read, to show that local entries do not reach it. Two small components serve the
 * basic and clash cases, while the platform's own types come in through RegisterPlatformTypes and
 * are compared with a table. The clashes run inside death tests, so the test process itself
 * carries on afterwards.
 */
#include "platform/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/animation/AimController.h"
#include "platform/animation/AimIK.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/PlatformTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/controls/Joystick.h"
#include "platform/data/FieldCodec.h"
#include "platform/effects/LineRenderer.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/Outline.h"
#include "platform/effects/PostProcessVolume.h"
#include "platform/effects/VisionCone.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/SpriteRenderer.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RigidBody.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

class Lamp : public Component {
public:
    float brightness = 1.0f;
    static void Describe(TypeBuilder<Lamp>& t) { t.Field("brightness", &Lamp::brightness); }
};
// Declares no Describe of its own, so registering it also shows that a component without fields is
// accepted.
class Siren : public Component {};

TEST(TypeRegistryTest, AFreshRegistryHoldsExactlyWhatWasRegistered) {
    TypeRegistry registry;
    const TypeInfo& lamp = registry.Register<Lamp>("Lamp");
    // Both lookups are compared by address with what Register returned: name and type must lead to
    // one entry, not to two equal ones.
    EXPECT_EQ(registry.Find("Lamp"), &lamp);
    EXPECT_EQ(registry.Find<Lamp>(), &lamp);
    EXPECT_NE(lamp.FindField("brightness"), nullptr);
    EXPECT_EQ(registry.Find("Siren"), nullptr);
    // This holds only as long as no other test in the same program registers "Lamp" globally.
    EXPECT_EQ(TypeRegistry::Global().Find("Lamp"), nullptr) << "a local registry is its own";
}

// Every engine type content names is there after the platform's registration, under
// the same C++ type it is made as.
TEST(TypeRegistryTest, ThePlatformRegistersItsComponentTypes) {
    // A local registry keeps the count at the end exact, as the global one may also hold types
    // that other tests add.
    TypeRegistry registry;
    RegisterPlatformTypes(registry);
    // isAsset defaults to false, so only asset rows need to spell it out.
    const struct {
        const char* name;
        std::type_index type;
        bool isAsset = false;
    } expected[] = {
        {"AimButton", typeid(AimButton)},
        {"AudioSource", typeid(AudioSource)},
        {"Button", typeid(Button)},
        {"Camera", typeid(Camera)},
        {"Canvas", typeid(Canvas)},
        {"CanvasGroup", typeid(CanvasGroup)},
        {"FeedbackPlayer", typeid(FeedbackPlayer)},
        {"Graphic", typeid(Graphic)},
        {"HorizontalLayoutGroup", typeid(HorizontalLayoutGroup)},
        {"Image", typeid(Image)},
        {"Joystick", typeid(Joystick)},
        {"LineRenderer", typeid(LineRenderer)},
        {"MeshFilter", typeid(MeshFilter)},
        {"MeshRenderer", typeid(MeshRenderer)},
        {"ObjectPool", typeid(ObjectPool)},
        {"OffScreenMarker", typeid(OffScreenMarker)},
        {"Outline", typeid(Outline)},
        {"ParticleSystem", typeid(ParticleSystem)},
        {"PostProcessVolume", typeid(PostProcessVolume)},
        {"RectTransform", typeid(RectTransform)},
        {"Selectable", typeid(Selectable)},
        {"Slider", typeid(Slider)},
        {"SpriteRenderer", typeid(SpriteRenderer)},
        {"Text", typeid(Text)},
        {"VirtualCamera", typeid(VirtualCamera)},
        {"VisionCone", typeid(VisionCone)},
        {"Collider", typeid(Collider)},
        {"BoxCollider", typeid(BoxCollider)},
        {"SphereCollider", typeid(SphereCollider)},
        {"CapsuleCollider", typeid(CapsuleCollider)},
        {"MeshCollider", typeid(MeshCollider)},
        {"RigidBody", typeid(RigidBody)},
        {"Joint", typeid(Joint)},
        {"HingeJoint", typeid(HingeJoint)},
        {"ConeTwistJoint", typeid(ConeTwistJoint)},
        {"PhysicsSettings", typeid(PhysicsSettings)},
        {"Animator", typeid(Animator)},
        {"AnimationClip", typeid(AnimationClip), true},
        {"AnimatorController", typeid(AnimatorController), true},
        {"AimIK", typeid(AimIK)},
        {"AimController", typeid(AimController)},
        {"CharacterMotor", typeid(CharacterMotor)},
        {"MovingPlatform", typeid(MovingPlatform)},
    };
    for (const auto& e : expected) {
        // A missing name has to stop the test, because the checks after it dereference info. A
        // wrong type or flag lets the loop go on and report further rows.
        const TypeInfo* info = registry.Find(e.name);
        ASSERT_NE(info, nullptr) << e.name;
        EXPECT_EQ(info->type, e.type) << e.name;
        EXPECT_EQ(info->isAsset, e.isAsset) << e.name;
    }
    // These are checked by name and asset flag only, not by C++ type, which is why they are not
    // rows of the table.
    const char* assets[] = {"Material", "Model"};
    for (const char* name : assets) {
        const TypeInfo* info = registry.Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isAsset) << name;
    }
    // Makes the list complete in both directions: 43 rows and 2 assets mean exactly 45 entries. A
    // type added to RegisterPlatformTypes fails here until it is listed above.
    EXPECT_EQ(registry.All().size(), std::size(expected) + std::size(assets));
}

struct TwiceCase {
    const char* what;
    std::function<void(TypeRegistry&)> registerTwice;
    // Used as part of a regular expression, so literal parentheses in the expected text must be
    // escaped.
    const char* message;
};

TEST(TypeRegistryDeathTest, RegisteringANameOrATypeTwiceFailsAtStart) {
    const TwiceCase cases[] = {
        {"one name for two types",
         [](TypeRegistry& r) {
             r.Register<Lamp>("Light");
             // The name is taken although the type is new. The message lists the earlier holder
             // first, hence Lamp before Siren.
             r.Register<Siren>("Light");
         },
         "type name \"Light\" registered twice \\(for Lamp and Siren\\)"},
        {"one type under two names",
         [](TypeRegistry& r) {
             r.Register<Lamp>("Lamp");
             // The reverse clash: "Light" is free in this registry, so only a check on the type
             // can catch it.
             r.Register<Lamp>("Light");
         },
         "Lamp registered twice \\(as \"Lamp\" and \"Light\"\\)"},
        {"a layer's registration run twice",
         [](TypeRegistry& r) {
             RegisterPlatformTypes(r);
             // The process ends at the first repeated name, so the expected message depends on
             // AudioSource being the first type RegisterPlatformTypes registers. Changing that
             // order means changing the message.
             RegisterPlatformTypes(r);
         },
         "type name \"AudioSource\" registered twice"},
    };
    for (const auto& c : cases) {
        // The registry is built inside the statement, so each case starts empty in its own child
        // process and nothing carries over to the next. A case whose second registration returns
        // normally fails the test.
        EXPECT_DEATH(
            {
                TypeRegistry registry;
                c.registerTwice(registry);
            },
            std::string("check failed: .*") + c.message)
            << c.what;
    }
}

}  // namespace
