#pragma once
// The framework root's two debug switches, kept here rather than on the root so that
// the modules beneath it can read them without depending on the root. Callers above the
// modules read them through TesselManager::DebugMode() and DebugControl().

namespace Tessel::Core {

class DebugFlags {
public:
    // Gates most information log lines.
    static bool DebugMode();
    // Gates the debug keyboard shortcuts.
    static bool DebugControl();

    // Written only by the framework root: at its set-up, and cleared (both false) when
    // the root that set them is destroyed.
    static void Set(bool debugMode, bool debugControl);
};

}  // namespace Tessel::Core
