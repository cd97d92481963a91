// The corvane command line: the input is the argument list, one argument per NUL-ended
// piece (what a shell or a launcher can hand the program, bytes of any kind).

#include <cmath>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

using namespace Corvane::App;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::Bytes(data, size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos)
            end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    const ParseResult result = ParseCommandLine(args);
    if (result.help || !result.Ok())
        return 0;

    // What the rest of the program relies on once the parse said yes.
    const AppOptions& o = result.options;
    FUZZ_REQUIRE(!o.frames || *o.frames >= 0);
    FUZZ_REQUIRE(!o.frameTime ||
                 (std::isfinite(*o.frameTime) && *o.frameTime > 0.0 && *o.frameTime <= 1.0));
    FUZZ_REQUIRE(!o.seed || *o.seed >= 1);
    FUZZ_REQUIRE(!o.scene || !o.scene->empty());
    for (const auto* path : {&o.dataDir, &o.contentDir, &o.inputScript, &o.dumpFile})
        FUZZ_REQUIRE(!*path || !(*path)->empty());

    // The defaults it leaves open, from an environment that touches no real file.
    PathEnvironment env;
    env.getenv = [](const char*) -> std::optional<std::string> { return "/fuzz/data"; };
    env.builtInContentDir = "/fuzz/content";
    env.executableDir = "/fuzz/bin";
    env.defaultDataDir = [] { return std::filesystem::path("/fuzz/default"); };
    env.isDirectory = [](const std::filesystem::path&) { return true; };
    const ResolvedPaths paths = ResolvePaths(o, env);
    FUZZ_REQUIRE(!paths.dataDir.empty() && !paths.contentDir.empty());
    return 0;
}
