#pragma once
// Names of enum values as content writes them. An enum names its values once, next to
// its declaration, and fields of that enum read and write the names:
//
//     enum class Mode { Idle, Patrol, Chase };
//     PLATFORM_ENUM_NAMES(Mode, "Idle", "Patrol", "Chase");   // at namespace scope
//
// Names are of the values 0, 1, 2, ... in order. An enum whose numbers have gaps gives
// the number of each name:
//
//     enum class Kind { None = 0, Win = 100, Lose = 101 };
//     PLATFORM_ENUM_NAMES_AT(Kind, ("None", "Win", "Lose"), (0, 100, 101));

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

#define PLATFORM_DETAIL_UNPAREN(...) __VA_ARGS__
#define PLATFORM_ENUM_NAMES_AT(E, NAMES, VALUES)                                         \
    template <>                                                                          \
    struct Platform::EnumNames<E> {                                                      \
        static std::span<const std::string_view> Names() {                               \
            static constexpr std::string_view names[] = {PLATFORM_DETAIL_UNPAREN NAMES}; \
            return names;                                                                \
        }                                                                                \
        static std::span<const long long> Values() {                                     \
            static constexpr long long values[] = {PLATFORM_DETAIL_UNPAREN VALUES};      \
            return values;                                                               \
        }                                                                                \
    }

// The number of the name at `index` of EnumNames<E>::Names().
template <typename E>
long long EnumValueAt(std::size_t index) {
    if constexpr (requires { EnumNames<E>::Values(); })
        return index < EnumNames<E>::Values().size() ? EnumNames<E>::Values()[index] : -1;
    else
        return static_cast<long long>(index);
}

// The index of the value's name, or the number of names when it has none.
template <typename E>
std::size_t EnumIndexOf(E value) {
    const auto names = EnumNames<E>::Names();
    const auto v = static_cast<long long>(value);
    if constexpr (requires { EnumNames<E>::Values(); }) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (EnumValueAt<E>(i) == v)
                return i;
        }
        return names.size();
    } else {
        return v >= 0 && v < static_cast<long long>(names.size()) ? static_cast<std::size_t>(v)
                                                                  : names.size();
    }
}

// The value's name, or its number when it has none.
template <typename E>
std::string EnumName(E value) {
    auto names = EnumNames<E>::Names();
    auto i = EnumIndexOf(value);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<long long>(value));
}

}  // namespace Platform
