/*
 * Gathers a snapshot of the running game into JSON by asking the game manager, level manager, hero
 * and wallets in turn. WriteGameDump only reads them, and each section copes with its source being
 * absent, so a dump can be taken at any stage. PlayerSection and Tidy shape the hero's part.
 */
#include "game/GameDump.h"

#include <cmath>

#include "core/GameManager.h"
#include "game/LevelManager.h"
#include "game/contracts/AimResult.h"
#include "game/contracts/IPlayer.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/app/Engine.h"
#include "platform/data/EnumNames.h"

namespace Corvane::Core {

namespace {

// Rounds to five decimals, so 1.234567 becomes 1.23457. A tiny negative such as -0.000001 rounds
// to -0.0, which equals 0.0 and is replaced by it, so no "-0.0" is written.
double Tidy(float v) {
    double r = std::round(static_cast<double>(v) * 1e5) / 1e5;
    return r == 0.0 ? 0.0 : r;
}

nlohmann::json PlayerSection(const IPlayer& player) {
    const glm::vec3 p = player.Position();
    nlohmann::json target = nullptr;
    const AimResult& aim = player.CurrentAim();
    // AimTarget outlives its marking, so the flag must be checked before the target is reported.
    if (aim.IsActive) {
        // IAimTarget knows nothing of scene objects; the cast crosses to the component side of the
        // same object to reach its path.
        if (auto* c = dynamic_cast<const Platform::Component*>(aim.AimTarget.Get()))
            target = c->GetGameObject().Path();
    }
    return {{"state", std::string(player.CurrentStateName())},
            {"alive", player.IsAlive()},
            {"grounded", player.IsGrounded()},
            {"position", nlohmann::json::array({Tidy(p.x), Tidy(p.y), Tidy(p.z)})},
            {"aimTarget", std::move(target)}};
}

}  // namespace

void WriteGameDump(nlohmann::json& game) {
    if (!game.is_object())
        game = nlohmann::json::object();

    auto* gm = Tessel::Core::GameManager::Instance();
    game["state"] =
        gm ? nlohmann::json(Platform::EnumName(gm->CurrentState())) : nlohmann::json(nullptr);

    auto* lm = LevelManager::Instance();
    if (lm && lm->BuiltLevelIndex() > 0)
        game["level"] = {{"index", lm->BuiltLevelIndex()}, {"template", lm->BuiltTemplateName()}};
    else
        game["level"] = nullptr;

    IPlayer* player =
        Platform::Engine::Exists() ? Platform::Engine::Scenes().FindFirst<IPlayer>() : nullptr;
    game["player"] = player ? PlayerSection(*player) : nlohmann::json(nullptr);

    // Starting from an array means that no wallets manager yields [] and not null.
    nlohmann::json wallets = nlohmann::json::array();
    if (auto* wm = Tessel::Modules::WalletSystem::WalletsManager::Instance()) {
        for (auto* w : wm->GetAllWallets()) {
            if (!w)
                continue;
            wallets.push_back({{"id", w->WalletID()},
                               {"amount", w->CurrentAmount()},
                               {"currentGameAmount", w->CurrentGameAmount()}});
        }
    }
    game["wallets"] = std::move(wallets);
}

}  // namespace Corvane::Core
