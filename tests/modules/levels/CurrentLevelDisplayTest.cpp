/*
 * Checks the text that a CurrentLevelDisplay writes into the label on its object: a level number
 * chosen by its type, set between a prefix and a suffix. The fixture gives the two level counters
 * different values, so a display that reads the wrong one is noticed. Shown builds the label and
 * the display and returns the text as it stands once the object has joined the scene.
 */
#include "modules/levels/CurrentLevelDisplay.h"

#include "modules/ModulesTestSupport.h"
#include "modules/levels/LevelsManager.h"

using namespace Tessel::Modules::LevelsSystem;
using Type = CurrentLevelDisplay::CurrentLevelType;

namespace {

class CurrentLevelDisplayTest : public ModulesTest::EngineTest {
protected:
    // Progression of 10 levels at level 4, the running counter at 57.
    void SetUp() override {
        Platform::Engine::Store().SaveInt("CurrentLevelKey", 4);
        Platform::Engine::Store().SaveInt("CurrentContinuesLevelKey", 57);
        auto& levels = ModulesTest::AddLive<LevelsManager>("Levels");
        // With ten levels the one after 4 is plainly 5; a count of 4 would bring wrapping into the
        // NextLevel case.
        levels.levelsCount = 10;
        levels.Setup(nullptr);
    }

    // A display with a label, woken (so enabled) at once.
    std::string Shown(Type type) {
        auto obj = Platform::GameObject::Create("LevelText");
        auto& label = obj->AddComponent<Platform::Text>();
        auto& d = obj->AddComponent<CurrentLevelDisplay>();
        // The fields are filled in before the object joins the scene, because the text is written
        // at that moment.
        d.type = type;
        d.prefix = "Level ";
        d.suffix = "!";
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
        return label.text;
    }
};

TEST_F(CurrentLevelDisplayTest, ShowsTheNumberOfItsTypeBetweenPrefixAndSuffix) {
    const std::pair<Type, const char*> cases[] = {
        {Type::CurrentLevel, "Level 4!"},
        {Type::NextLevel, "Level 5!"},
        {Type::CurrentContinuesLevel, "Level 57!"},
        {Type::NextContinuesLevel, "Level 58!"},
    };
    for (auto [type, expected] : cases) {
        SCOPED_TRACE(Platform::EnumName(type));
        EXPECT_EQ(Shown(type), expected);
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(CurrentLevelDisplayTest, TheMissingValueTwoShowsNothingWithAWarning) {
    // The cast makes a value that no display type covers. Not even the prefix and suffix are
    // written then.
    EXPECT_EQ(Shown(static_cast<Type>(2)), "");
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(CurrentLevelDisplayTest, NamesItselfByItsType) {
    auto obj = Platform::GameObject::Create("LevelText");
    // The object does not join a scene here: the name needs the type and no live display.
    auto& d = obj->AddComponent<CurrentLevelDisplay>();
    d.type = Type::NextContinuesLevel;
    EXPECT_EQ(d.GetDisplayName(), "LevelDisplay => NextContinuesLevel");
}

}  // namespace
