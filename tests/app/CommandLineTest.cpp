/*
 * Tests the parsing of arguments, the usage text and the choice of data and content directories.
 * The parsing tests pass argument lists and check the resulting options or a part of the error
 * message. The path tests go through FakeEnvironment, so their results do not depend on the
 * variables or directories of the machine. They change one fake and one options object step by
 * step, so the order of their statements matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/CommandLine.h"

namespace {

using Corvane::App::AppOptions;
using Corvane::App::ParseCommandLine;
using Corvane::App::ParseResult;

// Lets a test write its arguments as a braced list. The views copy no text, so the strings behind
// them must live through the call.
ParseResult Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(args);
}

TEST(CommandLine, NoArgumentsMeansAWindowedRunWithDefaults) {
    ParseResult r = Parse({});
    // An assertion rather than an expectation: after a failed parse the checks on the options
    // would mean nothing.
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_FALSE(r.help);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames || r.options.frameTime || r.options.scene || r.options.dataDir ||
                 r.options.contentDir || r.options.inputScript || r.options.dumpFile ||
                 r.options.seed);
}

TEST(CommandLine, EveryOptionIsRead) {
    // Covers both ways to give a value, as the next argument and joined with an equals sign. The
    // seed is 2^32 - 1, the largest accepted, which would not fit a signed 32-bit integer.
    ParseResult r = Parse({"--headless", "--frames", "120", "--dt", "0.02", "--scene", "Game",
                           "--data-dir", "/tmp/d", "--content", "c", "--input", "in.txt",
                           "--dump=out.json", "--seed", "4294967295"});
    ASSERT_TRUE(r.Ok()) << r.error;
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.frameTime.value(), 0.02);
    EXPECT_EQ(o.scene, "Game");
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.contentDir, std::filesystem::path("c"));
    EXPECT_EQ(o.inputScript, std::filesystem::path("in.txt"));
    EXPECT_EQ(o.dumpFile, std::filesystem::path("out.json"));
    EXPECT_EQ(o.seed, 4294967295u);
}

TEST(CommandLine, ZeroFramesIsAValidRun) {
    // Zero is the lowest count accepted; -1 is among the bad cases below.
    ParseResult r = Parse({"--headless", "--frames=0"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.frames, 0);
}

TEST(CommandLine, HelpWinsOverAnythingElse) {
    // The last two lists are errors without --help. Since it comes last in them, an earlier bad
    // argument must not settle the result before the help option is seen.
    for (auto args : std::vector<std::vector<std::string_view>>{
             {"--help"}, {"-h"}, {"--frames", "x", "--help"}, {"--bogus", "--help"}}) {
        ParseResult r = Parse(args);
        EXPECT_TRUE(r.help) << args.size();
        EXPECT_TRUE(r.Ok()) << r.error;
    }
}

// Matching a part of the message lets one case check the full wording for an option and the others
// just the value it reports.
struct BadCase {
    std::vector<std::string_view> args;
    std::string expected;  // part of the message
};

TEST(CommandLine, BadArgumentsAreErrorsThatNameTheProblem) {
    // Several cases sit on an edge. After --scene, --headless counts as a missing value, while -1
    // after --frames is read as a value and refused. The twenty nines overflow 64 bits, and
    // 4294967296 is one above the largest seed. A nan compares false with every number, so a range
    // check that looks only for values outside the limits would let it through.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"Game"}, "unexpected argument 'Game'"},
        {{"--frames"}, "'--frames' needs a value (N)"},
        {{"--scene", "--headless"}, "'--scene' needs a value (NAME)"},
        {{"--frames", "ten"}, "'--frames' expects a whole number of frames, 0 or more, got 'ten'"},
        {{"--frames", "-1"}, "got '-1'"},
        {{"--frames", "1.5"}, "got '1.5'"},
        {{"--frames", "+3"}, "got '+3'"},
        {{"--frames", "99999999999999999999"}, "got '99999999999999999999'"},
        {{"--dt", "0"}, "'--dt' expects a number of seconds above 0 and at most 1, got '0'"},
        {{"--dt", "-0.1"}, "got '-0.1'"},
        {{"--dt", "2"}, "got '2'"},
        {{"--dt", "nan"}, "got 'nan'"},
        {{"--dt", "0.01s"}, "got '0.01s'"},
        {{"--seed", "0"}, "'--seed' expects a whole number from 1 to 4294967295, got '0'"},
        {{"--seed", "4294967296"}, "got '4294967296'"},
        {{"--seed", "-2"}, "got '-2'"},
        {{"--scene="}, "'--scene' needs a scene name"},
        {{"--data-dir="}, "'--data-dir' needs a non-empty path"},
        {{"--headless=yes"}, "'--headless' takes no value"},
        {{"--frames", "1", "--frames", "2"}, "'--frames' is given more than once"},
        {{"--headless", "--headless"}, "'--headless' is given more than once"},
    };
    for (const auto& c : cases) {
        ParseResult r = Parse(c.args);
        EXPECT_FALSE(r.Ok()) << c.expected;
        EXPECT_NE(r.error.find(c.expected), std::string::npos)
            << "message: " << r.error << "\nexpected to contain: " << c.expected;
    }
}

// The list is kept by hand, so a new option is covered here only once it is added.
TEST(CommandLine, UsageListsEveryOptionTheParserAccepts) {
    const std::string usage = Corvane::App::Usage();
    for (std::string_view option :
         {"--headless", "--gles", "--frames N", "--dt SECONDS", "--scene NAME", "--data-dir DIR",
          "--content DIR", "--input FILE", "--dump FILE", "--seed N", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        // Each option named in the help is one the parser knows.
        std::string name(option.substr(0, option.find(' ')));
        // The name ends at the first space, so "--frames N" is parsed as "--frames"; without a
        // space the whole text is used. Options that need a value still fail here, which is fine:
        // only an "unknown option" message counts against them.
        ParseResult r = Parse({name});
        EXPECT_EQ(r.error.find("unknown option"), std::string::npos) << name;
    }
}

// ---- where data and content come from ----------------------------------------------

struct FakeEnvironment {
    std::map<std::string, std::string> vars;
    // The paths that count as existing directories; the disk is not consulted.
    std::set<std::filesystem::path> dirs;

    // The lambdas hold a pointer to this fake, so it must outlive the returned environment. Later
    // changes to vars and dirs show through it.
    Corvane::App::PathEnvironment Get() {
        Corvane::App::PathEnvironment env;
        // An unset variable gives nullopt and one set to empty text gives an empty string, so a
        // test can tell the two apart.
        env.getenv = [this](const char* n) -> std::optional<std::string> {
            auto it = vars.find(n);
            return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        env.builtInContentDir = "/src/corvane/content";
        env.executableDir = "/opt/corvane";
        env.defaultDataDir = [] { return std::filesystem::path("/home/p/.local/share/corvane"); };
        env.isDirectory = [this](const std::filesystem::path& p) { return dirs.count(p) > 0; };
        return env;
    }
};

TEST(CommandLine, DataDirectoryComesFromTheOptionThenTheEnvironmentThenTheDefault) {
    FakeEnvironment fake;
    AppOptions o;
    EXPECT_EQ(ResolvePaths(o, fake.Get()).dataDir, "/home/p/.local/share/corvane");
    // A variable that is set but empty counts as unset, so the default still applies.
    fake.vars["CORVANE_DATA_DIR"] = "";
    EXPECT_EQ(ResolvePaths(o, fake.Get()).dataDir, "/home/p/.local/share/corvane");
    fake.vars["CORVANE_DATA_DIR"] = "/env/data";
    EXPECT_EQ(ResolvePaths(o, fake.Get()).dataDir, "/env/data");
    o.dataDir = "/opt/data";
    EXPECT_EQ(ResolvePaths(o, fake.Get()).dataDir, "/opt/data");
}

TEST(CommandLine, ContentComesFromTheOptionThenTheSourceTreeThenBesideTheExecutable) {
    FakeEnvironment fake;
    AppOptions o;
    // No directory exists in the fake yet, so the place beside the executable is the last resort
    // and is not required to exist.
    EXPECT_EQ(ResolvePaths(o, fake.Get()).contentDir, "/opt/corvane/content");
    fake.dirs.insert("/src/corvane/content");
    EXPECT_EQ(ResolvePaths(o, fake.Get()).contentDir, "/src/corvane/content");
    // Not in the fake's directories either: the option is taken as given, ahead of a source tree
    // that does exist.
    o.contentDir = "mine";
    EXPECT_EQ(ResolvePaths(o, fake.Get()).contentDir, "mine");
}

}  // namespace
