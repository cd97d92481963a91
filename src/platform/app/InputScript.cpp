/*
 * Turns a text script into a list of input events tied to frames and plays them back. Load reads
 * the file and passes its text to Parse, which strips comments, splits lines into words and has
 * ParseLine check them against the kKinds table. Frame numbers may not decrease down the script;
 * DeliverFrame relies on that to walk the list with a single cursor, so a script plays through
 * once.
 */
#include "platform/app/InputScript.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <fstream>

#include "platform/app/AppServices.h"
#include "platform/app/KeyNames.h"
#include "platform/input/Input.h"

namespace Platform {

namespace {

// Needs a kind declared with two Number arguments; ParseLine has then made sure that both are
// present.
glm::vec2 Point(const InputEvent& e) {
    return {e.numbers[0], e.numbers[1]};
}

// One row holds an event's name, argument types, usage text and effect. Key names and files are
// stored in `names` and numbers in `numbers`, so a lambda's indexes count within its own list and
// must match the row's arguments. Parsed events keep pointers to these rows. QuitFrame and
// TakesScreenshots look for "quit" and "screenshot" by name, so renaming either row means changing
// them too.
const InputEventKind kKinds[] = {
    {"key-down",
     {InputArg::KeyName},
     "key-down NAME",
     [](const InputEvent& e, InputTarget& t) { t.input.KeyDown(e.names[0]); }},
    {"key-up",
     {InputArg::KeyName},
     "key-up NAME",
     [](const InputEvent& e, InputTarget& t) { t.input.KeyUp(e.names[0]); }},
    {"pointer-down",
     {InputArg::Number, InputArg::Number},
     "pointer-down X Y",
     [](const InputEvent& e, InputTarget& t) { t.input.PointerPress(Point(e)); }},
    {"pointer-move",
     {InputArg::Number, InputArg::Number},
     "pointer-move X Y",
     [](const InputEvent& e, InputTarget& t) { t.input.PointerMove(Point(e)); }},
    {"pointer-up",
     {InputArg::Number, InputArg::Number},
     "pointer-up X Y",
     [](const InputEvent& e, InputTarget& t) { t.input.PointerRelease(Point(e)); }},
    {"joystick",
     {InputArg::Number, InputArg::Number},
     "joystick X Y",
     [](const InputEvent& e, InputTarget& t) { t.input.SetScriptedJoystick(Point(e)); }},
    {"aim-down",
     {},
     "aim-down",
     [](const InputEvent&, InputTarget& t) { t.input.ScriptedAimPress(); }},
    {"aim-up",
     {},
     "aim-up",
     [](const InputEvent&, InputTarget& t) { t.input.ScriptedAimRelease(); }},
    {"focus-lost",
     {},
     "focus-lost",
     [](const InputEvent&, InputTarget& t) { t.app.SetFocus(false); }},
    {"focus-gained",
     {},
     "focus-gained",
     [](const InputEvent&, InputTarget& t) { t.app.SetFocus(true); }},
    {"quit", {}, "quit", [](const InputEvent&, InputTarget& t) { t.quit = true; }},
    {"screenshot",
     {InputArg::File},
     "screenshot FILE",
     [](const InputEvent& e, InputTarget& t) { t.screenshots.push_back(e.names[0]); }},
};

// The words are views into the line, valid while its text lives. A carriage return counts as a
// blank, so scripts with Windows line endings parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the end of a line leave an empty stretch here, which is not a word.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

const InputEventKind* FindKind(std::string_view name) {
    for (const auto& k : kKinds) {
        if (k.name == name)
            return &k;
    }
    return nullptr;
}

// Built from the table, so error messages list a newly added kind without further work.
std::string KindList() {
    std::string list;
    for (const auto& k : kKinds) {
        if (!list.empty())
            list += ", ";
        list += k.name;
    }
    return list;
}

// What is wrong with one line, or empty. Fills `event` when the line is good.
std::string ParseLine(const std::vector<std::string_view>& words, InputEvent& event) {
    // Needs at least one word; Parse skips lines that have none.
    std::string_view frameText = words[0];
    long frame = 0;
    auto [end, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    if (ec == std::errc::result_out_of_range)
        return fmt::format("frame '{}' is too large", frameText);
    // The number must use up the whole word: "12x" stops at the x and is refused, as is "+3",
    // since from_chars takes no plus sign. "-3" does parse and gets its own message below.
    if (ec != std::errc() || end != frameText.data() + frameText.size())
        return fmt::format("'{}' is not a frame number (a whole number, 0 or more)", frameText);
    if (frame < 0)
        return fmt::format("frame {} is negative; frames count from 0", frame);
    if (words.size() < 2)
        return fmt::format("frame {} has no event (one of: {})", frame, KindList());

    const InputEventKind* kind = FindKind(words[1]);
    if (!kind)
        return fmt::format("unknown event '{}' (one of: {})", words[1], KindList());
    // The frame and the event name are not arguments: "10 joystick 0.5 1" has four words and gives
    // two. An exact match here also keeps words[i + 2] in range below.
    const std::size_t given = words.size() - 2;
    if (given != kind->args.size()) {
        return fmt::format("'{}' takes {} argument{} ({}), got {}", kind->name, kind->args.size(),
                           kind->args.size() == 1 ? "" : "s", kind->usage, given);
    }

    // A bad argument further down leaves the event partly filled; Parse then returns an error and
    // drops it.
    event.frame = frame;
    event.kind = kind;
    for (std::size_t i = 0; i < kind->args.size(); ++i) {
        std::string_view arg = words[i + 2];
        switch (kind->args[i]) {
            case InputArg::KeyName:
                if (!IsKnownKeyName(arg)) {
                    return fmt::format(
                        "'{}': unknown key '{}' (keys are named like LeftShift, S, 1, Space, "
                        "Escape)",
                        kind->name, arg);
                }
                event.names.emplace_back(arg);
                break;
            case InputArg::Number: {
                float v = 0.0f;
                auto [e, c] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
                // from_chars accepts "inf" and "nan", so a finite value has to be asked for
                // separately.
                if (c != std::errc() || e != arg.data() + arg.size() || !std::isfinite(v))
                    return fmt::format("'{}': '{}' is not a number ({})", kind->name, arg,
                                       kind->usage);
                event.numbers.push_back(v);
                break;
            }
            case InputArg::File:
                // Taken as written and not checked here. Being a single word, the name can hold no
                // spaces, and no '#', which starts a comment.
                event.names.emplace_back(arg);
                break;
        }
    }
    return {};
}

}  // namespace

std::span<const InputEventKind> InputScript::Kinds() {
    return kKinds;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source,
                                              std::string& error) {
    InputScript script;
    long lastFrame = 0;
    int lineNumber = 0;
    std::size_t pos = 0;
    // Equality is allowed so that a last line without a newline, or an empty text, ends cleanly.
    // For "a\nb" the position goes 0, 2, 4 and stops past the length of 3.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Counted before blank and comment lines are skipped, so that reported numbers match the
        // file.
        ++lineNumber;

        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty())
            continue;

