// The shop screen of the content (ShopScreen) over the content's shop "HeroColors":
// ten hero colours, three to a page, tapped and swiped with the pointer.

#include "core/events/NotificationSink.h"
#include "modules/shop/ShopManager.h"
#include "modules/wallets/WalletsManager.h"
#include "ui/ScreenTestSupport.h"
#include "ui/pageslayout/PagesLayoutGroup.h"
#include "ui/shop/ShopItemSlotSolo.h"
#include "ui/shop/ShopUI.h"

using namespace Tessel::Modules;
using ShopSystem::Shop;
using ShopSystem::ShopItemSlot;
using ShopSystem::ShopUI;
using Tessel::UI::PagesLayout::PagesLayoutGroup;

namespace {

// Keeps the texts in the order they arrive and ignores the other arguments, so a test can check
// both what was said and how often.
class CountingSink : public Tessel::Core::INotificationSink {
public:
    void Notify(const std::string& text, float, int, bool) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class ShopScreenTest : public UiTest::ScreenTest {
protected:
    // The constructor body runs after the sink member is built and the destructor body before it
    // is destroyed, so the registration ends while the sink still exists.
    ShopScreenTest() { Tessel::Core::SetNotificationSink(&sink); }
    ~ShopScreenTest() override { Tessel::Core::ClearNotificationSink(&sink); }

    // The modules set up over the content's assets, `money` in the wallet, then the screen.
    void Open(int money) {
        // A test may call Open several times, as the one about the selected item's page does. The
        // assets are loaded only on the first call.
        if (!loaded) {
            ASSERT_NO_FATAL_FAILURE(LoadAssets());
            loaded = true;
        }
        // The order matters: each manager gets its list before its Setup, and the screen is placed
        // last, when the wallets and the shop it shows are ready. The amount is added to what the
        // wallet already holds after Setup; it does not replace it.
        auto& wallets = ModulesTest::AddLive<WalletSystem::WalletsManager>("Wallets");
        wallets.money = Platform::Engine::Assets().Load<WalletSystem::Wallet>("Money");
        wallets.wallets = {wallets.money,
                           Platform::Engine::Assets().Load<WalletSystem::Wallet>("Diamond")};
        wallets.Setup(nullptr);
        wallets.money->Add(money);
        shop = Platform::Engine::Assets().Load<Shop>("HeroColors");
        ASSERT_NE(shop, nullptr);
        auto& shops = ModulesTest::AddLive<ShopSystem::ShopManager>("Shops");
        shops.allShops = {shop};
        shops.Setup(nullptr);
        screen = Place("ShopScreen").GetComponent<ShopUI>();
        ASSERT_NE(screen, nullptr);
        pages = screen->pagesLayoutGroup.Get();
        Step(60);  // the strip settles
    }
    // The slots follow the order of the shop's items, so i is also the item's position. An index
    // out of range throws instead of reading past the end.
    ShopItemSlot& SlotAt(int i) { return *screen->Slots().at(static_cast<std::size_t>(i)).Get(); }
    float StripX() { return pages->GetComponent<Platform::RectTransform>()->anchoredPosition.x; }

    CountingSink sink;
    bool loaded = false;
    Shop* shop = nullptr;
    ShopUI* screen = nullptr;
    PagesLayoutGroup* pages = nullptr;
};

TEST_F(ShopScreenTest, OneSlotPerItemThreeToAPageShowingPriceOwnershipAndSelection) {
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_EQ(screen->Slots().size(), shop->AllItems().size());
    // Ten items at three to a page fill three pages and leave one item over, which makes a fourth
    // page.
    EXPECT_EQ(pages->PageCount(), 4);
    EXPECT_FALSE(screen->slotPrefab->GetGameObject().ActiveSelf()) << "the template hides";
    for (std::size_t i = 0; i < shop->AllItems().size(); ++i) {
        SCOPED_TRACE(i);
        ShopItemSlot& slot = SlotAt(static_cast<int>(i));
        EXPECT_EQ(slot.GetItem(), shop->AllItems()[i]);
        EXPECT_EQ(slot.costText->text, std::to_string(shop->AllItems()[i]->Cost()));
        EXPECT_EQ(slot.itemImage->sprite, shop->AllItems()[i]->ItemSprite());
        EXPECT_EQ(slot.walletImage->sprite,
                  shop->AllItems()[i]->WalletName() == "Money" ? "IconMoney" : "IconDiamond")
            << "the paying wallet's icon";
        // With nothing bought yet, the first item is both owned and selected. The open and closed
        // marks are opposites, so each slot shows exactly one of them.
        EXPECT_EQ(slot.openObject->ActiveSelf(), i == 0) << "only the free item is owned";
        EXPECT_EQ(slot.closeObject->ActiveSelf(), i != 0);
        EXPECT_EQ(slot.selectedObject->ActiveSelf(), i == 0);
    }
    // Pages are counted from 1, while slots and items are counted from 0.
    EXPECT_FLOAT_EQ(StripX(), pages->GetXPosBasedOnPage(1));
}

TEST_F(ShopScreenTest, ATapBuysWithEnoughMoneyAndIsRefusedWithTooLittle) {
    ASSERT_NO_FATAL_FAILURE(Open(25));
    auto* money = WalletSystem::WalletsManager::Instance()->Money();
    ShopItemSlot& red = SlotAt(1);   // 20 "Money"
    ShopItemSlot& blue = SlotAt(2);  // 50 "Money"
    // The slot has to be within reach of the pointer, because a tap that missed would leave the
    // money and the selection unchanged as well.
    ASSERT_TRUE(HitTestable(blue.GetGameObject()));

    Tap(Centre(blue.GetGameObject()));
    // A refused purchase gives one notice and changes nothing else: the 25 stay in the wallet, the
    // item stays closed and the first item stays selected.
    EXPECT_EQ(sink.texts, std::vector<std::string>{"No Money"});
    EXPECT_EQ(money->CurrentAmount(), 25);
    EXPECT_TRUE(blue.closeObject->ActiveSelf());
    EXPECT_TRUE(SlotAt(0).selectedObject->ActiveSelf());

    Tap(Centre(red.GetGameObject()));
    // The price of 20 is taken from 25 and leaves 5. The same tap also selects the item, so the
    // selection mark moves from slot 0 to slot 1.
    EXPECT_EQ(money->CurrentAmount(), 5);
    EXPECT_TRUE(red.openObject->ActiveSelf());
    EXPECT_FALSE(red.closeObject->ActiveSelf());
    EXPECT_TRUE(red.selectedObject->ActiveSelf());
    EXPECT_FALSE(SlotAt(0).selectedObject->ActiveSelf());
    EXPECT_EQ(shop->SelectedItemIndex(), 1);
    // The one text is still the earlier refusal; a successful purchase sends no notice.
    EXPECT_EQ(sink.texts.size(), 1u);
}

TEST_F(ShopScreenTest, ASwipeTurnsThePageAndAShortOneSnapsBack) {
    ASSERT_NO_FATAL_FAILURE(Open(0));
    // This is a screen position taken while page 1 is showing. The later swipes start from it too,
    // although slot 1 has moved away by then.
    const glm::vec2 middle = Centre(SlotAt(1).GetGameObject());
    Swipe(middle, -400.0f);
    // The swipe sets the target at once and the strip follows over the next steps. The target can
    // therefore be compared directly, while the strip's own position is checked after 90 steps and
    // to within 1.
    EXPECT_FLOAT_EQ(pages->Target().x, pages->GetXPosBasedOnPage(2));
    Step(90);
    EXPECT_NEAR(StripX(), pages->GetXPosBasedOnPage(2), 1.0f);
    // Page 2 holds slots 3, 4 and 5.
    EXPECT_TRUE(HitTestable(SlotAt(4).GetGameObject())) << "page 2's middle slot in view";

    Swipe(middle, 100.0f);
    EXPECT_FLOAT_EQ(pages->Target().x, pages->GetXPosBasedOnPage(2)) << "too short: stays";
    // However long the swipe, the target stops at the first page.
    Swipe(middle, 2000.0f);
    EXPECT_FLOAT_EQ(pages->Target().x, pages->GetXPosBasedOnPage(1)) << "past the first page";
}

// The screen opens at once on the page that holds the selected item; with three to a page
// the positions 3, 6 and 9 start a page.
TEST_F(ShopScreenTest, OpensOnThePageThatHoldsTheSelectedItem) {
    // Each pair is an item position and its page, which is position / 3 + 1 in whole numbers: 2
    // gives page 1, 3 gives page 2 and 9 gives page 4.
    const std::pair<int, int> cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {9, 4}};
    for (auto [position, page] : cases) {
        SCOPED_TRACE(position);
        // The selection has to be in the store before Open, which sets up the shop and places the
        // screen. The key ends in the name of the shop.
        Platform::Engine::Store().SaveInt("SelectedItemHeroColors", position);
        ASSERT_NO_FATAL_FAILURE(Open(0));
        EXPECT_FLOAT_EQ(StripX(), pages->GetXPosBasedOnPage(page));
        EXPECT_TRUE(HitTestable(SlotAt(position).GetGameObject()));
        // The old screen goes together with its parent, and a step passes, before the next round
        // places a new one. Open then points screen and pages at the new objects.
        Platform::Destroy(screen->GetGameObject().Parent());
        Step();
    }
}

// A slot placed by hand for one item: it buys and selects from its button and follows
// the shop's selection while enabled.
TEST_F(ShopScreenTest, ASoloSlotChoosesItsItemAndFollowsTheSelection) {
    ASSERT_NO_FATAL_FAILURE(Open(25));
    auto obj = Element("RedSlot");
    obj->AddComponent<Platform::Image>();
    auto& button = obj->AddComponent<Platform::Button>();
    auto& solo = obj->AddComponent<ShopSystem::ShopItemSlotSolo>();
    auto part = [&](const char* name) {
        auto child = Element(name);
        // The raw pointer is taken before the move, which leaves child empty. The parent owns the
        // part from then on.
        Platform::GameObject* raw = child.get();
        obj->AddChild(std::move(child));
        return raw;
    };
    solo.selectedObject = part("Selected");
    solo.openObject = part("Owned");
    solo.closeObject = part("Closed");
    auto* cost = &part("Cost")->AddComponent<Platform::Text>();
    solo.costText = cost;
    solo.shop = shop;
    solo.item = shop->AllItems()[1];  // HeroRed, 20 "Money"
    // The object is woken only after its shop, item and parts are set, so the slot never wakes
    // half filled. The move empties obj, but button and solo still refer to components of the
    // object it handed over.
    Wake(std::move(obj));
    Step();
    EXPECT_EQ(cost->text, "20");
    EXPECT_TRUE(solo.closeObject->ActiveSelf());
    EXPECT_FALSE(solo.selectedObject->ActiveSelf());

    // One click both buys and selects, as the 25 in the wallet cover the price of 20.
    button.Click();
    EXPECT_EQ(shop->SelectedItem(), solo.item);
    EXPECT_TRUE(solo.openObject->ActiveSelf());
    EXPECT_FALSE(solo.closeObject->ActiveSelf());
    EXPECT_TRUE(solo.selectedObject->ActiveSelf());

    // The selection is changed on the shop itself, without a click on any slot and without a step,
    // so both displays have to be refreshed during this call.
    ASSERT_TRUE(shop->TrySelectItem(shop->AllItems()[0]));
    EXPECT_FALSE(solo.selectedObject->ActiveSelf()) << "the shop's event refreshes it";
    EXPECT_TRUE(SlotAt(0).selectedObject->ActiveSelf()) << "and the screen's slots";
}

}  // namespace
