// corvane: the game's executable. Everything but argument collection lives in app/App.h.

#include <string_view>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return Corvane::App::Main(args);
}