        InputEvent event;
        event.line = lineNumber;
        std::string problem = ParseLine(words, event);
        // Equal frames are fine and keep their script order: 5, 5, 9 passes, while 5, 3 is
        // refused.
        if (problem.empty() && event.frame < lastFrame) {
            problem = fmt::format("frame {} comes after frame {}; frames must not decrease",
                                  event.frame, lastFrame);
        }
        if (!problem.empty()) {
            error = fmt::format("{}:{}: {}", source, lineNumber, problem);
            return std::nullopt;
        }
        lastFrame = event.frame;
        script._events.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file,
                                             std::string& error) {
    std::error_code ec;
    // The error code keeps this test from throwing; a missing file falls through and is reported
    // as unreadable below.
    if (std::filesystem::is_directory(file, ec)) {
        error = fmt::format("{}: is a folder, not an input script", file.string());
        return std::nullopt;
    }
    // A path that opens is not yet a file that reads: the failure of the read itself must
    // be seen, or the run goes on with no events.
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char buffer[1 << 12];
    // The last, short read fails but still delivers bytes, which gcount reveals: 5000 bytes arrive
    // as 4096 and then 904.
    while (in && (in.read(buffer, sizeof buffer) || in.gcount() > 0))
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets the eof and fail bits in the normal course, so bad() is what marks a
    // broken read.
    if (!in.is_open() || in.bad()) {
        error = fmt::format("{}: cannot read the input script", file.string());
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

std::optional<long> InputScript::QuitFrame() const {
    // Events are in frame order, so the first quit found is also the earliest.
    for (const auto& e : _events) {
        if (e.kind->name == "quit")
            return e.frame;
    }
    return std::nullopt;
}

bool InputScript::TakesScreenshots() const {
    for (const auto& e : _events) {
        if (e.kind->name == "screenshot")
            return true;
    }
    return false;
}

bool InputScript::DeliverFrame(long frame, InputTarget& target) {
    // Events of earlier frames that were not delivered yet are caught up here, in script order.
    while (_next < _events.size() && _events[_next].frame <= frame) {
        const InputEvent& e = _events[_next++];
        e.kind->deliver(e, target);
        // A quit ends delivery at once, so later events of the same frame are not delivered by
        // this call.
        if (target.quit)
            return true;
    }
    return false;
}

}  // namespace Platform
