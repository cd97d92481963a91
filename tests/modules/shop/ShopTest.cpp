// The shop on a store file: buying, selecting, the refusals, and what a second connection
// to the same file sees right after a purchase (what a crash at that moment would keep).

#include <fstream>

#include "core/events/NotificationSink.h"
#include "modules/ModulesTestSupport.h"
#include "modules/shop/ShopManager.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/data/ContentLibrary.h"

using namespace Tessel::Modules;
using ShopSystem::Item;
using ShopSystem::Shop;
using ShopSystem::ShopManager;
using WalletSystem::Wallet;

namespace {

// The arguments of one notification call, kept for comparison.
struct Notice {
    std::string text;
    float duration;
    int iconType;
    bool force;
};

class RecordingSink : public Tessel::Core::INotificationSink {
public:
    void Notify(const std::string& text, float duration, int iconType, bool force) override {
        notices.push_back({text, duration, iconType, force});
    }
    std::vector<Notice> notices;
};

class ShopTest : public ::testing::Test {
public:
    // The sink is registered through a global hook, so the destructor unhooks it before the member
    // itself is destroyed.
    ShopTest() { Tessel::Core::SetNotificationSink(&sink); }
    ~ShopTest() override { Tessel::Core::ClearNotificationSink(&sink); }

    // One run of the app on the test's file: a wallet "Money" holding `money` when nothing
    // is stored, a shop "Looks" of a plain item and two priced ones, set up by the modules.
    void Boot(int money = 25) {
        // The old engine goes first. Assigning the new one directly would build it while the old
        // one was still alive, with two engines behind the same static accessors and two stores on
        // one file. The item and wallet pointers refer to the new engine's assets once this method
        // returns.
        shop = nullptr;
        engine.reset();
        engine = std::make_unique<Platform::Engine>(ModulesTest::QuietEngine());
        // The store has to be in place before the modules are set up, since they read the saved
        // money, ownership and selection from it.
        engine->SetStore(std::make_unique<Platform::Store>(file));
        wallet = &ModulesTest::AddAsset<Wallet>("Money");
        wallet->walletID = "Money";
        // A fallback for an empty store: after a purchase, a second Boot with the same amount
        // still shows what was saved.
        wallet->startAmount = money;
        auto& wallets = ModulesTest::AddLive<WalletSystem::WalletsManager>("Wallets");
        wallets.money = wallet;
        wallets.wallets = {wallet};
        wallets.Setup(nullptr);

        auto& s = ModulesTest::AddAsset<Shop>("LooksShop");
        s.shopID = "Looks";
        plain = &ModulesTest::AddAsset<Item>("Plain");
        plain->isFree = true;
        red = &ModulesTest::AddAsset<Item>("Red");  // cost 20, "Money"
        gold = &ModulesTest::AddAsset<Item>("Gold");
        gold->cost = 500;
        s.allItems = {plain, red, gold};
        // Subscribed before the manager's Setup, so the announcement of the initial selection is
        // caught and the list starts with one entry.
        s.OnSelectedItemChanged.Add([this](Item* item) { announced.push_back(item); }, this);
        announced.clear();
        auto& manager = ModulesTest::AddLive<ShopManager>("Shops");
        manager.allShops = {&s};
        manager.Setup(nullptr);
        shop = &s;
    }

    // What another connection finds in the file now.
    struct OnDisk {
        int money;
        bool redOpen;
        int selected;
    };
    // Opens a second store on the file, so unsaved values in the engine's store do not show. The
    // defaults -1, false and -1 stand for entries that were not written.
    OnDisk ReadFile() const {
        Platform::Store other(file);
        return {other.LoadInt("CurrentWalletValueMoney", -1), other.LoadBool("ItemOpenRed", false),
                other.LoadInt("SelectedItemLooks", -1)};
    }

