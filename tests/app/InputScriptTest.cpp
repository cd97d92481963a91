/*
 * Checks the input script from its text to its effect. Parsing gives either a script, whose events
 * carry frame, line, kind and arguments, or no script and a message that names the source and the
 * line. The later tests take a parsed script, hand it an InputTarget that ties an Input and an
 * AppServices together, and call DeliverFrame with rising frame numbers, as a run does. They then
 * read the effects from those two objects, so no window or process is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/AppServices.h"
#include "platform/app/InputScript.h"
#include "platform/input/Input.h"

namespace {

using Platform::InputScript;

// Gives every text the source name "run.input", which is why the expected messages in this file
// begin with it.
std::optional<InputScript> Parse(std::string_view text, std::string& error) {
    return InputScript::Parse(text, "run.input", error);
}

TEST(InputScript, ReadsEveryKindOfEventWithCommentsAndBlankLines) {
    std::string error;
    // The text mixes in what a hand-written file may hold: leading spaces, a tab as separator, a
    // comment after an event, a Windows line ending and a last line with no line break.
    auto script = Parse(
        "# start\n"
        "\n"
        "0 key-down LeftShift\n"
        "  0\tkey-down S   # trailing comment\n"
        "1 key-up S\n"
        "2 pointer-down 10 20.5\n"
        "2 pointer-move -3 1e2\n"
        "3 pointer-up 4 5\r\n"
        "4 focus-lost\n"
        "5 focus-gained\n"
        "6 screenshot shots/a.png\n"
        "6 quit",
        error);
    ASSERT_TRUE(script) << error;
    const auto& ev = script->Events();
    // Has to stop the test on a wrong count, since the loop below uses the same index for the
    // expected list.
    ASSERT_EQ(ev.size(), 10u);
    const std::vector<std::pair<long, std::string_view>> expected = {
        {0, "key-down"},     {0, "key-down"},   {1, "key-up"},     {2, "pointer-down"},
        {2, "pointer-move"}, {3, "pointer-up"}, {4, "focus-lost"}, {5, "focus-gained"},
        {6, "screenshot"},   {6, "quit"}};
    for (std::size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].frame, expected[i].first) << i;
        EXPECT_EQ(ev[i].kind->name, expected[i].second) << i;
    }
    EXPECT_EQ(ev[1].line, 4);
    // Words and numbers are kept in separate lists. The name is exactly "S", so the spaces and the
    // comment after it are not part of the argument.
    EXPECT_EQ(ev[1].names, std::vector<std::string>{"S"});
    EXPECT_EQ(ev[3].numbers, (std::vector<float>{10.0f, 20.5f}));
    // Numbers may be negative or have an exponent: 1e2 is read as 100.
    EXPECT_EQ(ev[4].numbers, (std::vector<float>{-3.0f, 100.0f}));
    EXPECT_EQ(ev[8].names, std::vector<std::string>{"shots/a.png"});
    EXPECT_TRUE(script->TakesScreenshots());
    EXPECT_EQ(script->QuitFrame(), 6);
}

TEST(InputScript, AnEmptyScriptHasNoEvents) {
    std::string error;
    auto script = Parse("# nothing\n\n   \n", error);
    // A script without events is valid, unlike a line that has a frame number but no event.
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->Events().empty());
    EXPECT_FALSE(script->QuitFrame());
}

struct Malformed {
    std::string text;
    // Most cases give the message from its start, with file and line; a few give only the part
    // that matters, so the comparison is a search and not an equality.
    std::string expected;  // the whole message must contain it
};

TEST(InputScript, AMalformedLineIsAnErrorNamingTheFileAndLine) {
    // Every text breaks one rule, and the line number has to be that of the bad line: after two
    // blank lines it is 3. Key names are case-sensitive, so "s" and "Leftshift" are refused. "inf"
    // is refused as well, though common number parsers accept it. Frames may repeat but not go
    // back: 5, 5, 4 fails on the third line.
    const std::vector<Malformed> cases = {
        {"0 jump", "run.input:1: unknown event 'jump'"},
        {"# c\n0 key-down", "run.input:2: 'key-down' takes 1 argument (key-down NAME), got 0"},
        {"0 key-up S S", "run.input:1: 'key-up' takes 1 argument (key-up NAME), got 2"},
        {"\n\n0 pointer-down 1",
         "run.input:3: 'pointer-down' takes 2 arguments (pointer-down X Y), got 1"},
        {"0 focus-lost now", "run.input:1: 'focus-lost' takes 0 arguments (focus-lost), got 1"},
        {"0 quit 1", "run.input:1: 'quit' takes 0 arguments"},
        {"x key-down S", "run.input:1: 'x' is not a frame number"},
        {"1.5 key-down S", "run.input:1: '1.5' is not a frame number"},
        {"0 key-down S\n-1 key-up S", "run.input:2: frame -1 is negative"},
        {"99999999999999999999 quit", "run.input:1: frame '99999999999999999999' is too large"},
        {"7", "run.input:1: frame 7 has no event"},
        {"0 pointer-move 1 y", "run.input:1: 'pointer-move': 'y' is not a number"},
        {"0 pointer-up 1,5 2", "run.input:1: 'pointer-up': '1,5' is not a number"},
        {"0 pointer-down inf 2", "run.input:1: 'pointer-down': 'inf' is not a number"},
        {"0 key-down Leftshift", "run.input:1: 'key-down': unknown key 'Leftshift'"},
        {"0 key-down s", "unknown key 's'"},
        {"0 screenshot", "run.input:1: 'screenshot' takes 1 argument (screenshot FILE), got 0"},
        {"5 key-down S\n5 key-up S\n4 quit",
         "run.input:3: frame 4 comes after frame 5; frames must not decrease"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left from the case before cannot satisfy this
        // one.
        std::string error;
        auto script = Parse(c.text, error);
        EXPECT_FALSE(script) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "script: " << c.text << "\nmessage: " << error << "\nexpected: " << c.expected;
    }
}

TEST(InputScript, AMissingFileOrAFolderIsAnErrorNamingIt) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The second path does exist but is a folder, so checking for existence would not be enough to
    // refuse it.
    for (const std::string& path : {std::string("/nonexistent/dir/run.input"), folder}) {
        std::string error;
        auto script = InputScript::Load(path, error);
        EXPECT_FALSE(script) << path;
        EXPECT_NE(error.find(path + ": "), std::string::npos) << error;
    }
}

TEST(InputScript, EventsReachInputAndAppInFileOrderFrameByFrame) {
    std::string error;
    auto script = Parse(
        "0 key-down LeftShift\n"
        "0 key-down S\n"
        "1 key-up S\n"
        "1 pointer-down 10 20\n"
        "3 focus-lost\n",
        error);
    ASSERT_TRUE(script) << error;
    Platform::Input input;
    Platform::AppServices app;
    std::vector<bool> focusChanges;
    // Records each focus change in order, so the test can tell no change from a change to false.
    app.OnFocusChanged.Add([&](bool f) { focusChanges.push_back(f); });
    Platform::InputTarget target{input, app};

    // A false result means that no quit was reached and the run goes on.
    EXPECT_FALSE(script->DeliverFrame(0, target));
    EXPECT_TRUE(input.GetKey("LeftShift"));
    EXPECT_TRUE(input.GetKeyDown("S"));
    input.EndFrame();

    EXPECT_FALSE(script->DeliverFrame(1, target));
    EXPECT_TRUE(input.GetKeyUp("S"));
    // No event of frame 1 mentions LeftShift: a key stays held across EndFrame until its own
    // key-up arrives.
    EXPECT_TRUE(input.GetKey("LeftShift"));
    EXPECT_TRUE(input.PointerDown());
    // The position comes from pointer-down itself, with no pointer-move before it.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
    input.EndFrame();

    // Frame 2 has no events. Delivering it must neither bring the focus loss of frame 3 forward
    // nor mark the script as finished.
    EXPECT_FALSE(script->DeliverFrame(2, target));
    EXPECT_TRUE(focusChanges.empty());
    EXPECT_FALSE(script->Finished());
    EXPECT_FALSE(script->DeliverFrame(3, target));
    EXPECT_EQ(focusChanges, std::vector<bool>{false});
    EXPECT_TRUE(script->Finished());
}

TEST(InputScript, QuitStopsDeliveryAfterTheEventsBeforeIt) {
    std::string error;
    // All three events share frame 2, so only their order in the file decides which of them come
    // before the quit.
    auto script = Parse("2 focus-lost\n2 quit\n2 focus-gained\n", error);
    ASSERT_TRUE(script) << error;
    Platform::Input input;
    Platform::AppServices app;
    Platform::InputTarget target{input, app};
    EXPECT_FALSE(script->DeliverFrame(0, target));
    EXPECT_FALSE(script->DeliverFrame(1, target));
    // The quit shows both in the return value and in target.quit, and the rest of the same frame
    // is dropped.
    EXPECT_TRUE(script->DeliverFrame(2, target));
    EXPECT_TRUE(target.quit);
    EXPECT_FALSE(app.HasFocus());  // focus-lost came first, focus-gained never came
}

}  // namespace
