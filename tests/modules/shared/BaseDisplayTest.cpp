/*
 * Checks how a display frames a value and which label it writes to. A minimal subclass supplies
 * the name the base class demands, and Make wakes it on an object with its own label, with a label
 * given from outside, or with none. UpdateText then shows where the text lands.
 */
#include "modules/shared/BaseDisplay.h"

#include "modules/ModulesTestSupport.h"

using Tessel::Modules::Shared::BaseDisplay;

namespace {

class NumberDisplay : public BaseDisplay {
public:
    std::string GetDisplayName() const override { return "Number"; }
};

struct FrameCase {
    const char* prefix;
    const char* suffix;
    const char* shown;
};

class BaseDisplayTest : public ModulesTest::EngineTest {
protected:
    // A display on a new object, with or without a label of its own, woken.
    NumberDisplay& Make(bool withLabel, Platform::Text* explicitLabel = nullptr) {
        auto obj = Platform::GameObject::Create("Display");
        if (withLabel)
            ownLabel = &obj->AddComponent<Platform::Text>();
        auto& d = obj->AddComponent<NumberDisplay>();
        // Set before waking, so the display finds a label already chosen and does not take the one
        // on its own object.
        if (explicitLabel)
            d.text = explicitLabel;
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
        return d;
    }
    Platform::Text* ownLabel = nullptr;
};

TEST_F(BaseDisplayTest, FramesTheValueWithPrefixAndSuffix) {
    for (auto c : {FrameCase{"x", "", "x12"}, FrameCase{"", " pts", "12 pts"},
                   FrameCase{"$", "!", "$12!"}, FrameCase{"", "", "12"}}) {
        // Each pass adds a new display, and ownLabel moves on to the newest label.
        NumberDisplay& d = Make(true);
        d.prefix = c.prefix;
        d.suffix = c.suffix;
        d.UpdateText("12");
        EXPECT_EQ(ownLabel->text, c.shown);
    }
}

TEST_F(BaseDisplayTest, ALabelSetInTheDataWinsOverTheOneOnTheObject) {
    auto other = Platform::GameObject::Create("Other");
    auto& elsewhere = other->AddComponent<Platform::Text>();
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(other));
    NumberDisplay& d = Make(true, &elsewhere);
    d.UpdateText("7");
    EXPECT_EQ(elsewhere.text, "7");
    // The object's own label stays empty, so the text was not written to both.
    EXPECT_EQ(ownLabel->text, "");
}

TEST_F(BaseDisplayTest, WithoutALabelNothingHappensAndNothingIsReported) {
    // With no label, UpdateText has to return quietly instead of dereferencing nothing.
    NumberDisplay& d = Make(false);
    EXPECT_FALSE(d.text);
    d.UpdateText("12");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