    ModulesTest::TempDir dir;
    // Member order matters here. The path is made from dir, so dir comes first; and as members are
    // destroyed in reverse, the engine goes before the sink, the log and the folder holding its
    // file.
    std::filesystem::path file = dir.File("save.db");
    Platform::LogCapture log;
    RecordingSink sink;
    std::unique_ptr<Platform::Engine> engine;
    Wallet* wallet = nullptr;
    Shop* shop = nullptr;
    Item* plain = nullptr;
    Item* red = nullptr;
    Item* gold = nullptr;
    std::vector<Item*> announced;
};

TEST_F(ShopTest, FirstStartSelectsTheFirstItemAndOwnsTheFreeOnes) {
    Boot();
    EXPECT_EQ(shop->SelectedItemIndex(), 0);
    EXPECT_EQ(shop->SelectedItem(), plain);
    // Set-up announces the selection once, even though nobody chose it.
    EXPECT_EQ(announced, std::vector<Item*>{plain});
    EXPECT_TRUE(plain->IsOpen());
    EXPECT_FALSE(red->IsOpen());
    EXPECT_FALSE(gold->IsOpen());
    Shop* found = nullptr;
    EXPECT_TRUE(ShopManager::Instance()->TryGetShop("Looks", found));
    EXPECT_EQ(found, shop);
    EXPECT_FALSE(ShopManager::Instance()->TryGetShop("Hats", found));
    // A failed lookup clears the result of the earlier success.
    EXPECT_EQ(found, nullptr);
}

TEST_F(ShopTest, BuyingWithEnoughMoneyPaysUnlocksSelectsAndIsInTheFileAtOnce) {
    Boot(25);
    EXPECT_TRUE(shop->TrySelectItem(red));
    // 25 - 20 = 5.
    EXPECT_EQ(wallet->CurrentAmount(), 5);
    EXPECT_TRUE(red->IsOpen());
    EXPECT_EQ(shop->SelectedItem(), red);
    EXPECT_EQ(announced.back(), red);
    // Money, ownership and selection in one save: nothing waits for the framework save.
    EXPECT_EQ(Platform::Engine::Store().UnsavedCount(), 0u);
    OnDisk disk = ReadFile();
    EXPECT_EQ(disk.money, 5);
    EXPECT_TRUE(disk.redOpen);
    EXPECT_EQ(disk.selected, 1);

    // The stored 5 wins over the start amount of 25, so restarting does not refund the purchase.
    Boot(25);  // the next run
    EXPECT_EQ(shop->SelectedItem(), red);
    EXPECT_TRUE(red->IsOpen());
    EXPECT_EQ(wallet->CurrentAmount(), 5);
}

TEST_F(ShopTest, TooLittleMoneyIsRefusedWithTheNoMoneyMessage) {
    // One short of the price of 20.
    Boot(19);
    EXPECT_FALSE(shop->TrySelectItem(red));
    EXPECT_EQ(wallet->CurrentAmount(), 19);
    EXPECT_FALSE(red->IsOpen());
    EXPECT_EQ(shop->SelectedItem(), plain);
    EXPECT_EQ(announced.size(), 1u) << "only the set-up's announcement";
    EXPECT_TRUE(log.Contains("No Money", Platform::LogLevel::Info));
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].text, "No Money");
    EXPECT_EQ(sink.notices[0].duration, 1.0f);
    EXPECT_EQ(sink.notices[0].iconType, 0) << "Idle";
    // The refusal is sent with force set, along with the 1-second duration checked above.
    EXPECT_TRUE(sink.notices[0].force);
    OnDisk disk = ReadFile();
    EXPECT_EQ(disk.money, -1) << "nothing written";
    EXPECT_FALSE(disk.redOpen);
    EXPECT_EQ(disk.selected, -1);
}

TEST_F(ShopTest, AnOwnedItemIsSelectedForFreeWhateverItsPrice) {
    // 600 - 500 leaves 100, too little to pay for gold again, so the second choice of gold
    // succeeds only because it is owned.
    Boot(600);
    ASSERT_TRUE(shop->TrySelectItem(gold));
    EXPECT_EQ(wallet->CurrentAmount(), 100);
    ASSERT_TRUE(shop->TrySelectItem(plain));
    ASSERT_TRUE(shop->TrySelectItem(gold));
    EXPECT_EQ(wallet->CurrentAmount(), 100) << "owned: no second payment";
    EXPECT_EQ(ReadFile().selected, 2);
}

