// Input scripts (--input FILE): the parse, then every event played into a real Input.

#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/AppServices.h"
#include "platform/app/InputScript.h"
#include "platform/input/Input.h"

using namespace Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(Fuzz::Bytes(data, size), "fuzz", error);
    if (!script) {
        // A refused script always says where.
        FUZZ_REQUIRE(error.starts_with("fuzz:"));
        return 0;
    }

    long previous = 0;
    for (const InputEvent& e : script->Events()) {
        FUZZ_REQUIRE(e.kind != nullptr);
        FUZZ_REQUIRE(e.frame >= previous);
        previous = e.frame;
        std::size_t names = 0, numbers = 0;
        for (InputArg a : e.kind->args)
            (a == InputArg::Number ? numbers : names)++;  // key names and files are words
        FUZZ_REQUIRE(e.names.size() == names && e.numbers.size() == numbers);
        for (float v : e.numbers)
            FUZZ_REQUIRE(std::isfinite(v));
    }

    // Frames are sparse (a script may wait a billion frames), so play only the frames
    // that have events, in rising order, as the runner's loop would reach them.
    Input input;
    AppServices app;
    InputTarget target{input, app};
    const std::optional<long> quit = script->QuitFrame();
    for (const InputEvent& e : script->Events()) {
        if (script->DeliverFrame(e.frame, target)) {
            FUZZ_REQUIRE(quit && *quit == e.frame);
            break;
        }
    }
    FUZZ_REQUIRE(target.quit || script->Finished());
    return 0;
}
