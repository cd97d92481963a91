/*
 * Exercises stored settings of bool, float and int type and the manager that sets up and saves a
 * list of them. Setup loads the stored value or falls back to the default; SetValue clamps
 * numbers, notifies listeners and marks the value changed; Save writes a changed value and clears
 * the mark. The store key is built from the type and the itemID, so the same id can serve
 * different types.
 */
#include "modules/savevalues/SaveValues.h"

#include <vector>

#include "modules/ModulesTestSupport.h"
#include "modules/savevalues/SaveValueManager.h"

using namespace Tessel::Modules::SaveValueSystem;

namespace {

class SaveValuesTest : public ModulesTest::EngineTest {
protected:
    Platform::Store& Store() { return Platform::Engine::Store(); }
};

TEST_F(SaveValuesTest, FirstStartHoldsDefaultsClampedAndTheFirstSaveWritesNothing) {
    SaveValueBool b;
    b.itemID = "Sfx";
    b.initValue = false;
    SaveValueFloat f;
    f.itemID = "Volume";
    f.initValue = 3.0f;  // above maxValue 1
    SaveValueInt i;
    i.itemID = "Quality";
    i.startValue = -2;  // below min 0

    std::vector<int> announcedInts;
    // Added before Setup so that the starting value is heard too; the listener gets 0, the clamped
    // form of -2.
    i.OnValueChanged.Add([&](int v) { announcedInts.push_back(v); });

    SaveValueManager manager;
    // The list holds plain pointers, so the values are declared before the manager and outlive it.
    manager.saveValues = {&b, &f, &i};
    manager.Setup(nullptr);

    EXPECT_FALSE(b.CurrentValue());
    EXPECT_FLOAT_EQ(f.CurrentValue(), 1.0f);
    EXPECT_EQ(i.CurrentValue(), 0);
    EXPECT_EQ(announcedInts, std::vector<int>{0});
    // Clamping a default does not count as a change, which is why the save below leaves the three
    // keys absent.
    for (BaseSaveValue* v : manager.saveValues)
        EXPECT_FALSE(v->HasChanged()) << v->GetStoreKey();

    manager.Save();
    EXPECT_FALSE(Store().HasKey("SaveItemKeyBoolSfx"));
    EXPECT_FALSE(Store().HasKey("SaveItemKeyFloatVolume"));
    EXPECT_FALSE(Store().HasKey("SaveItemKeyIntQuality"));
}

TEST_F(SaveValuesTest, StoredIntAboveTheBoundLoadsClampedAndSetValueClampsAndAnnounces) {
    // No itemID is set on the value below, so its key ends in the default, ID.
    Store().SaveInt("SaveItemKeyIntID", 14);
    SaveValueInt v;  // min 0, max 10, start 5
    std::vector<int> announced;
    v.OnValueChanged.Add([&](int x) { announced.push_back(x); });

    v.Setup();
    EXPECT_EQ(v.CurrentValue(), 10);
    EXPECT_EQ(Store().LoadInt("SaveItemKeyIntID", 0), 14) << "loading does not rewrite the store";

    v.SetValue(-3);
    EXPECT_EQ(v.CurrentValue(), 0);
    // The 10 comes from Setup, where 14 was cut to the maximum, and the 0 from SetValue(-3).
    // Listeners receive the clamped value, not the one asked for.
    EXPECT_EQ(announced, (std::vector<int>{10, 0}));
    v.Save();
    EXPECT_EQ(Store().LoadInt("SaveItemKeyIntID", 99), 0);
    EXPECT_FALSE(v.HasChanged());
}

TEST_F(SaveValuesTest, SettingTheValueAlreadyHeldStillNotifiesAndIsWrittenAgain) {
    SaveValueFloat v;
    v.itemID = "Music";
    v.Setup();  // 1.0
    int calls = 0;
    // Added after Setup, so the count covers SetValue alone.
    v.OnValueChanged.Add([&](float) { ++calls; });

    v.SetValue(1.0f);
    EXPECT_EQ(calls, 1);
    // The call itself sets the mark; the new value is not compared with the old one.
    EXPECT_TRUE(v.HasChanged());
    v.Save();
    EXPECT_TRUE(Store().HasKey("SaveItemKeyFloatMusic"));
    EXPECT_FALSE(v.HasChanged());

    // A second save with nothing changed writes nothing: a value edited behind the module's
    // back survives it.
    Store().SaveFloat("SaveItemKeyFloatMusic", 0.25f);
    v.Save();
    EXPECT_FLOAT_EQ(Store().LoadFloat("SaveItemKeyFloatMusic", 0.0f), 0.25f);
}

TEST_F(SaveValuesTest, ToggleTwiceKeepsTheValueButMarksItChanged) {
    SaveValueBool v;
    v.Setup();
    std::vector<bool> announced;
    v.OnValueChanged.Add([&](bool x) { announced.push_back(x); });
    v.Toggle();
    v.Toggle();
    EXPECT_TRUE(v.CurrentValue());
    EXPECT_TRUE(v.HasChanged());
    // The value starts as true, so the two toggles announce false and then true. Returning to the
    // start does not take the change mark back.
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
}

TEST_F(SaveValuesTest, ValuesOfDifferentTypesWithOneIdAreStoredApart) {
    SaveValueBool b;
    SaveValueFloat f;
    SaveValueInt i;
    for (BaseSaveValue* v : std::vector<BaseSaveValue*>{&b, &f, &i})
        v->itemID = "Shared";
    b.Setup();
    f.Setup();
    i.Setup();
    b.SetValue(false);
    f.SetValue(0.5f);
    i.SetValue(7);
    b.Save();
    f.Save();
    i.Save();

    EXPECT_FALSE(Store().LoadBool("SaveItemKeyBoolShared", true));
    EXPECT_FLOAT_EQ(Store().LoadFloat("SaveItemKeyFloatShared", 0.0f), 0.5f);
    EXPECT_EQ(Store().LoadInt("SaveItemKeyIntShared", 0), 7);
    // With a shared key, a value would meet data of another type there, which is reported as a
    // warning; none is expected.
    EXPECT_EQ(Warnings(), 0);
}

// The lower bound may lie above the upper one; the cases below include such pairs.
struct ClampCase {
    int lower, upper, value, expected;
};

TEST_F(SaveValuesTest, ClampingTestsTheLowerBoundFirst) {
    const ClampCase cases[] = {
        {0, 10, -1, 0},
        {0, 10, 11, 10},
        {0, 10, 4, 4},
        // Bounds the wrong way round: below the lower bound gives the lower bound, anything
        // at or above it gives the upper one.
        {5, 2, 3, 5},
        {5, 2, 5, 2},
        {5, 2, 9, 2},
    };
    for (const auto& c : cases) {
        SaveValueInt v;
        v.min = c.lower;
        v.max = c.upper;
        // Called without Setup: clamping needs the bounds and no loaded value.
        v.SetValue(c.value);
        EXPECT_EQ(v.CurrentValue(), c.expected)
            << "bounds " << c.lower << ".." << c.upper << ", value " << c.value;
        // The helper has to give the same results for floats; these small whole numbers convert
        // exactly.
        EXPECT_EQ(ClampLowerFirst<float>(c.value, c.lower, c.upper), c.expected);
    }
}

TEST_F(SaveValuesTest, ValueOfTheWrongTypeUnderTheKeyLoadsTheDefaultWithAWarning) {
    Store().SaveFloat("SaveItemKeyIntLives", 3.5f);
    // An int 0 must not be taken for a stored false: the bool keeps its default, true, and this
    // key brings the second of the two warnings.
    Store().SaveInt("SaveItemKeyBoolAmbient", 0);
    SaveValueInt lives;
    lives.itemID = "Lives";
    lives.startValue = 3;
    SaveValueBool ambient;
    ambient.itemID = "Ambient";

    lives.Setup();
    ambient.Setup();

    EXPECT_EQ(lives.CurrentValue(), 3);
    EXPECT_TRUE(ambient.CurrentValue());
    EXPECT_EQ(Warnings(), 2);
    EXPECT_TRUE(log.Contains("SaveItemKeyIntLives", Platform::LogLevel::Warning));
}

TEST_F(SaveValuesTest, ManagerSetsUpAndSavesInListOrderAndIgnoresEmptySlots) {
    SaveValueInt a, b;
    a.itemID = "A";
    b.itemID = "B";
    std::vector<std::string> order;
    a.OnValueChanged.Add([&](int) { order.push_back("A"); });
    b.OnValueChanged.Add([&](int) { order.push_back("B"); });

    SaveValueManager manager;
    // The order differs from that of declaration and of the ids, so the expected B, A can come
    // from the list alone. The empty slot in the middle must not stop the walk.
    manager.saveValues = {&b, nullptr, &a};
    manager.Setup(nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));

    // Two values of one type and id share the stored value, so the one saved last wins.
    SaveValueInt early, late;
    early.itemID = late.itemID = "Shared";
    SaveValueManager sharing;
    sharing.saveValues = {&early, &late};
    sharing.Setup(nullptr);
    // Both values are marked changed, so the save writes 3 and then 7 under the one key.
    early.SetValue(3);
    late.SetValue(7);
    sharing.Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("SaveItemKeyIntShared", 0), 7);

    SaveValueManager empty;
    empty.Setup(nullptr);
    empty.Save();
    // Covers the whole test: an empty slot, a shared id and an empty list are accepted without a
    // warning.
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
