#include "platform/app/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"

extern char** environ;

namespace Platform {

bool IsWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme)
        return false;
    // Control characters and spaces never belong in an address handed to another program.
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c < 0x21 || c == 0x7f; });
}

namespace {
bool SpawnOpener(const std::string& url) {
    // posix_spawnp runs the opener with the address as its single argument: no shell
    // ever parses it. The opener's own child is reaped by a double fork.
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        pid_t grandchild = 0;
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
        int rc = posix_spawnp(&grandchild, "xdg-open", nullptr, nullptr, argv, environ);
        _exit(rc == 0 ? 0 : 127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

bool AppServices::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refusing to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    if (urlOpener)
        return urlOpener(url);
    if (!SpawnOpener(url)) {
        Log::Warning("Could not start xdg-open to open \"{}\"", url);
        return false;
    }
    return true;
}

}  // namespace Platform
