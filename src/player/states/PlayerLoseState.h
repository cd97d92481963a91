#pragma once
// PlayerLoseState: the hero's last state. On entry the hero is dead for good, stops
// moving, its animator is switched off (after the "Die" trigger) and its ragdoll is let
// go. There is no way out; entering it again while current only replays the enter
// feedback set.

#include <string_view>
#include <tuple>

#include "platform/animation/AnimatorController.h"
#include "platform/mesh/RecordCodec.h"
#include "platform/scene/Ref.h"
#include "player/PlayerBody.h"
#include "player/PlayerState.h"

namespace Corvane::Player::States {

class PlayerLoseState : public PlayerState {
public:
    static constexpr int Die = Platform::AnimatorHash("Die");

    Platform::Ref<PlayerBody> playerBody;  // the ragdoll switch

    std::string_view StateName() const override { return "PlayerLoseState"; }
    void OnEnterState(PlayerController& playerController) override;

    static constexpr auto Members() {
        return std::tuple_cat(BaseMembers(), std::make_tuple(Platform::Member(
                                                 "playerBody", &PlayerLoseState::playerBody)));
    }
};

}  // namespace Corvane::Player::States

namespace Platform {
template <>
struct FieldCodec<Corvane::Player::States::PlayerLoseState>
    : RecordCodec<Corvane::Player::States::PlayerLoseState> {};
}  // namespace Platform
