/*
 * Tracks the current JSON path, stamps it on reported errors, and runs queued look-ups later under
 * the path they were queued at.
 */
#include "platform/data/ReadContext.h"

namespace Platform {

std::string ReadContext::Path() const {
    if (_path.empty())
        return "/";
    std::string p;
    for (auto& seg : _path)
        p += "/" + seg;
    return p;
}

void ReadContext::Error(std::string message) {
    ++_errorCount;
    _errors.push_back({_file, Path(), 0, std::move(message)});
}

void ReadContext::Defer(std::function<void(ReadContext&)> fixup) {
    _deferred.push_back({_path, std::move(fixup)});
}

void ReadContext::RunDeferred() {
    // Moved out first, so a look-up that defers another adds to a new queue and not to the list
    // being walked.
    auto pending = std::move(_deferred);
    _deferred.clear();
    auto saved = _path;
    for (auto& p : pending) {
        _path = p.path;
        p.fn(*this);
    }
    _path = saved;
}

}  // namespace Platform
