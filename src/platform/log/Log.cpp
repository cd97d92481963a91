/*
 * Fans each log line out to stderr and to every LogCapture alive at that moment. A capture adds
 * its own address to a shared list when constructed and takes it out when destroyed, and Write
 * walks that list. The list and the echo flag belong to the whole process and have no lock.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace Platform {

namespace {
// Built on first use, so a capture made during static initialisation already finds the list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
bool gEcho = true;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (gEcho) {
        // A string_view need not end in a zero byte, so its length goes along as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    for (LogCapture* c : Captures())
        c->_lines.push_back({level, std::string(text)});
}

void Log::SetEchoToStderr(bool echo) {
    gEcho = echo;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    // Removal is by address, so captures may end in any order.
    std::erase(Captures(), this);
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}
bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

}  // namespace Platform
