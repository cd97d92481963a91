#pragma once
// Names of enum values as content writes them. An enum names its values once, next to
// its declaration, and fields of that enum read and write the names:
//
//     enum class Mode { Idle, Patrol, Chase };
//     PLATFORM_ENUM_NAMES(Mode, "Idle", "Patrol", "Chase");   // at namespace scope

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

template <typename E>
struct EnumNames {
    static std::span<const std::string_view> Names() { return {}; }
};

#define PLATFORM_ENUM_NAMES(E, ...)                                    \
    template <>                                                        \
    struct Platform::EnumNames<E> {                                    \
        static std::span<const std::string_view> Names() {             \
            static constexpr std::string_view names[] = {__VA_ARGS__}; \
            return names;                                              \
        }                                                              \
    }

// The value's name, or its number when it has none.
template <typename E>
std::string EnumName(E value) {
    auto names = EnumNames<E>::Names();
    auto i = static_cast<std::size_t>(value);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<long long>(value));
}

}  // namespace Platform
