#pragma once
// Always-on checks for engine invariants whose breach would corrupt the object tree or
// a save (an object under its own descendant, a destroyed component still in a pass).
// Unlike assert they stay in every build: the condition and the place are logged as an
// error, then the process aborts, because carrying on would damage data.
//
// Bad content and misuse by game code are not invariants: those are reported and
// refused (Log::Warning / Log::Error) and the game goes on.

#include <fmt/format.h>

#include <string_view>

namespace Platform::Detail {

[[noreturn]] void CheckFailed(std::string_view condition, std::string_view message,
                              const char* file, int line, const char* function);

}  // namespace Platform::Detail

// PLATFORM_CHECK(cond, "format", args...): when cond is false, logs
// "check failed: cond (message) at file:line in function" and aborts.
#define PLATFORM_CHECK(cond, ...)                                                                  \
    do {                                                                                           \
        if (!(cond)) [[unlikely]] {                                                                \
            ::Platform::Detail::CheckFailed(#cond, ::fmt::format(__VA_ARGS__), __FILE__, __LINE__, \
                                            __func__);                                             \
        }                                                                                          \
    } while (false)
