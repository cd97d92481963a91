/*
 * Turns an argument list into AppOptions by way of one table, kOptions, which serves the look-up
 * of a name, the check and storing of its value, and the option list in the help text.
 * ParseCommandLine stops at the first fault and returns its text; options stored before that stay
 * in the result, so they count only when Ok() holds. ResolvePaths later settles the two
 * directories from the options and a PathEnvironment, whose look-ups are function objects.
 * ProcessEnvironment builds the one for the running process.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <system_error>

#include "platform/app/InputScript.h"
#include "platform/store/DataDir.h"

namespace Corvane::App {

namespace {

// A handler stores the value in the options, or returns what is wrong with it.
using Handler = std::string (*)(std::string_view value, AppOptions& o);

// One option of corvane's command line: how it is written, what --help says of it, and
// what it sets in the options.
struct CommandLineOption {
    // Written with its leading dashes, since FindOption compares it with the argument as typed.
    std::string_view name;
    std::string_view valueName;  // empty: a flag without a value
    // A newline in the text breaks the help line; Usage adds the indent of the next one.
    std::string_view help;
    Handler handler;
};

// Accepts the text only when all of it is a number that fits T. "10x" stops before the x and is
// refused, as is a value out of range; from_chars takes no minus sign for an unsigned T, so "-1"
// fails for the seed but parses for a frame count.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    T v{};
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Follows the same whole-text rule as ParseInteger. from_chars also reads "inf" and "nan", which
// the range checks of a caller could let through (a comparison with nan is false), so anything not
// finite is refused here.
std::optional<double> ParseNumber(std::string_view text) {
    double v = 0.0;
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Follows the handler convention: an empty string means that nothing is wrong. The path handlers
// store first and check afterwards, which is harmless because the error ends the parse.
std::string NeedPath(std::string_view value) {
    return value.empty() ? "needs a non-empty path" : "";
}

// The order here is the order in the help text. A handler's message is put after "option
// '--frames' ", so it must read on from there, as in "expects a whole number of frames". The
// --help row exists for the list: ParseCommandLine answers a plain --help before it consults the
// table.
const CommandLineOption kOptions[] = {
    {"--headless", "",
     "run without a window at a fixed frame time; no audio device (sounds keep\n"
     "time in silence) and input comes only from --input",
     [](std::string_view, AppOptions& o) {
         o.headless = true;
         return std::string();
     }},
    {"--gles", "",
     "draw through an OpenGL ES 3.0 context, the phone's graphics API, instead of\n"
     "OpenGL 3.3 core (windowed runs)",
     [](std::string_view, AppOptions& o) {
         o.gles = true;
         return std::string();
     }},
    {"--frames", "N", "stop after N frames (0 or more), then quit as the game would",
     [](std::string_view v, AppOptions& o) {
         auto n = ParseInteger<long>(v);
         // Zero passes, so a run may be asked to stop before doing any frame. "-1" parses as a
         // long and is caught by the sign test.
         if (!n || *n < 0)
             return fmt::format("expects a whole number of frames, 0 or more, got '{}'", v);
         o.frames = *n;
         return std::string();
     }},
    {"--dt", "SECONDS",
     "fixed frame time, above 0 and at most 1 (headless default 1/60); a\n"
     "windowed run given it uses it instead of the measured frame time",
     [](std::string_view v, AppOptions& o) {
         auto t = ParseNumber(v);
         // The test for a missing number must come first, since the others read through the
         // optional. Zero is excluded and 1 is included.
         if (!t || *t <= 0.0 || *t > 1.0)
             return fmt::format("expects a number of seconds above 0 and at most 1, got '{}'", v);
         o.frameTime = *t;
         return std::string();
     }},
    {"--scene", "NAME", "start from the scene NAME of the manifest instead of its first scene",
     [](std::string_view v, AppOptions& o) {
         if (v.empty())
             return std::string("needs a scene name");
         o.scene = std::string(v);
         return std::string();
     }},
    {"--data-dir", "DIR",
     "keep saved data in the folder DIR, made when missing (default:\n"
     "$CORVANE_DATA_DIR, else $XDG_DATA_HOME/corvane, else ~/.local/share/corvane)",
     [](std::string_view v, AppOptions& o) {
         o.dataDir = std::filesystem::path(v);
         return NeedPath(v);
     }},
    {"--content", "DIR",
     "read scenes, templates, data assets and sounds from DIR (default: the\n"
     "content/ folder of the source tree the game was built from, else\n"
     "content/ beside the executable)",
     [](std::string_view v, AppOptions& o) {
         o.contentDir = std::filesystem::path(v);
         return NeedPath(v);
     }},
    {"--input", "FILE", "play the timed input events of FILE (lines below)",
     [](std::string_view v, AppOptions& o) {
         o.inputScript = std::filesystem::path(v);
         return NeedPath(v);
     }},
    {"--dump", "FILE",
     "at the end of the run, after the quit save, write the loaded objects\n"
     "and the saved data to FILE as JSON",
     [](std::string_view v, AppOptions& o) {
         o.dumpFile = std::filesystem::path(v);
         return NeedPath(v);
     }},
    {"--seed", "N",
     "seed of the game's random numbers, 1 to 4294967295 (default: 1 when\n"
     "headless, so the same input gives the same run; random when windowed)",
     [](std::string_view v, AppOptions& o) {
         auto n = ParseInteger<uint32_t>(v);
         // The unsigned 32-bit parse has already refused signs and values above 4294967295, which
         // leaves zero to be ruled out.
         if (!n || *n == 0)
             return fmt::format("expects a whole number from 1 to 4294967295, got '{}'", v);
         o.seed = *n;
         return std::string();
     }},
    {"--level", "N",
     "start the run at level N (1 or more, at most the number of level\n"
     "templates), as if the player had reached it; saved like any progress",
     [](std::string_view v, AppOptions& o) {
         auto n = ParseInteger<int>(v);
         // Only the lower bound is known at this point. The upper one depends on the content,
         // which parsing does not read.
         if (!n || *n < 1)
             return fmt::format("expects a level number, 1 or more, got '{}'", v);
         o.level = *n;
         return std::string();
     }},
    {"--autoplay", "",
     "let the autoplayer play the level scene: each frame it reads the world and\n"
     "sets only the joystick and the aim button, as a player would; the run ends\n"
     "once the level is won or lost (exit 0 won, 1 not won); needs a level scene",
     [](std::string_view, AppOptions& o) {
         o.autoplay = true;
         return std::string();
     }},
    {"--check-levels", "",
     "play every level (only level N with --level) with the autoplayer, headless,\n"
     "at 1/60 s and at 1/20 s frame time, in a throwaway data folder; print a\n"
     "table and the faults of each level; exit 1 if any level is not won",
     [](std::string_view, AppOptions& o) {
         o.checkLevels = true;
         return std::string();
     }},
    {"--help", "", "print this help and exit",
     [](std::string_view, AppOptions&) { return std::string(); }},
};

// Matches the exact, case-sensitive name, without abbreviations. The pointer leads into the
// constant table and so stays valid; null means that there is no such option.
const CommandLineOption* FindOption(std::string_view name) {
    for (const auto& option : kOptions) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string_view>& args) {
    ParseResult result;
    // --help anywhere wins, so "corvane --frames x --help" still explains itself.
    for (std::string_view a : args) {
        // A separate pass is needed because the main loop would stop at a bad option standing
        // before --help. A -h placed as the value of another option counts as well.
        if (a == "--help" || a == "-h") {
            result.help = true;
            return result;
        }
    }

    // Holds the names as the table spells them, so "--frames 1" and "--frames=2" collide.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        // An empty optional means that no '=' was written, whereas "--scene=" gives a present but
        // empty value that goes on to the handler and is refused there.
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Splits at the first '=' only, so "--scene=a=b" asks for the scene "a=b".
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        // Words without two leading dashes are not looked up. They end in one of the two messages
        // below: "-x" is an unknown option and "level1" an unexpected argument.
        const CommandLineOption* option = arg.starts_with("--") ? FindOption(name) : nullptr;
        if (!option) {
            result.error = arg.starts_with("-") ? fmt::format("unknown option '{}'", name)
                                                : fmt::format("unexpected argument '{}'", arg);
            return result;
        }
        if (!seen.insert(option->name).second) {
            result.error = fmt::format("option '{}' is given more than once", option->name);
            return result;
        }
        // Stays empty for a flag. A following argument with a single dash is still taken as a
        // value, so "--frames -1" gets the handler's message about the range. A value that itself
        // starts with two dashes can be given only after '='.
        std::string_view value;
        if (option->valueName.empty()) {
            if (inlineValue) {
                result.error = fmt::format("option '{}' takes no value", option->name);
                return result;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // A value that looks like an option is an option whose value was left out.
            value = args[++i];
        } else {
            result.error =
                fmt::format("option '{}' needs a value ({})", option->name, option->valueName);
            return result;
        }
        // Runs for flags too, with the empty value. The handler has then already written to
        // result.options, whether or not it reports a problem.
        if (std::string problem = option->handler(value, result.options); !problem.empty()) {
            result.error = fmt::format("option '{}' {}", option->name, problem);
            return result;
        }
    }
    return result;
}

std::string Usage() {
    std::string text =
        "Usage: corvane [options]\n"
        "\n"
        "Corvane, a stealth-action game. Without options it opens a 720x1280 window.\n"
        "\n"
        "Options:\n";
    for (const auto& option : kOptions) {
        std::string head = std::string(option.name);
        if (!option.valueName.empty())
            head += " " + std::string(option.valueName);
        // Continuation lines are indented by 22 columns: two leading spaces, 19 for the padded
        // option and one space before the text. Changing the width in the format string means
        // changing that number with it.
        std::string help(option.help);
        std::string indented;
        for (char c : help) {
            indented += c;
            if (c == '\n')
                indented += std::string(22, ' ');
        }
        text += fmt::format("  {:<19} {}\n", head, indented);
    }
    text +=
        "\n"
        "Input script: one event a line, FRAME EVENT ARGS, frames counted from 0;\n"
        "'#' starts a comment; frames must not decrease. Events:\n";
    // The event lines come from the input script's own table, so the help lists what that table
    // holds.
    for (const auto& kind : Platform::InputScript::Kinds())
        text += fmt::format("  {}\n", kind.usage);
    text +=
        "Keys are named like LeftShift, S, 1, Space, Escape; pointer X Y are pixels\n"
        "from the bottom-left. Events of frame F arrive before frame F runs; \"F quit\"\n"
        "ends the run before frame F.\n";
    text +=
        "\n"
        "Exit status: 0 when the run completed; 1 when the platform failed (no window,\n"
        "no GL context, a dump that cannot be written); 2 for bad arguments, a bad\n"
        "input script, content errors or a first scene that is missing or refused.\n";
    return text;
}

// Each directory is settled on its own, the first source that applies winning. Nothing is created
// here, and a directory named by an option is taken as it stands, without a look at the disk.
ResolvedPaths ResolvePaths(const AppOptions& options, const PathEnvironment& env) {
    ResolvedPaths paths;
    if (options.dataDir) {
        paths.dataDir = *options.dataDir;
    } else if (auto v = env.getenv("CORVANE_DATA_DIR"); v && !v->empty()) {
        paths.dataDir = *v;
    } else {
        // Called only when neither the option nor the variable gave a folder.
        paths.dataDir = env.defaultDataDir();
    }

    if (options.contentDir) {
        // The built-in path is fixed when the program is built, so it may not exist where the
        // program runs; the check lets such a copy fall through to the folder beside the
        // executable.
        paths.contentDir = *options.contentDir;
    } else if (!env.builtInContentDir.empty() && env.isDirectory(env.builtInContentDir)) {
        paths.contentDir = env.builtInContentDir;
    } else {
        paths.contentDir = env.executableDir / "content";
    }
    return paths;
}

PathEnvironment ProcessEnvironment() {
    PathEnvironment env;
    env.getenv = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        // Copies the text, so the result does not depend on the environment's own storage, and
        // keeps null apart from an empty value, as a std::string must not be built from null.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
#ifdef CORVANE_CONTENT_DIR
    // Without the macro the path stays empty, which ResolvePaths takes as no built-in directory.
    env.builtInContentDir = CORVANE_CONTENT_DIR;
#endif
    std::error_code ec;
    // On Linux this link names the running binary wherever it was started from. If it cannot be
    // read, the working directory stands in for the executable's folder; the error code overloads
    // report failure without throwing.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    env.executableDir = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    env.defaultDataDir = [] { return Platform::DefaultDataDir(); };
    env.isDirectory = [](const std::filesystem::path& p) {
        std::error_code e;
        // With the error code a missing or unreadable path answers false, where the other overload
        // would throw.
        return std::filesystem::is_directory(p, e);
    };
    return env;
}

}  // namespace Corvane::App
