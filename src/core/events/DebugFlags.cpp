/*
 * Holds both debug switches in one function-local static, so they read false from first use until
 * Set replaces the pair together.
 */
#include "core/events/DebugFlags.h"

namespace Tessel::Core {

namespace {

struct Flags {
    bool debugMode = false;
    bool debugControl = false;
};

Flags& Current() {
    static Flags flags;
    return flags;
}

}  // namespace

bool DebugFlags::DebugMode() {
    return Current().debugMode;
}

bool DebugFlags::DebugControl() {
    return Current().debugControl;
}

void DebugFlags::Set(bool debugMode, bool debugControl) {
    Current() = Flags{debugMode, debugControl};
}

}  // namespace Tessel::Core
