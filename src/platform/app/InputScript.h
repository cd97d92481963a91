#pragma once
// Scripted input for headless (and windowed) runs: a text file of timed events, one a
// line, "FRAME EVENT ARGS", frames counted from 0.
//
//     # Shift+S: start the game
//     0  key-down LeftShift
//     0  key-down S
//     1  key-up S
//     30 pointer-down 360 640     (pixels, origin bottom-left)
//     90 quit
//
// Blank lines and '#' comments (whole line or the rest of a line) are ignored. Frames
// must not decrease from one line to the next. Events of frame F are delivered, in file
// order, before frame F runs. "quit" ends the run before frame F runs: events listed
// before it on the same frame are still delivered (so "focus-lost" then "quit" saves
// twice), events after it are not, and a script quitting at frame F runs exactly the
// frames 0..F-1, as --frames F would.
//
// The kinds of event are a table (name, arguments, delivery): a new kind is one row.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Input;
class AppServices;

// Where scripted events go.
struct InputTarget {
    Input& input;
    AppServices& app;
    bool quit = false;  // set by a "quit" event
    // Files to write this frame's picture to ("screenshot FILE"), in script order.
    std::vector<std::string> screenshots;
};

enum class InputArg { KeyName, Number, File };

struct InputEvent;

struct InputEventKind {
    std::string_view name;
    std::vector<InputArg> args;
    std::string_view usage;  // "pointer-down X Y", for error messages and the README
    void (*deliver)(const InputEvent& event, InputTarget& target);
};

struct InputEvent {
    long frame = 0;
    int line = 0;  // 1-based line of the file
    const InputEventKind* kind = nullptr;
    std::vector<std::string> names;  // the KeyName and File arguments, in order
    std::vector<float> numbers;      // the Number arguments, in order
};

class InputScript {
public:
    // Parses a script's text. On failure returns nothing and sets `error` to
    // "<source>:<line>: <what is wrong>".
    static std::optional<InputScript> Parse(std::string_view text, std::string_view source,
                                            std::string& error);
    // Reads and parses a file; an unreadable file is an error naming it.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    static std::span<const InputEventKind> Kinds();

    const std::vector<InputEvent>& Events() const { return _events; }
    // The frame of the first "quit", if any.
    std::optional<long> QuitFrame() const;
    // Whether any event takes a screenshot (which needs a window).
    bool TakesScreenshots() const;

    // Delivers the events of `frame` not delivered yet (frames are played in rising
    // order). Stops after a quit and returns true then.
    bool DeliverFrame(long frame, InputTarget& target);
    bool Finished() const { return _next >= _events.size(); }

private:
    std::vector<InputEvent> _events;
    std::size_t _next = 0;
};

}  // namespace Platform
