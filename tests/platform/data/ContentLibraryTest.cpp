// Reading sound content: scenes with nested children and every field kind, template
// placements with overrides, assets naming each other, and the manifest.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"

using namespace Platform;
using namespace ContentTest;

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-5f));
}
bool Near(const glm::vec4& a, const glm::vec4& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-5f));
}
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

class ContentLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Load(assets, errors)) << Describe(errors); }
    void BuildLevel() {
        ASSERT_TRUE(library.BuildSceneFile(library.ScenePath("Level"), roots, errors))
            << Describe(errors);
        ASSERT_EQ(roots.size(), 2u);
    }
    static std::string Describe(const std::vector<ContentError>& list) {
        std::string s;
        for (auto& e : list)
            s += e.ToString() + "\n";
        return s;
    }

    LifeCount lives;  // first made, last gone: every Life read here must be gone before it
    AssetRegistry assets;
    ContentLibrary library{FixtureDir()};
    std::vector<ContentError> errors;
    std::vector<std::unique_ptr<GameObject>> roots;
};

TEST_F(ContentLibraryTest, ManifestGivesBuildOrder) {
    EXPECT_EQ(library.SceneCount(), 2);
    EXPECT_EQ(library.NameAt(0), "Level");
    EXPECT_EQ(library.NameAt(1), "Broken");
    EXPECT_EQ(library.NameAt(2), "");
    EXPECT_EQ(library.NameAt(-1), "");
    EXPECT_EQ(library.BuildIndexOf("Broken"), 1);
    EXPECT_EQ(library.BuildIndexOf("Missing"), -1);
}

