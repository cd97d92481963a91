#include "platform/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/PlatformTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UI.h"

using namespace Platform;

namespace {

class Lamp : public Component {
public:
    float brightness = 1.0f;
    static void Describe(TypeBuilder<Lamp>& t) { t.Field("brightness", &Lamp::brightness); }
};
class Siren : public Component {};

TEST(TypeRegistryTest, AFreshRegistryHoldsExactlyWhatWasRegistered) {
    TypeRegistry registry;
    const TypeInfo& lamp = registry.Register<Lamp>("Lamp");
    EXPECT_EQ(registry.Find("Lamp"), &lamp);
    EXPECT_EQ(registry.Find<Lamp>(), &lamp);
    EXPECT_NE(lamp.FindField("brightness"), nullptr);
    EXPECT_EQ(registry.Find("Siren"), nullptr);
    EXPECT_EQ(TypeRegistry::Global().Find("Lamp"), nullptr) << "a local registry is its own";
}

// Every engine type content names is there after the platform's registration, under
// the same C++ type it is made as.
TEST(TypeRegistryTest, ThePlatformRegistersItsComponentTypes) {
    TypeRegistry registry;
    RegisterPlatformTypes(registry);
    const struct {
        const char* name;
        std::type_index type;
        bool isAsset = false;
    } expected[] = {
        {"AudioSource", typeid(AudioSource)},
        {"Button", typeid(Button)},
        {"CanvasGroup", typeid(CanvasGroup)},
        {"FeedbackPlayer", typeid(FeedbackPlayer)},
        {"Graphic", typeid(Graphic)},
        {"Image", typeid(Image)},
        {"ParticleSystem", typeid(ParticleSystem)},
        {"RectTransform", typeid(RectTransform)},
        {"Slider", typeid(Slider)},
        {"Text", typeid(Text)},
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
        {"CharacterMotor", typeid(CharacterMotor)},
        {"MovingPlatform", typeid(MovingPlatform)},
    };
    for (const auto& e : expected) {
        const TypeInfo* info = registry.Find(e.name);
        ASSERT_NE(info, nullptr) << e.name;
        EXPECT_EQ(info->type, e.type) << e.name;
        EXPECT_EQ(info->isAsset, e.isAsset) << e.name;
    }
    EXPECT_EQ(registry.All().size(), std::size(expected));
}

struct TwiceCase {
    const char* what;
    std::function<void(TypeRegistry&)> registerTwice;
    const char* message;
};

TEST(TypeRegistryDeathTest, RegisteringANameOrATypeTwiceFailsAtStart) {
    const TwiceCase cases[] = {
        {"one name for two types",
         [](TypeRegistry& r) {
             r.Register<Lamp>("Light");
             r.Register<Siren>("Light");
         },
         "type name \"Light\" registered twice \\(for Lamp and Siren\\)"},
        {"one type under two names",
         [](TypeRegistry& r) {
             r.Register<Lamp>("Lamp");
             r.Register<Lamp>("Light");
         },
         "Lamp registered twice \\(as \"Lamp\" and \"Light\"\\)"},
        {"a layer's registration run twice",
         [](TypeRegistry& r) {
             RegisterPlatformTypes(r);
             RegisterPlatformTypes(r);
         },
         "type name \"AudioSource\" registered twice"},
    };
    for (const auto& c : cases) {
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
