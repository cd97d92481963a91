#include "platform/object/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Platform {

namespace {
std::string Demangled(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string s = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Only the namespaces before the class: a template's arguments keep theirs.
    const auto colon = s.rfind("::", s.find('<'));
    return colon == std::string::npos ? s : s.substr(colon + 2);
}
}  // namespace

std::string ClassName(const std::type_info& type) {
    return Demangled(type.name());
}

std::string ClassName(std::type_index type) {
    return Demangled(type.name());
}

}  // namespace Platform