TEST_F(ContentLibraryTest, AssetsNameEachOtherAcrossFiles) {
    ASSERT_EQ(assets.Count(), 3u);
    auto* warm = assets.Load<Palette>("Warm");
    auto* cold = assets.Load<Palette>("Cold");
    auto* deep = assets.Load<TunedPalette>("Deep");
    ASSERT_TRUE(warm && cold && deep);
    EXPECT_EQ(warm->Name(), "Warm");
    EXPECT_EQ(warm->next, cold);
    EXPECT_EQ(cold->next, warm);  // a reference back to an asset read earlier
    EXPECT_EQ(warm->mix, (std::vector<Palette*>{cold, deep}));  // into another file
    EXPECT_EQ(deep->next, warm);
    EXPECT_TRUE(Near(warm->colour, {1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(deep->weight, 3);  // a base field of a derived asset type
    EXPECT_FLOAT_EQ(deep->gamma, 1.8f);
    EXPECT_EQ(cold->weight, 0);  // not given: the class default
    EXPECT_TRUE(cold->mix.empty());
}

TEST_F(ContentLibraryTest, SceneBuildsNestedDormantTreeWithEveryFieldKind) {
    BuildLevel();
    GameObject& world = *roots[0];
    GameObject& hud = *roots[1];
    EXPECT_EQ(world.Name(), "World");
    EXPECT_EQ(world.Tag(), "Respawn");
    EXPECT_EQ(world.Layer(), 3);
    EXPECT_TRUE(Near(world.GetTransform().LocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(
        SameRotation(world.GetTransform().LocalRotation(), QuatFromEulerDegrees({0, 90, 0})));
    EXPECT_TRUE(Near(world.GetTransform().LocalScale(), {2, 2, 2}));
    ASSERT_EQ(world.ChildCount(), 3u);
    GameObject* arena = world.Find("Arena");
    GameObject* pillar = world.Find("Arena/Pillar");
    ASSERT_TRUE(arena && pillar);
    EXPECT_FALSE(arena->ActiveSelf());
    EXPECT_TRUE(pillar->ActiveSelf());
    EXPECT_EQ(hud.Tag(), "Untagged");

    auto* k = world.GetComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -4);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->label, "world");
    EXPECT_EQ(k->mode, Mode::Chase);
    EXPECT_EQ(k->size, glm::vec2(1, 2));
    EXPECT_TRUE(Near(k->offset, {1, 2, 3}));
    EXPECT_TRUE(Near(k->tint, {0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(SameRotation(k->facing, QuatFromEulerDegrees({0, 0, 90})));
    EXPECT_EQ(k->target.Get(), pillar);
    EXPECT_EQ(k->peer.Get(), hud.GetComponent<Kinds>());
    ASSERT_NE(k->probe.Get(), nullptr);  // an interface, found on the object
    EXPECT_EQ(k->probe->Reading(), 9);
    EXPECT_EQ(k->palette, assets.Load<Palette>("Warm"));
    EXPECT_EQ(k->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(k->words, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(k->targets.size(), 3u);
    EXPECT_EQ(k->targets[0].Get(), &hud);
    EXPECT_EQ(k->targets[1].Get(), &world);
    EXPECT_EQ(k->targets[2].Get(), nullptr);
    EXPECT_EQ(k->palettes,
              (std::vector<Palette*>{assets.Load<Palette>("Warm"), assets.Load<Palette>("Deep")}));

    auto* disabled = world.GetComponent<Probe>();
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->Enabled());
    EXPECT_EQ(disabled->value, 5);

    // Fields not written keep the class defaults; an enum may be given by number.
    auto* h = hud.GetComponent<Kinds>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->mode, Mode::Patrol);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_EQ(h->label, "default");
    EXPECT_EQ(h->target.Get(), nullptr);

    // Built, not woken.
    EXPECT_TRUE(world.IsDormant());
    EXPECT_TRUE(pillar->IsDormant());
    EXPECT_FALSE(world.ActiveInHierarchy());
    EXPECT_EQ(lives.Alive(), 4);  // World, the two guards, and the cached Guard prototype
    EXPECT_EQ(lives.Awakened(), 0);
}

TEST_F(ContentLibraryTest, PlacementsCopyTheTemplateAndApplyOverrides) {
    BuildLevel();
    GameObject& world = *roots[0];
    GameObject& hud = *roots[1];
    GameObject* first = world.Find("Guard 1");
    GameObject* second = world.Find("Guard");  // unnamed placement: the template root's name
    ASSERT_TRUE(first && second);

    EXPECT_EQ(first->Tag(), "Enemy");
    EXPECT_TRUE(Near(first->GetTransform().LocalPosition(), {5, 0, 0}));   // replaced
    EXPECT_TRUE(Near(second->GetTransform().LocalPosition(), {0, 1, 0}));  // the template's

    auto* k1 = first->GetComponent<Kinds>();
    auto* k2 = second->GetComponent<Kinds>();
    ASSERT_TRUE(k1 && k2);
    EXPECT_EQ(k1->label, "guard");
    EXPECT_FLOAT_EQ(k1->speed, 9.0f);
    EXPECT_FLOAT_EQ(k2->speed, 1.5f);
    // A reference override resolves in the scene.
    EXPECT_EQ(k1->target.Get(), &hud);
    // References inside the template point into each copy, not at the prototype.
    GameObject* eye1 = first->Find("Eye");
    GameObject* eye2 = second->Find("Eye");
    ASSERT_TRUE(eye1 && eye2);
    EXPECT_EQ(k2->target.Get(), eye2);
    EXPECT_EQ(k1->peer.Get(), k1);
    EXPECT_EQ(k2->peer.Get(), k2);
    EXPECT_EQ(k1->probe.Get(), eye1->GetComponent<Probe>());
    EXPECT_EQ(k2->probe.Get(), eye2->GetComponent<Probe>());
    ASSERT_EQ(k2->targets.size(), 2u);
    EXPECT_EQ(k2->targets[0].Get(), second);
    EXPECT_EQ(k2->targets[1].Get(), eye2);
    EXPECT_EQ(k1->palette, assets.Load<Palette>("Cold"));
    EXPECT_EQ(eye1->GetComponent<Probe>()->value, 42);
    EXPECT_EQ(eye2->GetComponent<Probe>()->value, 1);

    // The overrides went to the copy; the cached prototype is as written.
    const GameObject* prototype = library.Template("Guard", errors);
    ASSERT_NE(prototype, nullptr);
    EXPECT_FLOAT_EQ(prototype->GetComponent<Kinds>()->speed, 1.5f);
    EXPECT_EQ(prototype->Find("Eye")->GetComponent<Probe>()->value, 1);
    EXPECT_EQ(prototype->GetComponent<Kinds>()->target.Get(), prototype->Find("Eye"));
}

TEST_F(ContentLibraryTest, TemplatesAreCachedDormantPrototypes) {
    const GameObject* a = library.Template("Guard", errors);
    const GameObject* b = library.Template("Guard", errors);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(a->IsDormant());
    EXPECT_EQ(a->Name(), "Guard");
    EXPECT_EQ(lives.Awakened(), 0);
}

TEST_F(ContentLibraryTest, TemplatesPlacedInTemplatesResolveAgainstTheirTemplate) {
    const GameObject* squad = library.Template("Squad", errors);
    ASSERT_NE(squad, nullptr) << Describe(errors);
    GameObject* lead = squad->Find("Lead");
    GameObject* second = squad->Find("Second");
    ASSERT_TRUE(lead && second);
    // The override in Squad.json names "Second" relative to the Squad root.
    EXPECT_EQ(lead->GetComponent<Kinds>()->peer.Get(), second->GetComponent<Kinds>());
    EXPECT_EQ(lead->GetComponent<Kinds>()->target.Get(), lead->Find("Eye"));

    // Copying the whole squad keeps every link inside the copy.
    auto copy = CloneTree(*squad);
    GameObject* copyLead = copy->Find("Lead");
    GameObject* copySecond = copy->Find("Second");
    EXPECT_EQ(copyLead->GetComponent<Kinds>()->peer.Get(), copySecond->GetComponent<Kinds>());
    EXPECT_EQ(copySecond->GetComponent<Kinds>()->probe.Get(),
              copySecond->Find("Eye")->GetComponent<Probe>());
}

TEST_F(ContentLibraryTest, RefusedSceneKeepsNothingAndWakesNothing) {
    roots.push_back(GameObject::Create("Existing"));
    EXPECT_FALSE(library.BuildSceneFile(library.ScenePath("Broken"), roots, errors));
    ASSERT_EQ(roots.size(), 1u);  // only what the caller had
    EXPECT_EQ(roots[0]->Name(), "Existing");
    // Wreck's component and the placed guard's were built, then dropped unwoken. The
    // cached Guard prototype still holds its own.
    ASSERT_NE(library.Template("Guard", errors), nullptr);
    EXPECT_EQ(lives.Alive(), 1);
    EXPECT_EQ(lives.Awakened(), 0);
}

TEST_F(ContentLibraryTest, CheckAllReportsEveryErrorOfEveryFile) {
    LogCapture log;
    EXPECT_FALSE(library.CheckAll(errors));
    ASSERT_EQ(errors.size(), 2u) << Describe(errors);
    for (auto& e : errors) {
        EXPECT_NE(e.file.find("scenes/Broken.json"), std::string::npos) << e.ToString();
        EXPECT_TRUE(log.Contains(e.ToString(), LogLevel::Error)) << e.ToString();
    }
    EXPECT_EQ(errors[0].path, "/objects/0/components/1/type");
    EXPECT_EQ(errors[1].path, "/objects/0/children/0/overrides/Eye/TestProbe/value");
    // Only the cached prototypes' (Guard, and the two guards of Squad): no scene was kept.
    EXPECT_EQ(lives.Alive(), 3);
}

}  // namespace
