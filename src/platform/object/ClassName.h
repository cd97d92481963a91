#pragma once
// The readable name of a C++ class for messages: demangled, without its namespaces
// ("Platform::AudioMixer" reads "AudioMixer").

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Platform {

std::string ClassName(const std::type_info& type);
std::string ClassName(std::type_index type);

}  // namespace Platform
