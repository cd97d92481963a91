// Every kind of stored key the framework modules own, written through its module in one
// run and read back through the module in the next: the engine (and with it the store) is
// destroyed in between, and a new store opens the same file. The same table drives a
// value of the wrong type under each key, which must load as the default with a warning.

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TesselManager.h"
#include "core/TesselSettings.h"
#include "gameplay/GameObjectLevel.h"
#include "modules/ModulesTestSupport.h"
#include "modules/achievements/AchievementManager.h"
#include "modules/colors/ColorManager.h"
#include "modules/levels/LevelsManager.h"
#include "modules/savevalues/SaveValueManager.h"
#include "modules/scores/ScoreManager.h"
#include "modules/shop/ShopManager.h"
#include "modules/wallets/WalletsManager.h"

using namespace Tessel::Modules;
using Platform::GameObject;

namespace {

// Selects both the store a key is expected in and the wrong value written for it. Bool, Int and
// Float keys live in the typed key-value store, Pref keys in the separate preferences.
enum class Kind { Bool, Int, Float, Pref };

// One key's whole scenario. The callbacks run in different engines: build in each run before the
// root goes live, then one of the other three. They therefore look modules and assets up again on
// each call and keep no reference from an earlier run.
struct Row {
    const char* name;
    // The full text as stored, including the id where the module uses one: the wallet with id
    // "Money" gives "CurrentWalletValueMoney". It is spelled out instead of computed, so a changed
    // prefix fails the test.
    std::string key;
    Kind kind;
    // Adds the module (and fresh data assets) beneath the framework root.
    std::function<void(GameObject& root)> build;
    // Run 1, after the framework set-up: change the value through the module.
    std::function<void()> change;
    // Run 2: the module holds what run 1 wrote.
    std::function<void()> checkChanged;
    // A run on a store where the key holds garbage: the module holds its default.
    std::function<void()> checkDefault;
};

// The returned reference is used after the object has moved into root, which works because moving
// the owning pointer does not move the component. Callers set its fields then, still in time,
// since root is not in the scene yet.
template <typename T>
T& Child(GameObject& root, const std::string& name) {
    auto obj = GameObject::Create(name);
    T& c = obj->AddComponent<T>();
    root.AddChild(std::move(obj));
    return c;
}

// Finds an asset of the current engine by the name build gave it; those of the previous run went
// away with their engine.
template <typename T>
T* Asset(const std::string& name) {
    T* a = Platform::Engine::Assets().Load<T>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// The id is both the asset name, which Asset looks up, and the itemID, which ends the stored key:
// "Sfx" gives "SaveItemKeyBoolSfx". The asset's own default value is left alone because
// checkDefault expects it.
template <typename T>
T& SaveValueModule(GameObject& root, const std::string& id) {
    T& v = ModulesTest::AddAsset<T>(id);
    v.itemID = id;
    Child<SaveValueSystem::SaveValueManager>(root, "SaveValueManager").saveValues = {&v};
    return v;
}

void LevelsModule(GameObject& root) {
    // With three levels, three wins run past the end of the list and show the current level
    // starting over at 1.
    Child<LevelsSystem::LevelsManager>(root, "LevelsManager").levelsCount = 3;
}

LevelsSystem::LevelsManager& Levels() {
    return *LevelsSystem::LevelsManager::Instance();
}

// The goal differs by row: 2 is reached, so the achieved flag gets stored, while 5 stays out of
// reach of three jumps, so the count is stored on its own.
void JumpModule(GameObject& root, int jumpCount) {
    auto& a = ModulesTest::AddAsset<AchievementSystem::JumpAchievement>("Jumper");
    a.achievementName = "Jumper";
    a.jumpCount = jumpCount;
    Child<AchievementSystem::AchievementManager>(root, "AchievementManager").allAchievements = {&a};
}

AchievementSystem::JumpAchievement& Jumper() {
    return *Asset<AchievementSystem::JumpAchievement>("Jumper");
}

// A wallet holding 50 and a shop of a free item and one of cost 20 paid from it.
void ShopModule(GameObject& root) {
    auto& money = ModulesTest::AddAsset<WalletSystem::Wallet>("Money");
    money.walletID = "Money";
    money.startAmount = 50;
    auto& wallets = Child<WalletSystem::WalletsManager>(root, "WalletsManager");
    wallets.money = &money;
    wallets.wallets = {&money};
    auto& shop = ModulesTest::AddAsset<ShopSystem::Shop>("LooksShop");
    shop.shopID = "Looks";
    auto& plain = ModulesTest::AddAsset<ShopSystem::Item>("Plain");
    plain.isFree = true;
    // The order matters: Plain is index 0 and Red index 1, and the rows rely on this both for
    // AllItems()[1] and for the stored selection.
    shop.allItems = {&plain, &ModulesTest::AddAsset<ShopSystem::Item>("Red")};
    Child<ShopSystem::ShopManager>(root, "ShopManager").allShops = {&shop};
}

ShopSystem::Shop& Looks() {
    return *Asset<ShopSystem::Shop>("LooksShop");
}

// The object's name also ends both of its stored keys, so the name given to Child, this lookup and
// the keys in the table must change together.
Tessel::Gameplay::GameObjectLevel& Crate() {
    GameObject* root = &Tessel::Core::TesselManager::Instance()->GetGameObject();
    return *root->Find("Crate")->GetComponent<Tessel::Gameplay::GameObjectLevel>();
}

// Each change has to end on a value other than the default, or checkChanged could not tell a
// loaded value from a lost one: the bool goes from true to false, the float from 1 to 0.25, the
// int from 5 to 8. In the two Crate rows, 25 experience passes the threshold of 21, which gives
// level 2 with 4 left over.
std::vector<Row> Rows() {
    using namespace SaveValueSystem;
    return {
        {"saved bool", "SaveItemKeyBoolSfx", Kind::Bool,
         [](GameObject& r) { SaveValueModule<SaveValueBool>(r, "Sfx"); },
         [] { Asset<SaveValueBool>("Sfx")->SetValue(false); },
         [] { EXPECT_FALSE(Asset<SaveValueBool>("Sfx")->CurrentValue()); },
         [] { EXPECT_TRUE(Asset<SaveValueBool>("Sfx")->CurrentValue()); }},
        {"saved float", "SaveItemKeyFloatVolume", Kind::Float,
         [](GameObject& r) { SaveValueModule<SaveValueFloat>(r, "Volume"); },
         [] { Asset<SaveValueFloat>("Volume")->SetValue(0.25f); },
         [] { EXPECT_FLOAT_EQ(Asset<SaveValueFloat>("Volume")->CurrentValue(), 0.25f); },
         [] { EXPECT_FLOAT_EQ(Asset<SaveValueFloat>("Volume")->CurrentValue(), 1.0f); }},
        {"saved int", "SaveItemKeyIntQuality", Kind::Int,
         [](GameObject& r) { SaveValueModule<SaveValueInt>(r, "Quality"); },
         [] { Asset<SaveValueInt>("Quality")->SetValue(8); },
         [] { EXPECT_EQ(Asset<SaveValueInt>("Quality")->CurrentValue(), 8); },
         [] { EXPECT_EQ(Asset<SaveValueInt>("Quality")->CurrentValue(), 5); }},
        {"wallet amount", "CurrentWalletValueMoney", Kind::Int,
         [](GameObject& r) {
             // startAmount is not set here, so the wallet begins at its default of 10, and adding
             // 15 gives the 25 expected after the restart.
             auto& money = ModulesTest::AddAsset<WalletSystem::Wallet>("Money");
             money.walletID = "Money";
             auto& m = Child<WalletSystem::WalletsManager>(r, "WalletsManager");
             m.money = &money;
             m.wallets = {&money};
         },
         [] { WalletSystem::WalletsManager::Instance()->Money()->Add(15); },
         [] {
             auto* money = WalletSystem::WalletsManager::Instance()->Money();
             EXPECT_EQ(money->CurrentAmount(), 25);
             EXPECT_EQ(money->CurrentGameAmount(), 0) << "never persisted";
         },
         [] { EXPECT_EQ(WalletSystem::WalletsManager::Instance()->Money()->CurrentAmount(), 10); }},
        {"best score", "BestScoreKeyScore", Kind::Int,
         [](GameObject& r) {
             auto& score = ModulesTest::AddAsset<ScoreSystem::ScoreData>("Score");
             score.scoreID = "Score";
             auto& m = Child<ScoreSystem::ScoreManager>(r, "ScoreManager");
             m.mainScore = &score;
             m.scores = {&score};
         },
         [] { ScoreSystem::ScoreManager::Instance()->MainScore()->Add(12); },
         [] {
             // The 12 points come back as the best score only; the current score begins again at
             // 0.
             auto* s = ScoreSystem::ScoreManager::Instance()->MainScore();
             EXPECT_EQ(s->BestScore(), 12);
             EXPECT_EQ(s->CurrentScore(), 0);
         },
         [] { EXPECT_EQ(ScoreSystem::ScoreManager::Instance()->MainScore()->BestScore(), 0); }},
        {"item bought", "ItemOpenRed", Kind::Bool, ShopModule,
         [] { EXPECT_TRUE(Looks().TrySelectItem(Looks().AllItems()[1])); },
         [] {
             EXPECT_TRUE(Looks().AllItems()[1]->IsOpen());
             // Red's cost of 20 came out of the 50 in the wallet, so the purchase and the payment
             // must both have been saved.
             EXPECT_EQ(WalletSystem::WalletsManager::Instance()->Money()->CurrentAmount(), 30);
         },
         [] { EXPECT_FALSE(Looks().AllItems()[1]->IsOpen()); }},
        {"selected item", "SelectedItemLooks", Kind::Int, ShopModule,
         [] {
             // Red is bought, left for Plain and picked again. Ending on Plain would store index
             // 0, which is also the default and would prove nothing.
             auto* red = Looks().AllItems()[1];
             EXPECT_TRUE(Looks().TrySelectItem(red));
             EXPECT_TRUE(Looks().TrySelectItem(Looks().AllItems()[0]));
             EXPECT_TRUE(Looks().TrySelectItem(red));
         },
         [] { EXPECT_EQ(Looks().SelectedItemIndex(), 1); },
         [] { EXPECT_EQ(Looks().SelectedItemIndex(), 0); }},
        {"palette index", "CurrentPaletteIndexKey", Kind::Int,
         [](GameObject& r) {
             auto& m = Child<ColorSystem::ColorManager>(r, "ColorManager");
             // The order fixes the indices: NextPalette moves from 0, Green, to 1, Red.
             for (const char* n : {"Green", "Red", "Blue"})
                 m.palettes.push_back(&ModulesTest::AddAsset<ColorSystem::ColorPalette>(n));
         },
         [] { ColorSystem::ColorManager::Instance()->NextPalette(); },
         [] { EXPECT_EQ(ColorSystem::ColorManager::Instance()->CurrentPaletteIndex(), 1); },
         [] { EXPECT_EQ(ColorSystem::ColorManager::Instance()->CurrentPaletteIndex(), 0); }},
        {"achievement", "AchievementsKeyJumper", Kind::Bool,
         [](GameObject& r) { JumpModule(r, 2); },
         [] {
             // The goal is 2 in this row, so the second jump completes it.
             Jumper().AddJump();
             Jumper().AddJump();
         },
         [] {
             EXPECT_TRUE(Jumper().IsAchieved());
             Jumper().AddJump();
             EXPECT_EQ(Jumper().JumpedCount(), 0) << "an achieved goal counts no more jumps";
         },
         [] { EXPECT_FALSE(Jumper().IsAchieved()); }},
        {"jump count", "JumpCount", Kind::Int, [](GameObject& r) { JumpModule(r, 5); },
         [] {
             for (int i = 0; i < 3; ++i)
                 Jumper().AddJump();
         },
         [] {
             EXPECT_EQ(Jumper().JumpedCount(), 3);
             EXPECT_FALSE(Jumper().IsAchieved());
         },
         [] { EXPECT_EQ(Jumper().JumpedCount(), 0); }},
        {"current level", "CurrentLevelKey", Kind::Int, LevelsModule,
         [] { Levels().WinCurrentLevel(1); }, [] { EXPECT_EQ(Levels().CurrentLevelIndex(), 2); },
         [] { EXPECT_EQ(Levels().CurrentLevelIndex(), 1); }},
        {"continues level", "CurrentContinuesLevelKey", Kind::Int, LevelsModule,
         [] {
             for (int i = 0; i < 3; ++i)
                 Levels().WinCurrentLevel(1);
         },
         [] {
             // Three wins take the current level from 1 to 2, 3 and back to 1, while the continues
             // level does not wrap and counts from 1 to 4.
             EXPECT_EQ(Levels().CurrentContinuesLevelIndex(), 4);
             EXPECT_EQ(Levels().CurrentLevelIndex(), 1);
         },
         [] { EXPECT_EQ(Levels().CurrentContinuesLevelIndex(), 1); }},
        {"level stars", "StarsLevel 1", Kind::Pref, LevelsModule,
         [] { Levels().WinCurrentLevel(2); },
         [] {
             // The argument of WinCurrentLevel is the number of stars. Level 1 is entry 0 of the
             // list, although its key says "StarsLevel 1".
             const auto& first = *(*Levels().GetAllLevels())[0];
             EXPECT_EQ(first.LevelStars(), 2);
             EXPECT_TRUE(first.LevelPlayed());
         },
         [] { EXPECT_EQ((*Levels().GetAllLevels())[0]->LevelStars(), 0); }},
        {"object level", "CurrentLevelKeyCrate", Kind::Pref,
         [](GameObject& r) { Child<Tessel::Gameplay::GameObjectLevel>(r, "Crate"); },
         [] { Crate().AddXp(25); },  // threshold 21 at level 1
         [] { EXPECT_EQ(Crate().CurrentLevel(), 2); },
         [] { EXPECT_EQ(Crate().CurrentLevel(), 1); }},
        {"object experience", "CurrentXpKeyCrate", Kind::Pref,
         [](GameObject& r) { Child<Tessel::Gameplay::GameObjectLevel>(r, "Crate"); },
         [] { Crate().AddXp(25); }, [] { EXPECT_EQ(Crate().CurrentXp(), 4); },
         [] { EXPECT_EQ(Crate().CurrentXp(), 0); }},
    };
}

class PersistenceRoundTripTest : public ::testing::Test {
protected:
    // One run of the app: a new engine on the database file, the framework root with the
    // row's module beneath it booted, then `body`.
    void Run(const Row& row, const std::function<void()>& body) {
        // Local to the call, so that leaving Run destroys the engine and closes its store. The
        // next run can then get the value only from the file.
        Platform::Engine engine(ModulesTest::QuietEngine());
        // The store, the settings and the row's module all have to be there before AddRoot below,
        // because going live is what boots the framework and makes the modules load.
        engine.SetStore(std::make_unique<Platform::Store>(file));
        ModulesTest::AddAsset<Tessel::Core::TesselSettings>("Settings");
        auto root = GameObject::Create("Tessel");
        root->AddComponent<Tessel::Core::TesselManager>().debugMode = false;
        row.build(*root);
        Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(root));
        // A failed ASSERT returns from Run only: body is skipped, and the calling loop goes on.
        ASSERT_NE(Tessel::Core::TesselManager::Instance(), nullptr);
        body();
    }

    ModulesTest::TempDir dir;
    // Must stay below dir, since members are initialised in order of declaration and this one
    // calls dir.File.
    std::filesystem::path file = dir.File("save.db");
};

TEST_F(PersistenceRoundTripTest, EveryKeyKindSurvivesARestart) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        // Rows overlap in what they store, as the two shop rows both buy Red, so each one starts
        // without a file.
        std::filesystem::remove(file);
        Run(row, [&] {
            row.change();
            Tessel::Core::TesselManager::Instance()->Save();
        });
        Run(row, [&] {
            row.checkChanged();
            // The value sits under the catalogue's key text, in the store of its kind.
            auto& store = Platform::Engine::Store();
            // Both stores are asked, so a key that lands in the wrong one, or in both, fails.
            const bool pref = row.kind == Kind::Pref;
            EXPECT_EQ(store.HasPrefKey(row.key), pref) << row.key;
            EXPECT_EQ(store.HasKey(row.key), !pref) << row.key;
        });
    }
}

