#pragma once
// The command line of the corvane executable: what each option means, how it is
// parsed, and how the defaults it leaves open (data and content directories) are
// found. Parsing is pure (no file system, no environment) so every rule is testable;
// ResolvePaths is where the environment and the executable's location come in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::App {

struct AppOptions {
    bool headless = false;
    bool gles = false;                 // an OpenGL ES 3.0 context instead of OpenGL 3.3 core
    std::optional<long> frames;        // stop after this many frames
    std::optional<double> frameTime;   // --dt: fixed frame time in seconds
    std::optional<std::string> scene;  // first scene, else build index 0
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> inputScript;
    std::optional<std::filesystem::path> dumpFile;
    std::optional<uint32_t> seed;
    std::optional<int> level;  // --level: start at this level, saved as progress
    bool autoplay = false;     // the autoplayer plays the run
    bool checkLevels = false;  // autoplay every level, print the table
};

struct ParseResult {
    AppOptions options;
    bool help = false;  // --help: print Usage() and exit 0
    std::string error;  // non-empty: print it and exit 2
    bool Ok() const { return error.empty(); }
};

// `args` excludes the program name. Options take their value as the next argument or
// after '=' (--frames 10, --frames=10). An option given twice is an error, so a script
// that builds a command line cannot silently override itself.
ParseResult ParseCommandLine(const std::vector<std::string_view>& args);

// The text --help prints.
std::string Usage();

// Frame time of headless runs when --dt is not given.
inline constexpr double kDefaultHeadlessFrameTime = 1.0 / 60.0;
// Headless runs are reproducible: without --seed they use this seed.
inline constexpr uint32_t kDefaultHeadlessSeed = 1;

struct ResolvedPaths {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
};

struct PathEnvironment {
    std::function<std::optional<std::string>(const char*)> getenv;  // environment look-up
    std::filesystem::path builtInContentDir;  // the source tree's content/, empty if none
    std::filesystem::path executableDir;      // where the running binary lives
    std::function<std::filesystem::path()> defaultDataDir;
    std::function<bool(const std::filesystem::path&)> isDirectory;
};

// Data directory: --data-dir, else $CORVANE_DATA_DIR (when not empty), else the
// platform default. Content directory: --content, else the content directory of the
// tree the binary was built from when it still exists, else content/ beside the
// executable.
ResolvedPaths ResolvePaths(const AppOptions& options, const PathEnvironment& env);

// The environment of this process.
PathEnvironment ProcessEnvironment();

}  // namespace Corvane::App