TEST_F(ShopTest, RefusedChoicesChangeNothing) {
    struct Case {
        const char* name;
        // A function rather than a pointer, because Boot recreates the assets for each case and
        // the item can be picked only afterwards.
        std::function<Item*(ShopTest&)> item;
        const char* warning;  // null: refused silently
    };
    const Case cases[] = {
        {"the selected item", [](ShopTest& t) { return t.plain; }, nullptr},
        {"an unknown wallet",
         [](ShopTest& t) {
             // Red costs 20 and the wallet holds 100, so the missing wallet is the one thing that
             // stops this purchase.
             t.red->walletName = "Gems";
             return t.red;
         },
         nullptr},
        {"an item of no shop", [](ShopTest&) { return &ModulesTest::AddAsset<Item>("Stray"); },
         "item \"Stray\" is not one of its items"},
        {"no item", [](ShopTest&) { return static_cast<Item*>(nullptr); },
         "item \"null\" is not one of its items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start with nothing stored, or the selection check further down could see
        // an earlier pass.
        std::filesystem::remove(file);
        Boot(100);
        Item* item = c.item(*this);
        // Cleared after Boot and after the item is prepared, so the warnings counted below come
        // from the selection attempt alone.
        log.Clear();
        EXPECT_FALSE(shop->TrySelectItem(item));
        EXPECT_EQ(shop->SelectedItem(), plain);
        EXPECT_EQ(wallet->CurrentAmount(), 100);
        // The single entry is the set-up's announcement.
        EXPECT_EQ(announced.size(), 1u);
        EXPECT_FALSE(red->IsOpen());
        EXPECT_TRUE(sink.notices.empty());
        EXPECT_EQ(ReadFile().selected, -1);
        int warnings = 0;
        for (auto& l : log.Lines())
            warnings += l.level == Platform::LogLevel::Warning;
        if (c.warning) {
            EXPECT_EQ(warnings, 1);
            EXPECT_TRUE(log.Contains(c.warning, Platform::LogLevel::Warning));
        } else {
            EXPECT_EQ(warnings, 0);
        }
    }
}

TEST_F(ShopTest, AStoredSelectionOutsideTheListSelectsTheFirstAndIsKept) {
    // The list has three items, so valid indexes are 0 to 2: 3 is the first one past the end, -1
    // lies below it and 1000 far beyond.
    for (int stored : {3, -1, 1000}) {
        SCOPED_TRACE(stored);
        // The stored value is then written through a temporary store in its own scope, which
        // closes before Boot opens the file.
        std::filesystem::remove(file);
        { Platform::Store(file).SaveInt("SelectedItemLooks", stored); }
        log.Clear();
        Boot();
        EXPECT_EQ(shop->SelectedItemIndex(), 0);
        EXPECT_EQ(announced, std::vector<Item*>{plain});
        EXPECT_TRUE(log.Contains("stored selection " + std::to_string(stored) + " is outside",
                                 Platform::LogLevel::Warning));
        // Falling back to the first item leaves the saved index alone, so merely starting the app
        // does not overwrite it.
        EXPECT_EQ(ReadFile().selected, stored) << "not rewritten until a real selection";
    }
}

// Content: a shop without items, a null item and a negative price are content errors.
TEST(ShopContentTest, AShopNeedsItemsAndItemsAPrice) {
    Platform::Engine engine(ModulesTest::QuietEngine());
    ModulesTest::TempDir dir;
    // Writes one file under the temporary folder, creating the directories its path needs.
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir.File(rel)).parent_path());
        std::ofstream(dir.File(rel)) << text;
    };
    write("manifest.json", R"({"scenes": []})");
    // Two mistakes for two expected errors: Cheap has a negative price and Empty lists no items.
    // Fine refers to Cheap by name and must add no error of its own.
    write("assets/shop.json", R"({"assets": [
        {"type": "Item", "name": "Cheap", "cost": -5},
        {"type": "Shop", "name": "Empty", "shopID": "E"},
        {"type": "Shop", "name": "Fine", "shopID": "F", "allItems": ["Cheap"]}]})");
    Platform::ContentLibrary library(dir.File(""));
    std::vector<Platform::ContentError> errors;
    library.Load(Platform::Engine::Assets(), errors);
    // The messages are joined so that each can be searched for whatever order the errors came in,
    // and so that a failure prints them all.
    std::string all;
    for (auto& e : errors)
        all += e.ToString() + "\n";
    EXPECT_EQ(errors.size(), 2u) << all;
    EXPECT_NE(all.find("a shop needs at least one item"), std::string::npos) << all;
    EXPECT_NE(all.find("must not be negative, got -5"), std::string::npos) << all;
    EXPECT_NE(all.find("shop.json"), std::string::npos) << "names the file: " << all;
}

}  // namespace
