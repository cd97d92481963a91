// corvane: the game's executable. Everything but argument collection and the type
// registration of the layers it links lives in app/App.h.

#include <string_view>
#include <vector>

#include "app/App.h"
#include "corvane/CorvaneTypes.h"
#include "platform/scene/TypeRegistry.h"

int main(int argc, char** argv) {
    Corvane::RegisterAllTypes(Platform::TypeRegistry::Global());
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return Corvane::App::Main(args);
}