// Writes a value that the key's owner cannot use: another type in the key-value store, a
// text where the preferences expect an integer (a hand-edited file).
void WriteWrongType(const std::filesystem::path& file, const Row& row) {
    if (row.kind != Kind::Pref) {
        Platform::Store store(file);
        // A Float key gets an integer and a Bool or Int key gets a float, so the stored type
        // differs from the one its owner loads.
        if (row.kind == Kind::Float)
            store.SaveInt(row.key, 0);
        else
            store.SaveFloat(row.key, 2.5f);
        return;
    }
    { Platform::Store create(file); }
    // The Store opened and closed just above creates the file and its prefs table, which the
    // INSERT needs. SQLite is then used directly to put text where an integer belongs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // The key is pasted into the SQL text as it is, so a row's key must not contain a single
    // quote.
    const std::string sql =
        "INSERT OR REPLACE INTO prefs(key, value) VALUES('" + row.key + "', 'lots');";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(PersistenceRoundTripTest, AValueOfTheWrongTypeLoadsTheDefaultWithAWarning) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(file);
        WriteWrongType(file, row);
        // Created before Run because the warning is logged while the modules load, and anew for
        // each row so that an earlier row's warning cannot count.
        Platform::LogCapture log;
        Run(row, [&] { row.checkDefault(); });
        bool warned = false;
        for (const auto& line : log.Lines()) {
            // The quotes make the match exact: without them "CurrentLevelKey" would also be found
            // in a warning about "CurrentLevelKeyCrate".
            warned |= line.level == Platform::LogLevel::Warning &&
                      line.text.find('"' + row.key + '"') != std::string::npos;
        }
        EXPECT_TRUE(warned) << row.key;
    }
}

}  // namespace
