/*
 * Checks how the data folder is chosen from XDG_DATA_HOME and HOME. Each table row sets or unsets
 * both variables through a scope guard, compares the folder and the store file inside it, and puts
 * the environment back before the next row.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // The old value is copied before the variable changes, because the pointer getenv returns
        // may not stay valid after that. A variable that was unset leaves _old as nullopt, which
        // the destructor tells apart from an empty string.
        if (const char* old = std::getenv(name))
            _old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataDirTest, FollowsXdgThenHomeThenTheCurrentDirectory) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path want;
    };
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/corvane"},
        {"", "/home/u", "/home/u/.local/share/corvane"},
        {"relative/data", "/home/u", "/home/u/.local/share/corvane"},
        {std::nullopt, "/home/u", "/home/u/.local/share/corvane"},
        {std::nullopt, std::nullopt, fs::current_path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.string());
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.want);
        EXPECT_EQ(DefaultStoreFile(), c.want / "corvane.db");
    }
}

}  // namespace
}  // namespace Platform
