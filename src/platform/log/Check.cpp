#include "platform/log/Check.h"

#include <cstdio>
#include <cstdlib>

#include "platform/log/Log.h"

namespace Platform::Detail {

void CheckFailed(std::string_view condition, std::string_view message, const char* file, int line,
                 const char* function) {
    // Reaches stderr even when the log's echo is off: the process is about to stop.
    Log::SetEchoToStderr(true);
    Log::Error("check failed: {} ({}) at {}:{} in {}", condition, message, file, line, function);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Platform::Detail
