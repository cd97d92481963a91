/*
 * Checks a display that writes one of a wallet's two amounts into a label and can animate an icon.
 * SetUp prepares a wallet holding 10, and Make builds a display that is live in the active scene.
 * Make overwrites the fixture's label, image and icon pointers, so a test with two displays must
 * keep the first label itself. A wallet change reaches the label before the call returns, while
 * the image's sprite and the progress of the punch need frames run with Step.
 */
#include "modules/wallets/WalletDisplay.h"

#include "modules/ModulesTestSupport.h"
#include "platform/tween/TweenEngine.h"

using namespace Tessel::Modules::WalletSystem;
using Type = WalletDisplay::WalletDisplayType;

namespace {

class WalletDisplayTest : public ModulesTest::EngineTest {
protected:
    void SetUp() override {
        wallet = &ModulesTest::AddAsset<Wallet>("Money");
        wallet->walletID = "Money";
        wallet->walletName = "Money";
        wallet->walletSprite = "coin";
        // Setup comes after the id is set, because it loads from a store key that ends in that id.
        wallet->Setup();  // 10
    }

    // A label, an icon beneath it, an image and the display, woken at once.
    WalletDisplay& Make(Type type, bool animate) {
        auto obj = Platform::GameObject::Create("MoneyDisplay");
        label = &obj->AddComponent<Platform::Text>();
        image = &obj->AddComponent<Platform::Image>();
        auto& d = obj->AddComponent<WalletDisplay>();
        d.type = type;
        d.wallet = wallet;
        d.walletImage = image;
        d.prefix = "$";
        d.animateWhenUpdated = animate;
        auto iconObj = Platform::GameObject::Create("Icon");
        // Taken before the handle is moved into the parent below, which leaves iconObj empty.
        icon = iconObj.get();
        d.iconToAnimate = icon;
        obj->AddChild(std::move(iconObj));
        // Joining the scene wakes the display, so its type, wallet and prefix must be set before
        // this line.
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
        return d;
    }
    float IconScale() const { return icon->GetTransform().LocalScale().x; }

    Wallet* wallet = nullptr;
    Platform::Text* label = nullptr;
    Platform::Image* image = nullptr;
    Platform::GameObject* icon = nullptr;
};

TEST_F(WalletDisplayTest, ShowsTheChosenAmountWhenEnabledAndOnEveryRecord) {
    wallet->Add(5);  // main 15, game 5
    WalletDisplay& main = Make(Type::MainValue, false);
    EXPECT_EQ(label->text, "$15");
    Platform::Text* mainLabel = label;
    Make(Type::CurrentGameValue, false);
    EXPECT_EQ(label->text, "$5");

    // One removal reaches both displays: 15 - 2 = 13 and 5 - 2 = 3.
    EXPECT_TRUE(wallet->TryRemove(2, false));
    EXPECT_EQ(mainLabel->text, "$13");
    EXPECT_EQ(label->text, "$3");
    EXPECT_EQ(main.GetDisplayName(), "Wallet Display => Money");
}

TEST_F(WalletDisplayTest, StartGivesTheImageTheWalletsIcon) {
    Make(Type::MainValue, false);
    EXPECT_EQ(image->sprite, "");
    Step();
    EXPECT_EQ(image->sprite, "coin");
}

TEST_F(WalletDisplayTest, AGainPunchesTheIconAndAResetDoesNot) {
    Make(Type::CurrentGameValue, true);
    // The label already read "$0", so only a marker text can show that the reset wrote it again.
    label->text = "stale";
    wallet->ResetCurrentGameAmount();
    EXPECT_EQ(label->text, "$0") << "a reset record is shown";
    EXPECT_EQ(Platform::Engine::Tweens().Count(), 0u);

    // A scale other than 1 shows that the punch sets its own starting scale.
    icon->GetTransform().SetLocalScale(glm::vec3(3.0f));
    wallet->Add(4);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f) << "the punch starts from scale 1";
    EXPECT_EQ(Platform::Engine::Tweens().Count(), 1u);
    Step(3);
    EXPECT_NE(IconScale(), 1.0f);
    wallet->Add(1);
    EXPECT_EQ(Platform::Engine::Tweens().Count(), 1u) << "the running punch was stopped";
    Step(30);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
}

TEST_F(WalletDisplayTest, ALoadDoesNotRefreshAnEnabledDisplayAndDisablingStopsUpdates) {
    WalletDisplay& d = Make(Type::MainValue, false);
    // Setup loads the 99 without sending a modification record, so the label keeps "$10" until the
    // display is enabled again and reads 99 + 1.
    Platform::Engine::Store().SaveInt("CurrentWalletValueMoney", 99);
    wallet->Setup();
    EXPECT_EQ(label->text, "$10");
    d.SetEnabled(false);
    wallet->Add(1);
    EXPECT_EQ(label->text, "$10");
    d.SetEnabled(true);
    EXPECT_EQ(label->text, "$100");
}

TEST_F(WalletDisplayTest, WithoutAWalletItShowsNothing) {
    auto obj = Platform::GameObject::Create("Empty");
    auto& text = obj->AddComponent<Platform::Text>();
    obj->AddComponent<WalletDisplay>();
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(obj));
    Step();
    EXPECT_EQ(text.text, "");
}

}  // namespace
