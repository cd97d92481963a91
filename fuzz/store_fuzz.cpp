// The bytes of a save file: written where the store expects its database, opened as the
// store, every entry read back by its own type, then a save pass and a second opening,
// as the next run of the game would do with whatever the first one left.

#include <cmath>

#include "FuzzSupport.h"
#include "platform/store/Store.h"

using namespace Platform;

namespace {

const Fuzz::ScratchDir& DataDir() {
    static const Fuzz::ScratchDir dir;
    return dir;
}

void ReadEverything(Store& store) {
    for (const Store::Entry& e : store.Entries()) {
        FUZZ_REQUIRE(e.store == "kv" || e.store == "prefs");
        if (e.store == "prefs") {
            store.GetPrefInt(e.key, 0);
            FUZZ_REQUIRE(store.HasPrefKey(e.key));
        } else if (e.type == "bool") {
            store.LoadBool(e.key, false);
        } else if (e.type == "int") {
            store.LoadInt(e.key, 0);
        } else {
            // Any other stored type is read as a float, which must fall back to the default.
            store.LoadFloat(e.key, 0.0f);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const Fuzz::ScratchDir& dir = DataDir();
    dir.Clear();
    const std::filesystem::path file = dir.Write("corvane.db", Fuzz::Bytes(data, size));
    {
        Store store(file);
        ReadEverything(store);
        {
            auto pass = store.BeginSavePass();
            store.SaveInt("FuzzInt", 7);
            store.SaveFloat("FuzzFloat", 0.5f);
            store.SaveBool("FuzzBool", true);
            store.SetPrefInt("FuzzPref", 3);
        }
        store.LoadInt("FuzzInt", 0);
        store.GetPrefInt("FuzzPref", 0);
    }
    Store again(file);
    ReadEverything(again);
    return 0;
}
