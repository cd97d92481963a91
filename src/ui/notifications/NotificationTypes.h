#pragma once
// The records of the notification system: the icon types, the picture set per scene for
// each type, and one message as the popup shows it.

#include <string>
#include <tuple>
#include <utility>

#include "platform/data/EnumNames.h"
#include "platform/mesh/RecordCodec.h"

namespace Tessel::Modules::NotificationSystem {

enum class NotificationIconType { Idle = 0, Warning = 1 };

// The picture (a sprite name) shown beside messages of one type.
struct NotificationIcon {
    NotificationIconType type = NotificationIconType::Idle;
    std::string sprite;

    static constexpr auto Members() {
        return std::make_tuple(Platform::Member("type", &NotificationIcon::type),
                               Platform::Member("sprite", &NotificationIcon::sprite));
    }
};

// A message: its text and its picture (empty: no picture).
struct NotificationData {
    std::string Text;
    std::string Sprite;

    NotificationData() = default;
    NotificationData(std::string text, std::string sprite)
        : Text(std::move(text)), Sprite(std::move(sprite)) {}
};

}  // namespace Tessel::Modules::NotificationSystem

PLATFORM_ENUM_NAMES(Tessel::Modules::NotificationSystem::NotificationIconType, "Idle", "Warning");

namespace Platform {
template <>
struct FieldCodec<Tessel::Modules::NotificationSystem::NotificationIcon>
    : RecordCodec<Tessel::Modules::NotificationSystem::NotificationIcon> {};
}  // namespace Platform
