/*
 * Works out paths from the environment or the working directory; nothing here creates a folder or
 * checks that one exists.
 */
#include "platform/store/DataDir.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace Platform {

namespace {
std::string_view Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one look the same to the caller.
    return v ? std::string_view(v) : std::string_view();
}
}  // namespace

std::filesystem::path DefaultDataDir() {
    std::filesystem::path xdg(Env("XDG_DATA_HOME"));
    if (!xdg.empty() && xdg.is_absolute())
        return xdg / "corvane";
    std::string_view home = Env("HOME");
    if (!home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "corvane";
    // With an error_code, a deleted working directory gives "." instead of throwing.
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : cwd;
}

std::filesystem::path DefaultStoreFile() {
    return DefaultDataDir() / "corvane.db";
}

}  // namespace Platform
