// Writes the seed corpus of store_fuzz into the folder given: saves made by the store
// itself (so they follow its schema whatever version it is at), and the files beside a
// save that it must tell apart from one (another program's database, a newer version).
//
//     make_store_seeds OUT_DIR

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using Platform::Store;

namespace {

// A store's file with everything in it: the store is closed, so its WAL is checkpointed
// and the one file holds the whole save.
template <typename Fill>
void Save(const fs::path& out, const std::string& name, Fill fill) {
    const fs::path work = out / (name + ".work");
    fs::remove_all(work);
    {
        Store store(work / "corvane.db");
        fill(store);
    }
    fs::copy_file(work / "corvane.db", out / name, fs::copy_options::overwrite_existing);
    fs::remove_all(work);
}

bool Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "make_store_seeds: %s: %s\n", file.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_store_seeds OUT_DIR\n");
        return 2;
    }
    Platform::Log::SetEchoToStderr(false);
    const fs::path out = argv[1];
    fs::create_directories(out);

    Save(out, "empty.db", [](Store&) {});
    Save(out, "progress.db", [](Store& s) {
        auto pass = s.BeginSavePass();
        s.SaveInt("CurrentLevelKey", 3);
        s.SaveInt("Wallet_Coins", std::numeric_limits<int32_t>::max());
        s.SaveInt("Lowest", std::numeric_limits<int32_t>::min());
        s.SaveBool("MusicOn", true);
        s.SaveFloat("Volume", 0.75f);
        s.SaveFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
        s.SaveFloat("Huge", std::numeric_limits<float>::infinity());
        s.SetPrefInt("Quality", 2);
        s.SetPrefInt("CurrentLevelKey", -1);
    });

    // The same save as a newer version of the game would leave it.
    Save(out, "newer-version.db", [](Store& s) { s.SaveInt("CurrentLevelKey", 5); });
    bool ok = Exec(out / "newer-version.db", "PRAGMA user_version = 2;");

    // Another program's database, with no table of ours.
    const fs::path foreign = out / "foreign.db";
    fs::remove(foreign);
    ok = Exec(foreign,
              "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT);"
              "INSERT INTO notes(text) VALUES('hello');") &&
         ok;

    // Our tables with values of the wrong storage class under the right type names.
    Save(out, "odd-values.db", [](Store& s) { s.SaveInt("Seed", 1); });
    ok = Exec(out / "odd-values.db",
              "INSERT INTO kv VALUES('Text', 'int', 'twelve');"
              "INSERT INTO kv VALUES('Blob', 'float', x'00ff');"
              "INSERT INTO kv VALUES('Wide', 'int', 9000000000);"
              "INSERT INTO kv VALUES('Nothing', 'bool', NULL);"
              "INSERT INTO kv VALUES('Strange', 'colour', 3);") &&
         ok;
    return ok ? 0 : 1;
}
