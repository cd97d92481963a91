/*
 * Pins down how a wallet changes its balance and the amount gained in the current game, and how it
 * reports, stores and resets them. MakeWallet seeds the store if asked and then loads the wallet;
 * a WalletLog attached afterwards records only what the tested operation raises. The tests compare
 * amounts, events and the changed flag, and read the store back after a save. The manager tests
 * put several wallets behind WalletsManager, which finds them by id, saves and resets the listed
 * ones and offers itself as the instance.
 */
#include "modules/wallets/Wallet.h"

#include <limits>
#include <optional>
#include <vector>

#include "modules/ModulesTestSupport.h"
#include "modules/wallets/WalletsManager.h"

using namespace Tessel::Modules::WalletSystem;
using Tessel::Modules::Shared::ModifyOperation;
using Record = Wallet::WalletModifyData;

namespace {

// Every event of one wallet, in the order raised.
struct WalletLog {
    std::vector<int> amountChanged, gameAmountChanged;
    std::vector<Record> modified, gameModified;
    // The handlers hold this log's address, so it must not move or die while the wallet can still
    // raise events.
    explicit WalletLog(Wallet& w) {
        w.OnCurrentAmountChanged.Add([this](int v) { amountChanged.push_back(v); });
        w.OnCurrentGameAmountChanged.Add([this](int v) { gameAmountChanged.push_back(v); });
        w.OnWalletModified.Add([this](Record r) { modified.push_back(r); });
        w.OnCurrentGameAmountModified.Add([this](Record r) { gameModified.push_back(r); });
    }
    // One sum over all four lists lets a test state that an operation raised nothing at all.
    std::size_t Total() const {
        return amountChanged.size() + gameAmountChanged.size() + modified.size() +
               gameModified.size();
    }
};

class WalletTest : public ModulesTest::EngineTest {
protected:
    // Wallets made with the same id share one store key, so a later stored value replaces what an
    // earlier wallet saved. Without a stored value the wallet loads whatever the key holds, or its
    // start amount if there is none.
    Wallet& MakeWallet(std::optional<int> stored = std::nullopt, const std::string& id = "Money") {
        // The counter keeps asset names distinct even when the ids are equal.
        Wallet& w = ModulesTest::AddAsset<Wallet>(id + std::to_string(++_count));
        w.walletID = id;
        if (stored)
            Platform::Engine::Store().SaveInt("CurrentWalletValue" + id, *stored);
        w.Setup();
        return w;
    }
    int _count = 0;
};

TEST_F(WalletTest, FirstStartHoldsTheStartAmountAndTheFirstSaveWritesNothing) {
    Wallet w;
    // Attached before Setup, unlike in the other tests, to catch the event that the load itself
    // raises.
    WalletLog events(w);
    w.Setup();
    EXPECT_EQ(w.CurrentAmount(), 10);
    EXPECT_EQ(w.CurrentGameAmount(), 0);
    EXPECT_EQ(events.amountChanged, std::vector<int>{10});
    EXPECT_TRUE(events.modified.empty()) << "a load sends no modification record";
    // Nothing has changed since the load, so an unforced save leaves the store without the key,
    // while a forced one writes the 10 anyway. The key ends in WalletID because this wallet keeps
    // its default id.
    w.Save(false);
    EXPECT_FALSE(Platform::Engine::Store().HasKey("CurrentWalletValueWalletID"));
    w.Save(true);
    EXPECT_EQ(Platform::Engine::Store().LoadInt("CurrentWalletValueWalletID", 0), 10);
}

TEST_F(WalletTest, LoadIsBoundedWhenTheWalletHasAMax) {
    Platform::Engine::Store().SaveInt("CurrentWalletValueGems", 50);
    Wallet w;
    w.walletID = "Gems";
    w.hasMax = true;
    w.max = 20;
    // The limit is set before Setup, since the load applies it: 50 is cut to 20.
    w.Setup();
    EXPECT_EQ(w.CurrentAmount(), 20);
}

TEST_F(WalletTest, AddAtTheMaxStoresTheMaxAgainAndReportsTheRequest) {
    Wallet& w = MakeWallet();
    w.hasMax = true;  // max 10, amount 10
    WalletLog events(w);
    // 10 + 5 is cut back to 10, yet the changed event is raised and the wallet counts as changed.
    // A record holds the resulting amount, then the amount asked for: {10, 5}. The game amount is
    // not bound by the max and goes from 0 to 5.
    w.Add(5);
    EXPECT_EQ(w.CurrentAmount(), 10);
    EXPECT_EQ(events.amountChanged, std::vector<int>{10});
    ASSERT_EQ(events.modified.size(), 1u);
    EXPECT_EQ(events.modified[0], (Record{10, 5, ModifyOperation::Add}));
    EXPECT_EQ(events.gameModified[0], (Record{5, 5, ModifyOperation::Add}));
    EXPECT_TRUE(w.HasChanged());
}

TEST_F(WalletTest, NegativeAddStopsAtZeroAndIsStillReportedAsAdd) {
    Wallet& w = MakeWallet(20);
    WalletLog events(w);
    // 20 - 30 would be -10 and stops at 0, while the record keeps the requested -30. The game
    // amount was 0 already, so it sends its record but no changed event.
    w.Add(-30);
    EXPECT_EQ(w.CurrentAmount(), 0);
    EXPECT_EQ(w.CurrentGameAmount(), 0);
    EXPECT_EQ(events.modified, (std::vector<Record>{{0, -30, ModifyOperation::Add}}));
    EXPECT_EQ(events.gameModified, (std::vector<Record>{{0, -30, ModifyOperation::Add}}));
    EXPECT_TRUE(events.gameAmountChanged.empty()) << "the game amount stayed 0";
}

TEST_F(WalletTest, TryRemoveRefusesWithoutForceAndStopsAtZeroWithIt) {
    Wallet& w = MakeWallet(20);
    WalletLog events(w);
    EXPECT_TRUE(w.Has(20));
    EXPECT_FALSE(w.Has(21));

    // A refusal leaves no trace: same amount, no event, not marked as changed.
    EXPECT_FALSE(w.TryRemove(30, false));
    EXPECT_EQ(w.CurrentAmount(), 20);
    EXPECT_EQ(events.Total(), 0u);
    EXPECT_FALSE(w.HasChanged());

    // With force the 30 is taken from 20 and the balance stops at 0; the record reports the 30
    // asked for, not the 20 removed.
    EXPECT_TRUE(w.TryRemove(30, true));
    EXPECT_EQ(w.CurrentAmount(), 0);
    EXPECT_EQ(events.modified, (std::vector<Record>{{0, 30, ModifyOperation::Remove}}));
    EXPECT_TRUE(w.HasChanged());

    // The exact balance can be spent without force, which matches Has(20) being true above.
    Wallet& rich = MakeWallet(20, "Rich");
    EXPECT_TRUE(rich.TryRemove(20, false));
    EXPECT_EQ(rich.CurrentAmount(), 0);
}

TEST_F(WalletTest, GainsAndSpendingMoveBothAmountsTogether) {
    Wallet& w = MakeWallet(100);
    // The balance goes 100 + 30 - 10 = 120 and the game amount 0 + 30 - 10 = 20.
    w.Add(30);
    EXPECT_TRUE(w.TryRemove(10, false));
    EXPECT_EQ(w.CurrentAmount(), 120);
    EXPECT_EQ(w.CurrentGameAmount(), 20);
    // Spending more than this game earned stops the game amount at 0 only.
    EXPECT_TRUE(w.TryRemove(50, false));
    // 120 - 50 = 70, but 20 - 50 would be -30, so only the game amount is cut to 0.
    EXPECT_EQ(w.CurrentAmount(), 70);
    EXPECT_EQ(w.CurrentGameAmount(), 0);
}

// A save can hold any number; no operation may wrap an amount into the other sign.
struct ExtremeCase {
    const char* what;
    int stored;
    // A plain function pointer, so the lambdas in the table cannot capture; they can still name
    // kMax and kMin because those are constants.
    void (*operation)(Wallet&);
    int amount;
    int gameAmount;
};

TEST_F(WalletTest, AmountsAreClampedWhenLoadedAndStopAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Removing -5 is a gain of 5, so a full balance stays at kMax while the game amount goes from
    // 0 to 5. Removing kMin is a gain of 2147483648, one more than an int can hold, so both
    // amounts must stop at kMax instead of wrapping. The last row does nothing after the load, so
    // its 0 comes from Setup alone.
    const ExtremeCase cases[] = {
        {"gain on a full balance", kMax, [](Wallet& w) { w.Add(1); }, kMax, 1},
        {"two huge gains", 0,
         [](Wallet& w) {
             w.Add(kMax);
             w.Add(kMax);
         },
         kMax, kMax},
        {"a removal of a negative amount", kMax,
         [](Wallet& w) { EXPECT_TRUE(w.TryRemove(-5, false)); }, kMax, 5},
        {"a forced removal of the lowest int", 3,
         [](Wallet& w) { EXPECT_TRUE(w.TryRemove(kMin, true)); }, kMax, kMax},
        {"a huge loss", 3, [](Wallet& w) { w.Add(kMin); }, 0, 0},
        {"a damaged negative balance", -40, [](Wallet&) {}, 0, 0},
    };
    for (const ExtremeCase& c : cases) {
        Wallet& w = MakeWallet(c.stored);
        c.operation(w);
        EXPECT_EQ(w.CurrentAmount(), c.amount) << c.what;
        EXPECT_EQ(w.CurrentGameAmount(), c.gameAmount) << c.what;
        // Forced, so that the write does not depend on the changed flag.
        w.Save(true);
        // The fallback of -1 is no expected amount, so a missing key cannot pass for a stored 0.
        EXPECT_EQ(Platform::Engine::Store().LoadInt("CurrentWalletValueMoney", -1), c.amount)
            << c.what;
    }
}

TEST_F(WalletTest, ResetCurrentGameAmountAlwaysSendsItsRecord) {
    Wallet& w = MakeWallet();
    WalletLog events(w);
    // The game amount is 0 before and after, so the record is sent although no value changed.
    w.ResetCurrentGameAmount();
    EXPECT_EQ(events.gameModified, (std::vector<Record>{{0, 0, ModifyOperation::Reset}}));
    EXPECT_TRUE(events.gameAmountChanged.empty());
    EXPECT_FALSE(w.HasChanged()) << "the game amount is never persisted";
}

TEST_F(WalletTest, ResetWalletGoesBackToTheStartAmountAndMarksTheWallet) {
    Wallet& w = MakeWallet(42);
    w.Add(3);
    // Saving settles the change made by Add, so the changed flag checked at the end comes from the
    // reset.
    w.Save(false);
    WalletLog events(w);
    // The balance of 45 returns to the start amount 10, not to the 42 that was loaded. A reset
    // record carries 0 as its requested amount.
    w.ResetWallet();
    EXPECT_EQ(w.CurrentAmount(), 10);
    EXPECT_EQ(w.CurrentGameAmount(), 0);
    EXPECT_EQ(events.modified, (std::vector<Record>{{10, 0, ModifyOperation::Reset}}));
    EXPECT_EQ(events.gameModified, (std::vector<Record>{{0, 0, ModifyOperation::Reset}}));
    EXPECT_TRUE(w.HasChanged());
}

TEST_F(WalletTest, ManagerKeepsTheFirstWalletOfAnIdButSetsUpAndSavesBoth) {
    Wallet& first = ModulesTest::AddAsset<Wallet>("First");
    Wallet& second = ModulesTest::AddAsset<Wallet>("Second");
    Wallet& diamond = ModulesTest::AddAsset<Wallet>("Diamond");
    first.walletID = second.walletID = "Coins";
    first.startAmount = 1;
    second.startAmount = 2;
    diamond.walletID = "Diamond";

    auto& manager = ModulesTest::AddLive<WalletsManager>();
    manager.wallets = {&first, &second};
    manager.money = &diamond;  // money need not be listed
    // Both wallets with the id Coins get their own start amount, 1 and 2, although a lookup by
    // that id gives only the first.
    manager.Setup(nullptr);

    EXPECT_EQ(WalletsManager::Instance(), &manager);
    Wallet* found = nullptr;
    ASSERT_TRUE(manager.TryGetWallet("Coins", found));
    EXPECT_EQ(found, &first);
    EXPECT_EQ(first.CurrentAmount(), 1);
    EXPECT_EQ(second.CurrentAmount(), 2);
    ASSERT_TRUE(manager.TryGetWallet("Diamond", found));
    EXPECT_EQ(found, &diamond);
    // A failed lookup also clears the result, which still pointed at the diamond wallet.
    EXPECT_FALSE(manager.TryGetWallet("Nope", found));
    EXPECT_EQ(found, nullptr);

    // The balances become 1 + 1 = 2 and 2 + 1 = 3, so the value under the shared key tells which
    // wallet was written last.
    first.Add(1);
    second.Add(1);
    diamond.Add(1);
    manager.Save();
    // Both listed wallets write the shared key, the later one last; the unlisted money
    // wallet is not saved by the manager.
    EXPECT_EQ(Platform::Engine::Store().LoadInt("CurrentWalletValueCoins", 0), 3);
    EXPECT_FALSE(Platform::Engine::Store().HasKey("CurrentWalletValueDiamond"));
    EXPECT_FALSE(first.HasChanged());
    EXPECT_FALSE(second.HasChanged());

    manager.ResetCurrentGameAmount();
    EXPECT_EQ(first.CurrentGameAmount(), 0);
    EXPECT_EQ(diamond.CurrentGameAmount(), 1) << "only listed wallets are reset";
}

TEST_F(WalletTest, InstanceIsClearedWhenTheManagerIsDestroyed) {
    auto& manager = ModulesTest::AddLive<WalletsManager>();
    manager.Setup(nullptr);
    ASSERT_EQ(WalletsManager::Instance(), &manager);
    // A frame runs before the check so that the destruction can finish; the instance must then be
    // null and not point at the dead manager.
    Platform::Destroy(&manager.GetGameObject());
    Step();
    EXPECT_EQ(WalletsManager::Instance(), nullptr);
}

}  // namespace
