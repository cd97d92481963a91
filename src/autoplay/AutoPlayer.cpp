/*
 * Plays a level through scripted input alone: a joystick vector, and an aim press released one
 * call later. BeforeFrame is to be called once ahead of each frame; it refreshes the view of the
 * world, lets Observe update the figures and then lets Act decide. Act follows a plan, a target
 * with a spot to stand on, which MakePlan renews on a walk grid, and puts dodging and hiding
 * before walking. FindStand works out the spot from the aim ray, while the threat checks turn down
 * stands and landings exposed to guns, shots, lasers or sight. Plan ages and blocks are measured
 * in _frame.
 */
#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "autoplay/LevelFaults.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttacker.h"
#include "enemies/EnemyProjectile.h"
#include "game/contracts/IAimTarget.h"
#include "modules/wallets/Wallet.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/PlayerController.h"
#include "player/states/PlayerIdleState.h"
#include "world/Bomb.h"
#include "world/FallObject.h"
#include "world/FallObjectAimTarget.h"
#include "world/MoneyBill.h"
#include "world/WalkPath.h"

namespace Corvane::Autoplay {

namespace {

using Tessel::Core::GameState;

constexpr float kHeroSpeed = 5.0f;   // the idle state's walking speed at full deflection
constexpr float kLeapSpeed = 20.0f;  // the leaps' flight speed
constexpr float kSlowFactor = 0.1f;  // enemy guns charge this much slower while idle
// Age at which a plan is made anew; without a plan the wait is a third of it, 4 frames.
constexpr long kReplanFrames = 12;
// Time allowed for reaching one target. After it the target is left out of planning for
// kBlockSeconds, so that another gets its turn.
constexpr float kGiveUpSeconds = 8.0f;
constexpr float kBlockSeconds = 5.0f;
constexpr float kStuckSeconds = 30.0f;   // with no press at all for this long it gives up
constexpr float kRecoverSeconds = 0.5f;  // without a plan off safe ground, it moves after this

// Loose objects lying about (a fallen beam or crate): a strike's flight stops at them.
constexpr Platform::LayerMask kLooseMask{1u << 0};

// Distance on the ground plane, height ignored: (0, 0, 0) and (3, 9, 4) are 5 apart.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Direction on the ground plane. A vector with hardly any horizontal part gives zero instead of a
// division by almost nothing, so callers that scale the result get no offset.
glm::vec3 FlatDir(glm::vec3 v) {
    v.y = 0.0f;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : glm::vec3(0.0f);
}

// Without a manager the answer is PreGame, which BeforeFrame treats as neither won nor lost.
GameState CurrentGameState() {
    Tessel::Core::GameManager* manager = Tessel::Core::GameManager::Instance();
    return manager ? manager->CurrentState() : GameState::PreGame;
}

}  // namespace

// The seed feeds the tiny random share in MakePlan's scores, which decides between targets that
// are nearly equal.
AutoPlayer::AutoPlayer(std::uint32_t seed) : _random(seed) {}

void AutoPlayer::SetJoystick(glm::vec2 j) {
    Platform::Engine::Input().SetScriptedJoystick(j);
}

void AutoPlayer::BeforeFrame(float dt) {
    _dt = dt;
    // From here on _frame is already one ahead of the local number. The frame marks set in Act use
    // the member, so their differences stay consistent.
    const long frame = _frame++;
    // Ends the press of the previous call. It stands before the early returns so that the button
    // does not stay down when the level goes away or ends.
    if (_pressed) {
        Platform::Engine::Input().ScriptedAimRelease();
        _pressed = false;
    }
    if (!_world.Gather()) {
        SetJoystick(glm::vec2(0.0f));
        return;
    }
    // Runs once, on the first frame with a level. Both clocks start here, so time spent before the
    // level counts neither as play nor as being stuck.
    if (!_sawLevel) {
        _sawLevel = true;
        _levelStartFrame = frame;
        _lastProgressFrame = frame;
        _faults = FindLevelFaults(*_world.level, *_world.hero);
    }
    // Both lists run parallel to _world.targets by index. A changed number of targets makes the
    // old entries meaningless, so all are taken as present and unvisited again.
    if (_wasAlive.size() != _world.targets.size()) {
        _wasAlive.assign(_world.targets.size(), true);
        _visits.assign(_world.targets.size(), 0);
    }
    // The order matters: Observe reads the refreshed targets, and it must run before the end of
    // the level is handled below, or a win would go unrecorded.
    _world.Refresh();
    Observe();
    const GameState state = CurrentGameState();
    // Once the level is decided only the end frames are counted, and _stats.frames keeps its last
    // value from play.
    if (state == GameState::Win || state == GameState::Lose) {
        ++_endFrames;
        SetJoystick(glm::vec2(0.0f));
        return;
    }
    // The starting frame counts as 1: a level that began at frame 10 has 100 frames of play at
    // frame 109.
    _stats.frames = frame + 1 - _levelStartFrame;
    // The clock starts again at each press, so only a long spell without one ends the attempt. At
    // 1/60 s per frame that is about 1800 frames.
    if (static_cast<float>(_frame - _lastProgressFrame) * dt > kStuckSeconds) {
        _stuck = true;
        _stats.lostTo = "stuck: nothing left it could do";
        SetJoystick(glm::vec2(0.0f));
        return;
    }
    Act(dt);
}

// Finds kills and collected bills by comparing each target with its entry in _wasAlive from the
// previous call, so each change is counted once.
void AutoPlayer::Observe() {
    for (std::size_t i = 0; i < _world.targets.size(); ++i) {
        const TargetInfo& t = _world.targets[i];
        if (t.kind == TargetKind::Enemy) {
            const bool alive = t.enemy->IsAlive();
            // Takes the detection timer as a share of its duration and keeps the highest seen. The
            // test for a duration above zero guards the division.
            if (alive && t.enemy->detectDuration > 0.0f)
                _stats.closestDetection = std::max(
                    _stats.closestDetection, t.enemy->DetectTimer() / t.enemy->detectDuration);
            if (_wasAlive[i] && !alive) {
                // The cause of a kill is inferred from the last press, not read from the enemy:
                // after a press on a bomb, deaths count as bomb kills until the next press. Walk
                // paths, bills and no press at all fall under strikes.
                const TargetKind cause = _lastAction ? _lastAction->kind : TargetKind::Enemy;
                if (cause == TargetKind::Bomb)
                    ++_stats.bombKills;
                else if (cause == TargetKind::Drop)
                    ++_stats.fallKills;
                else
                    ++_stats.strikeKills;
            }
            _wasAlive[i] = alive;
        } else if (t.kind == TargetKind::Money) {
            // For a bill the same list means "not yet collected", so a change to false adds one.
            const bool present = !t.bill->IsCollected();
            if (_wasAlive[i] && !present)
                ++_stats.billsCollected;
            _wasAlive[i] = present;
        }
    }
    if (auto* wallets = Tessel::Modules::WalletSystem::WalletsManager::Instance()) {
        if (auto* money = wallets->Money())
            _stats.money = money->CurrentGameAmount();
    }
    const GameState state = CurrentGameState();
    // The flag makes this happen once. _stats.frames has not been advanced in this call, so the
    // figure is the last frame of play before the win was seen.
    if (state == GameState::Win && !_stats.won) {
        _stats.won = true;
        _stats.framesToWin = _stats.frames;
    } else if (state == GameState::Lose && !_stats.lost) {
        _stats.lost = true;
        // The cause is inferred: if any enemy has detected the player it is detection, otherwise
        // the text leaves a laser or a shot as the reason.
        bool detected = false;
        for (const TargetInfo& t : _world.targets)
            detected = detected || (t.enemy && t.enemy->HasDetectedPlayer());
        _stats.lostTo = detected ? "detected" : "laser or shot";
        if (std::getenv("CORVANE_AUTOPLAY_TRACE")) {
            std::fprintf(stderr, "[lost %ld] %s at (%.2f %.2f %.2f) state %s\n", _frame,
                         _stats.lostTo.c_str(), _world.heroPos.x, _world.heroPos.y,
                         _world.heroPos.z, std::string(_world.hero->CurrentStateName()).c_str());
            for (const EnemySystem::EnemyProjectile* shot : _world.projectiles)
                if (shot->IsActive())
                    std::fprintf(stderr, "  shot at (%.2f %.2f %.2f) going (%.2f %.2f %.2f)\n",
                                 shot->GetTransform().Position().x,
                                 shot->GetTransform().Position().y,
                                 shot->GetTransform().Position().z, shot->Direction().x,
                                 shot->Direction().y, shot->Direction().z);
            for (const TargetInfo& t : _world.targets)
                if (t.enemy && t.enemy->IsAlive())
                    std::fprintf(stderr, "  alive %s sees %d timer %.2f charge %.2f\n",
                                 t.object->Path().c_str(), t.enemy->SeesPlayer(),
                                 t.enemy->DetectTimer(),
                                 t.attacker ? t.attacker->ShootTimer() : -1.0f);
        }
    }
}

// Decides one frame in a fixed order: wait while the hero cannot act, renew the plan, dodge, hide,
// handle a missing plan, press if the crosshair is on a target, and walk otherwise. Each branch
// that ends early has set the joystick, directly or through Steer, so no old deflection is left
// behind.
void AutoPlayer::Act(float dt) {
    Player::PlayerController& hero = *_world.hero;
    const bool shooting =
        hero.IsIdle() && hero.PlayerIdleState().SubState() == Player::States::IdleStateState::Shoot;
    // Adds up time in sight only while the hero is idle, and a single unseen frame sets it back to
    // zero.
    _seenTime = hero.IsIdle() && SeenByAny(_world.heroPos, nullptr) ? _seenTime + dt : 0.0f;
    // After a press the first two calls only wait, which gives the game time to leave the idle
    // state before anything new is decided.
    if (!hero.IsAlive() || !hero.IsIdle() || shooting || _frame - _pressFrame < 3) {
        SetJoystick(glm::vec2(0.0f));
        return;
    }
    // Drop what was given up on once its time is over.
    for (std::size_t i = 0; i < _blocked.size();) {
        // The index stays put after an erase because the next entry has moved into its place. Both
        // lists must lose the same position, as they are matched by index.
        if (_blockedUntil[i] <= _frame) {
            _blocked.erase(_blocked.begin() + static_cast<long>(i));
            _blockedUntil.erase(_blockedUntil.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Without a plan the world must change first: look again every few frames.
    const bool replan = _plan.valid
                            ? !_world.IsLive(*_plan.target) || _frame - _planFrame >= kReplanFrames
                            : _frame - _planFrame >= kReplanFrames / 3;
    // A plan is replaced when its target is no longer live or when it has grown old.
    if (replan) {
        // Remembered before MakePlan clears the plan. If the same target is chosen again,
        // _planStart is kept, so the give-up time runs on across renewals.
        const TargetInfo* before = _plan.valid ? _plan.target : nullptr;
        MakePlan();
        _planFrame = _frame;
        if (!_plan.valid || _plan.target != before)
            _planStart = _frame;
        // Marks when planning first failed, with -1 for having a plan; Recover waits on this mark.
        if (_plan.valid)
            _noPlanSince = -1;
        else if (_noPlanSince < 0)
            _noPlanSince = _frame;
        // Remembers a spot from which play could go on, for Recover to fall back on when the grid
        // offers nothing near.
        if (_plan.valid && _grid.HeroOnSafeGround()) {
            _safeSpot = _world.heroPos;
            _hasSafeSpot = true;
        }
        if (std::getenv("CORVANE_AUTOPLAY_TRACE"))
            std::fprintf(stderr,
                         "[plan %ld] hero (%.2f %.2f %.2f) ray o(%.2f %.2f %.2f) d(%.3f %.3f %.3f) "
                         "-> %s stand (%.2f %.2f %.2f)\n",
                         _frame, _world.heroPos.x, _world.heroPos.y, _world.heroPos.z,
                         _world.aimRay.origin.x, _world.aimRay.origin.y, _world.aimRay.origin.z,
                         _world.aimRay.direction.x, _world.aimRay.direction.y,
                         _world.aimRay.direction.z,
                         _plan.valid ? _plan.target->object->Path().c_str() : "(none)",
                         _plan.stand.x, _plan.stand.y, _plan.stand.z);
    }
    if (Dodge(dt))
        return;
    // Seen for a while and still not pressing: give that plan up and get out of sight.
    if (_seenTime > 0.15f) {
        // The target is blocked for three seconds, about 180 frames at 1/60 s, so that the next
        // plan does not lead straight back into sight.
        if (_plan.valid) {
            _blocked.push_back(_plan.target);
            _blockedUntil.push_back(_frame + static_cast<long>(3.0f / dt));
            _plan.valid = false;
        }
        // The grid dates from the last planning, several frames ago at times, so it is rebuilt
        // before a hiding place is sought.
        _grid.Build(_world);
        glm::vec3 hide;
        if (_grid.NearestUnseen(hide)) {
            Steer(_grid.NextStep(hide, _world.heroPos, 1.2f), dt);
            return;
        }
    }
    // Without a target, getting away from guns comes before getting back to safe ground; if
    // neither has anything to do, the hero stands still.
    if (!_plan.valid) {
        if (!LeaveGunReach(dt) && !Recover(dt))
            SetJoystick(glm::vec2(0.0f));
        return;
    }
    const TargetInfo* chosen = _plan.target;
    // Something as good under the crosshair on the way: take it.
    if (Core::IAimTarget* marked = _world.MarkedTarget(); marked && marked != chosen->target) {
        for (const TargetInfo& t : _world.targets) {
            if (t.target == marked && Worthwhile(t)) {
                chosen = &t;
                break;
            }
        }
    }
    const TargetInfo& goal = *chosen;
    // Presses only when the game's own marking names the target, so an error in the predicted
    // stand costs time but not a wasted press.
    if (_world.MarkedTarget() == goal.target) {
        SetJoystick(glm::vec2(0.0f));
        if (std::getenv("CORVANE_AUTOPLAY_TRACE"))
            std::fprintf(stderr, "[press %ld] %s from (%.2f %.2f %.2f)\n", _frame,
                         goal.object->Path().c_str(), _world.heroPos.x, _world.heroPos.y,
                         _world.heroPos.z);
        Platform::Engine::Input().ScriptedAimPress();
        _pressed = true;
        _pressFrame = _frame;
        _lastAction = &goal;
        _lastActionFrame = _frame;
        _lastProgressFrame = _frame;
        // The position follows from pointer arithmetic, which holds because the chosen target is
        // an element of _world.targets.
        const std::size_t index = static_cast<std::size_t>(&goal - _world.targets.data());
        if (index < _visits.size())
            ++_visits[index];
        // The press will change the world, so the plan is dropped. The far-off _planFrame makes
        // the next call that gets as far as planning do it without waiting.
        _plan.valid = false;
        _planFrame = -1000;
        return;
    }
    // Reached only with the plan's own target, as a marked substitute would have been pressed
    // above.
    if (static_cast<float>(_frame - _planStart) * dt > kGiveUpSeconds) {
        _blocked.push_back(&goal);
        _blockedUntil.push_back(_frame + static_cast<long>(kBlockSeconds / dt));
        _plan.valid = false;
        _planFrame = -1000;
        SetJoystick(glm::vec2(0.0f));
        return;
    }
    // The next point is asked for each frame from where the hero is now, so the route corrects
    // itself after a dodge or a halt.
    const glm::vec3 next = _grid.NextStep(_plan.stand, _world.heroPos, 1.2f);
    if (_world.CrossesLaser(_world.heroPos, next, 0.55f)) {
        SetJoystick(glm::vec2(0.0f));  // let the beam go by
        return;
    }
    Steer(next, dt);
}

// Whether pressing at `t` from where the hero stands now is a kill worth taking.
bool AutoPlayer::Worthwhile(const TargetInfo& t) const {
    if (!_world.IsLive(t))
        return false;
    // A web shot must kill at least one enemy and be taken unseen, since the hero stays on the
    // spot while shooting.
    if (t.kind == TargetKind::Bomb || t.kind == TargetKind::Drop) {
        const int kills = t.kind == TargetKind::Bomb ? BlastKills(t) : DropKills(t);
        return kills > 0 && !SeenByAny(_world.heroPos, nullptr);
    }
    // Paths and bills are left to MakePlan, which weighs whether they bring the hero nearer to an
    // enemy.
    if (t.kind != TargetKind::Enemy)
        return false;
    const glm::vec3 e = t.object->GetTransform().Position();
    // Assumes that the hero ends 0.75 units short of the enemy, on the side the hero comes from.
    const glm::vec3 landing = e + FlatDir(_world.heroPos - e) * 0.75f;
    if (!SafeLanding(landing, &t) || _world.ShotNear(_world.heroPos, e, 0.7f) ||
        !FlightClear(_world.heroPos, e))
        return false;
    // Time until the hero is within 2 units of the enemy: from 8 units away it is (8 - 2) / 20 =
    // 0.3 s. The enemy's own charge may pass its shootRate by at most 0.05 s in that time.
    const float flight = std::max(0.0f, Flat(_world.heroPos, e) - 2.0f) / kLeapSpeed;
    if (t.attacker && t.attacker->ShootTimer() + flight > t.attacker->shootRate + 0.05f)
        return false;
    // Checks the other guns over the whole flight plus 0.2 s for the strike; the target's own gun
    // was dealt with just before.
    return !GunFiresDuring(landing, Flat(_world.heroPos, e) / kLeapSpeed + 0.2f, &t);
}

// Moves the hero to an unseen spot outside the reach of the guns while there is nothing to attack.
// True means that the joystick has been set; false leaves the frame to the caller.
bool AutoPlayer::LeaveGunReach(float dt) {
    bool guns = false;
    // Adds 0.3 units to each live gun's radius and also rules out spots in the path of a shot.
    auto outOfReach = [&](const glm::vec3& p) {
        for (const TargetInfo& t : _world.targets) {
            if (t.attacker && _world.IsLiveEnemy(t) &&
                glm::length(p - t.object->GetTransform().Position()) <=
                    t.attacker->detectPlayerRadius + 0.3f)
                return false;
        }
        return !_world.InShotPath(p, 0.9f);
    };
    for (const TargetInfo& t : _world.targets)
        guns = guns || (t.attacker && _world.IsLiveEnemy(t));
    // With no live gun there is nothing to get away from.
    if (!guns)
        return false;
    // Wait at the edge of the reach nearest to where the enemies left are dealt with, so
    // that the walk in (while the charge fills) is short.
    auto stageDistance = [&](const glm::vec3& p) {
        float best = 1e9f;
        for (const TargetInfo& t : _world.targets) {
            // The point measured to lies 4 units from the enemy against the camera's forward
            // direction, a rough place to attack from.
            if (_world.IsLiveEnemy(t))
                best = std::min(
                    best, Flat(p, t.object->GetTransform().Position() - _world.camForward * 4.0f));
        }
        return best;
    };
    auto cost = [&](const glm::vec3& p, float walk) {
        // A negative cost stands for a spot still in reach. Otherwise the walk weighs less than
        // the distance to the work: 10 units of walk to a spot 5 from the stage cost 3 + 5 = 8.
        return outOfReach(p) ? walk * 0.3f + stageDistance(p) : -1.0f;
    };
    glm::vec3 away;
    if (!_grid.CheapestUnseen(away, cost))
        return false;
    // Already out of reach, the hero moves only for a gain of at least 1 and a way of at least 0.5
    // units. Without this it would wander between spots that are almost equal.
    if (outOfReach(_world.heroPos) &&
        (Flat(away, _world.heroPos) < 0.5f ||
         stageDistance(_world.heroPos) - cost(away, _grid.DistanceTo(away)) < 1.0f))
        return false;
    const glm::vec3 next = _grid.NextStep(away, _world.heroPos, 1.2f);
    // Better to stay put than to reach the waiting place through a beam or a shot.
    if (_world.CrossesLaser(_world.heroPos, next, 0.55f) ||
        _world.ShotNear(_world.heroPos, next, 0.7f))
        return false;
    Steer(next, dt);
    return true;
}

// A shot flying at the hero: step off its line, to the side with ground.
bool AutoPlayer::Dodge(float dt) {
    // Takes the first shot that threatens and has a free side. If both sides are barred, the
    // remaining shots are still examined.
    for (const EnemySystem::EnemyProjectile* p : _world.projectiles) {
        if (!p->IsActive() || !p->GetGameObject().ActiveInHierarchy())
            continue;
        const glm::vec3 from = p->GetTransform().Position();
        const glm::vec3 dir = FlatDir(p->Direction());
        const glm::vec3 to = _world.heroPos - from;
        // How far the hero lies along the shot's course: below zero the shot has passed, and
        // beyond 6 units it is not yet of concern.
        const float ahead = glm::dot(glm::vec3(to.x, 0.0f, to.z), dir);
        if (ahead < 0.0f || ahead > 6.0f)
            continue;
        const glm::vec3 side(-dir.z, 0.0f, dir.x);
        // Signed distance of the hero from the shot's line; at more than 1.2 units the shot is
        // taken to miss.
        const float off = glm::dot(glm::vec3(to.x, 0.0f, to.z), side);
        if (std::abs(off) > 1.2f)
            continue;
        // Tries the side the hero is already on first, as that leads away from the line: at 0.4 to
        // the side, a step of 1.5 ends at 1.9. The other way means crossing the line.
        for (float sign : {off >= 0.0f ? 1.0f : -1.0f, off >= 0.0f ? -1.0f : 1.0f}) {
            const glm::vec3 aim = _world.heroPos + side * sign * 1.5f;
            // The spot must be reachable on the grid, with no beam on the way and no enemy
            // watching it; a step off a ledge or into sight would be no better than the shot.
            if (_grid.DistanceTo(aim) >= 0.0f && !_world.CrossesLaser(_world.heroPos, aim, 0.5f) &&
                !SeenByAny(aim, nullptr)) {
                Steer(aim, dt);
                return true;
            }
        }
    }
    return false;
}

// Brings the hero back to ground from which planning can succeed. It acts only after half a second
// without a plan, so that a brief gap between plans does not move the hero.
bool AutoPlayer::Recover(float dt) {
    if (_noPlanSince < 0 || static_cast<float>(_frame - _noPlanSince) * dt < kRecoverSeconds)
        return false;
    _grid.Build(_world);
    // On safe ground the missing plan has another cause, and walking would not help.
    if (_grid.HeroOnSafeGround())
        return false;
    glm::vec3 to;
    // A standable place near by is preferred; the last spot with a working plan serves only when
    // there is none.
    if (!_grid.NearestStandable(to)) {
        if (!_hasSafeSpot)
            return false;
        to = _safeSpot;
    }
    if (std::getenv("CORVANE_AUTOPLAY_TRACE"))
        std::fprintf(stderr, "[recover %ld] from (%.2f %.2f %.2f) to (%.2f %.2f %.2f)\n", _frame,
                     _world.heroPos.x, _world.heroPos.y, _world.heroPos.z, to.x, to.y, to.z);
    // Heads there in a straight line and not through NextStep.
    Steer(to, dt);
    return true;
}

// Turns a point in the world into a joystick deflection for one frame. dt must be above zero, as
// it divides the distance.
void AutoPlayer::Steer(const glm::vec3& to, float dt) {
    const glm::vec3 e(to.x - _world.heroPos.x, 0.0f, to.z - _world.heroPos.z);
    const float dist = glm::length(e);
    // Close enough counts as arrived, or the hero would tremble around the point.
    if (dist < 0.04f) {
        SetJoystick(glm::vec2(0.0f));
        return;
    }
    const glm::vec3 dir = e / dist;
    // Near the goal it asks for 0.7 of the remaining way, so the hero does not overshoot. At dt
    // 0.05 a full step is 0.25 units: 0.5 units away gives 1.4, capped at 1, and 0.25 away gives
    // 0.7.
    const float magnitude = std::min(1.0f, dist / (kHeroSpeed * dt) * 0.7f);
    // The joystick is relative to the camera, so the direction is split into its right and forward
    // parts.
    glm::vec2 j(glm::dot(dir, _world.camRight), glm::dot(dir, _world.camForward));
    const float l = glm::length(j);
    if (l < 1e-5f) {
        SetJoystick(glm::vec2(0.0f));
        return;
    }
    // Scaled back to length 1 first, so the speed depends on the distance alone and not on the
    // camera vectors.
    SetJoystick(j / l * magnitude);
}

// The exception is compared by address, so it must point into _world.targets; null excludes
// nobody.
bool AutoPlayer::SeenByAny(const glm::vec3& feet, const TargetInfo* except) const {
    for (const TargetInfo& t : _world.targets) {
        if (&t != except && _world.IsLiveEnemy(t) && _world.EnemySees(t, feet))
            return true;
    }
    return false;
}

// Tells whether a gun would fill its charge before the hero has walked `walk` units to `feet` and
// pressed. The way is treated as straight, which makes this an estimate.
bool AutoPlayer::ShooterThreat(const glm::vec3& feet, float walk) const {
    for (const TargetInfo& t : _world.targets) {
        if (!t.attacker || !_world.IsLiveEnemy(t))
            continue;
        const glm::vec3 gun = t.object->GetTransform().Position();
        const float range = t.attacker->detectPlayerRadius;
        const float atEnd = glm::length(feet - gun);
        if (atEnd > range)
            continue;
        // Seconds of walking inside the range; a gun this close (2 units) does not fire.
        const float outside = std::max(0.0f, glm::length(_world.heroPos - gun) - range);
        // Only the part of the walk inside the range counts: of 9 units with the first 4 outside,
        // 5 remain. The last stretch within 2 units is taken off below.
        float inRange = std::max(0.0f, walk - outside);
        if (atEnd <= 2.0f)
            inRange = std::max(0.0f, inRange - (2.0f - atEnd));
        // Time left at the slowed charging rate: a shootRate of 1 with the timer at 0.4 leaves 0.6
        // / 0.1 = 6 s.
        const float left = (t.attacker->shootRate - t.attacker->ShootTimer()) / kSlowFactor;
        // Allows 0.3 s for the press itself, except right beside the gun.
        if (inRange / kHeroSpeed + (atEnd <= 2.0f ? 0.0f : 0.3f) > left)
            return true;
    }
    return false;
}

bool AutoPlayer::FlightClear(const glm::vec3& from, const glm::vec3& to) const {
    // Without physics nothing can be tested, so the flight counts as clear.
    if (!_world.physics)
        return true;
    // Casts 0.4 units above both points, so the line does not run along the ground they stand on.
    const glm::vec3 up(0.0f, 0.4f, 0.0f);
    return !_world.physics->Linecast(from + up, to + up, kLooseMask);
}

// Estimates a gun's charge when the hero presses after the walk. Starting 4 units outside the
// range and walking 9 gives 5 / 5 * 0.1 = 0.1.
float AutoPlayer::ChargeAtPress(const TargetInfo& gun, float walk) const {
    // Out of reach the charge is back at nothing; in reach it fills slowly on the walk.
    const glm::vec3 at = gun.object->GetTransform().Position();
    const float range = gun.attacker->detectPlayerRadius;
    const float outside = std::max(0.0f, glm::length(_world.heroPos - at) - range);
    const float start = outside > 0.0f ? 0.0f : gun.attacker->ShootTimer();
    return start + std::max(0.0f, walk - outside) / kHeroSpeed * kSlowFactor;
}

// Tells whether the leap from `stand` can end before a gun fires. The charge gathered on the walk
// is added to the time of the action, during which guns charge at full speed.
bool AutoPlayer::ChargeAllows(const TargetInfo& t, const glm::vec3& stand, float walk) const {
    // A web shot has no flight, so there is nothing to time.
    if (t.kind == TargetKind::Bomb || t.kind == TargetKind::Drop)
        return true;
    const glm::vec3 end = _world.InteractPoint(t);
    const float flight = Flat(stand, end) / kLeapSpeed;
    // The action at full speed: the flight, then a strike's wait after reaching the enemy.
    const float seconds = flight + (t.kind == TargetKind::Enemy ? 0.3f : 0.05f);
    for (const TargetInfo& g : _world.targets) {
        if (!g.attacker || !_world.IsLiveEnemy(g))
            continue;
        const glm::vec3 gun = g.object->GetTransform().Position();
        const float rate = g.attacker->shootRate;
        if (&g == &t) {
            // Striking the gun itself: it must not fire before the hero is within 2 units.
            const float left = std::max(0.0f, Flat(stand, gun) - 2.0f) / kLeapSpeed;
            if (ChargeAtPress(g, walk) + left > rate - 0.01f)
                return false;
            continue;
        }
        // A slow gun that finishes its charge during the action and has the hero in reach
        // at its end is a sure hit.
        const float range = g.attacker->detectPlayerRadius + 0.5f;
        const float atEnd = glm::length(end - gun);
        // Leaves out the guns that this timing is not meant for: quick ones, and those that have
        // the hero out of range or within 2 units at the end.
        if (rate <= 0.5f || atEnd > range || atEnd <= 2.0f)
            continue;
        if (glm::length(stand - gun) > range && atEnd > range)
            continue;
        if (ChargeAtPress(g, walk) + seconds >= rate)
            return false;
    }
    return true;
}

// Tells whether the hero may come to rest at `point`: no beam near, nobody watching. The enemy
// about to be struck is passed as the exception, since its sight ends with the strike.
bool AutoPlayer::SafeLanding(const glm::vec3& point, const TargetInfo* except) const {
    // The same point given twice tests a place instead of a way.
    if (_world.CrossesLaser(point, point, 0.8f))
        return false;
    if (SeenByAny(point, except))
        return false;
    if (!except || except->kind != TargetKind::Enemy)
        return true;
    // A strike ends somewhere around the enemy, not exactly where the flight aimed.
    const glm::vec3 e = except->object->GetTransform().Position();
    // Checks the enemy's own place and four points 1.2 units around it, so that a watcher with a
    // view of just one side is noticed.
    for (const glm::vec3& offset : {glm::vec3(0.0f), glm::vec3(1.2f, 0, 0), glm::vec3(-1.2f, 0, 0),
                                    glm::vec3(0, 0, 1.2f), glm::vec3(0, 0, -1.2f)}) {
        if (SeenByAny(e + offset, except))
            return false;
    }
    return true;
}

// Finds where to stand so that the aim ray meets the target. The ray is taken to move along with
// the hero: if it now meets the target's height 6 units ahead and the target is 10 ahead, the hero
// must go 4 units. Spots around that ideal are tried from the cheapest up; `stand` and `cost` are
// written only on success.
bool AutoPlayer::FindStand(const TargetInfo& t, glm::vec3& stand, float& cost) const {
    if (!_world.hasAimRay)
        return false;
    const glm::vec3 origin = _world.aimRay.origin;
    const glm::vec3 d = _world.aimRay.direction;
    // A ray that is level or rising does not come down to the target in a useful distance, and a
    // d.y near zero would make the division below explode.
    if (d.y > -0.05f)
        return false;
    glm::vec3 ref;
    switch (t.kind) {
        case TargetKind::WalkPath: {
            auto* path = static_cast<World::WalkPath*>(t.target);
            // A path can be aimed at along its whole length, so the point nearest to the hero is
            // used; without both ends the object's own position has to do.
            ref = path->HasBothEnds()
                      ? World::WalkPath::NearestPointOnFiniteLine(
                            path->starPoint->GetTransform().Position(),
                            path->endPoint->GetTransform().Position(), _world.heroPos)
                      : t.object->GetTransform().Position();
            break;
        }
        case TargetKind::Drop:
        case TargetKind::Money:
            ref = t.object->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
            break;
        case TargetKind::Bomb:
            ref = t.object->GetTransform().Position() + glm::vec3(0.0f, 0.6f, 0.0f);
            break;
        default:
            ref = _world.InteractPoint(t);
            break;
    }
    // Where the ray crosses the target's height, and so where the hero must stand.
    const float s = (ref.y - origin.y) / d.y;
    const glm::vec3 crossing = origin + d * s;
    glm::vec3 ideal = ref - (crossing - _world.heroPos);
    ideal.y = _world.heroPos.y;
    const glm::vec3 along = FlatDir(d);
    const glm::vec3 side(-along.z, 0.0f, along.x);

    struct Candidate {
        glm::vec3 p;
        float cost;
    };
    // Thirteen steps along the ray times five to the side make 65 candidates. The range along it
    // is wider, up to 3 units either way.
    static constexpr float kAlong[] = {0.0f,  -0.5f, 0.5f,  -1.0f, 1.0f,  -1.5f, 1.5f,
                                       -2.0f, 2.0f,  -2.5f, 2.5f,  -3.0f, 3.0f};
    static constexpr float kSide[] = {0.0f, -0.45f, 0.45f, -0.9f, 0.9f};
    Candidate list[std::size(kAlong) * std::size(kSide)];
    std::size_t n = 0;
    for (float a : kAlong) {
        for (float u : kSide) {
            const glm::vec3 p = ideal + along * a + side * u;
            // A first cost from the straight distance, plus a small charge for standing off to the
            // side.
            list[n++] = {p, Flat(p, _world.heroPos) + std::abs(u) * 0.2f};
        }
    }
    // Nearest by the walk first; the aim's own cast decides.
    for (std::size_t i = 0; i < n; ++i) {
        float y = 0.0f;
        const float walk = _grid.DistanceTo(list[i].p, &y);
        // Swaps the straight distance for the real walk and keeps the sideways charge. A spot that
        // cannot be reached gets a huge cost, sorts to the end and stops the loop below.
        list[i].cost = walk < 0.0f ? 1e9f : walk + list[i].cost - Flat(list[i].p, _world.heroPos);
        // The grid's height replaces the hero's, as the checks that follow depend on it.
        list[i].p.y = y;
    }
    std::sort(list, list + n,
              [](const Candidate& x, const Candidate& y) { return x.cost < y.cost; });
    for (std::size_t i = 0; i < n && list[i].cost < 1e8f; ++i) {
        const glm::vec3 p = list[i].p;
        if (p.y - _world.heroPos.y > 0.6f)
            continue;
        // The shift above is only an estimate, and something else may lie in front; the prediction
        // must name this very target.
        if (_world.PredictAim(p) != t.target)
            continue;
        if (_world.CrossesLaser(p, p, 0.7f) || _world.InShotPath(p, 0.9f))
            continue;
        // Standing in sight is fine only for the moment a leap's press takes; a web shot
        // keeps the hero standing there for a second.
        const bool webShot = t.kind == TargetKind::Bomb || t.kind == TargetKind::Drop;
        if (SeenByAny(p, nullptr) && (webShot || _grid.SeenRunTo(p) > WalkGrid::kMaxSeenRun - 0.5f))
            continue;
        // The cost serves as the length of the walk here, which is slightly too long for spots off
        // to the side and so errs towards caution.
        if (ShooterThreat(p, list[i].cost) || !ChargeAllows(t, p, list[i].cost))
            continue;
        if (t.kind == TargetKind::Enemy && !FlightClear(p, t.object->GetTransform().Position()))
            continue;
        stand = p;
        cost = list[i].cost;
        return true;
    }
    return false;
}

// Counts live enemies by a point 0.95 above their origin, with 0.3 added to the radius: a radius
// of 3 reaches 3.3 units. The target must be a bomb, since its bomb pointer is used unchecked.
int AutoPlayer::BlastKills(const TargetInfo& t) const {
    const glm::vec3 c = t.object->GetTransform().Position();
    int kills = 0;
    for (const TargetInfo& e : _world.targets) {
        if (_world.IsLiveEnemy(e) &&
            glm::length(e.object->GetTransform().Position() + glm::vec3(0, 0.95f, 0) - c) <
                t.bomb->effectRadius + 0.3f)
            ++kills;
    }
    return kills;
}

// Counts live enemies below the load, within its bounding box widened by 0.4 on each side. A
// missing load, collider or box gives 0, and MakePlan then passes the target over.
int AutoPlayer::DropKills(const TargetInfo& t) const {
    if (!t.dropLoad)
        return 0;
    auto* collider = t.dropLoad->GetComponent<Platform::Collider>();
    glm::vec3 lo, hi;
    if (!collider || !collider->Bounds(lo, hi))
        return 0;
    int kills = 0;
    for (const TargetInfo& e : _world.targets) {
        if (!_world.IsLiveEnemy(e))
            continue;
        const glm::vec3 p = e.object->GetTransform().Position();
        if (p.x > lo.x - 0.4f && p.x < hi.x + 0.4f && p.z > lo.z - 0.4f && p.z < hi.z + 0.4f &&
            p.y < lo.y)
            ++kills;
    }
    return kills;
}

// How far `p` is from where the hero would stand to deal with the nearest enemy left.
float AutoPlayer::DistanceToWork(const glm::vec3& p) const {
    // Also the answer when no work is left or the ray is unusable. Two such answers subtract to a
    // gain of 0, so MakePlan sees no progress in a leap.
    float best = 1e9f;
    if (!_world.hasAimRay)
        return best;
    const glm::vec3 origin = _world.aimRay.origin;
    const glm::vec3 d = _world.aimRay.direction;
    for (const TargetInfo& t : _world.targets) {
        // A bomb or load counts as work only while it would kill somebody.
        const bool work = _world.IsLiveEnemy(t) ||
                          (t.kind == TargetKind::Bomb && _world.IsLive(t) && BlastKills(t) > 0) ||
                          (t.kind == TargetKind::Drop && _world.IsLive(t) && DropKills(t) > 0);
        if (!work || d.y > -0.05f)
            continue;
        const glm::vec3 ref = t.object->GetTransform().Position() + glm::vec3(0, 1.0f, 0);
        const glm::vec3 crossing = origin + d * ((ref.y - origin.y) / d.y);
        // The same shift as in FindStand, without its checks: the spot may be unreachable, which
        // is good enough for comparing two places.
        const glm::vec3 stand = ref - (crossing - _world.heroPos);
        best = std::min(best, Flat(p, stand));
    }
    return best;
}

// Whether a gun other than `except` would finish its charge during an action of `seconds`
// at full speed that ends at `end` (time runs fast while the hero leaps and strikes).
bool AutoPlayer::GunFiresDuring(const glm::vec3& end, float seconds,
                                const TargetInfo* except) const {
    // Starts from the gun's present timer and leaves out the walk before the press; ChargeAllows
    // covers that part.
    for (const TargetInfo& t : _world.targets) {
        if (&t == except || !t.attacker || !_world.IsLiveEnemy(t))
            continue;
        const glm::vec3 gun = t.object->GetTransform().Position();
        const float range = t.attacker->detectPlayerRadius + 0.5f;
        // Being in range at either end is enough, with half a unit to spare, since the hero passes
        // through what lies between.
        const bool inRange =
            glm::length(_world.heroPos - gun) <= range || glm::length(end - gun) <= range;
        if (!inRange || glm::length(end - gun) <= 2.0f)
            continue;
        // A timer at 0.7 with an action of 0.35 s reaches 1.05, so a gun with a shootRate of 1
        // would fire. Guns at 0.5 s or quicker are not judged here.
        if (t.attacker->shootRate > 0.5f &&
            t.attacker->ShootTimer() + seconds >= t.attacker->shootRate)
            return true;
    }
    return false;
}

// Makes a new plan in two passes: first targets that kill, then, only if none of them can be
// carried out, leaps that bring the hero closer. The plan ends up invalid when neither pass finds
// anything.
void AutoPlayer::MakePlan() {
    _plan = Plan{};
    _grid.Build(_world);
    auto blocked = [&](const TargetInfo& t) {
        return std::find(_blocked.begin(), _blocked.end(), &t) != _blocked.end();
    };
    float bestScore = -1e9f;
    // Read once per process. The value "2" adds the reason for each target turned down; any value
    // turns on the shorter trace elsewhere.
    static const bool trace = std::getenv("CORVANE_AUTOPLAY_TRACE") != nullptr &&
                              std::string(std::getenv("CORVANE_AUTOPLAY_TRACE")) == "2";
    auto consider = [&](const TargetInfo& t, float value) {
        glm::vec3 stand;
        float cost = 0.0f;
        // The walk only lowers a value, so a target that does not start above the best score is
        // dropped before the costly search for a stand.
        if (value - 0.0f <= bestScore)
            return;
        if (!FindStand(t, stand, cost)) {
            if (trace)
                std::fprintf(stderr, "    %s: no stand\n", t.object->Path().c_str());
            return;
        }
        if (trace)
            std::fprintf(stderr, "    %s: stand (%.1f %.1f %.1f) cost %.1f\n",
                         t.object->Path().c_str(), stand.x, stand.y, stand.z, cost);
        // The action at full speed: a leap's flight (and a strike's wait), or a web shot.
        const glm::vec3 end = t.kind == TargetKind::Bomb || t.kind == TargetKind::Drop
                                  ? stand
                                  : _world.InteractPoint(t);
        // A web shot gets 0 and thereby skips the checks of the flight below.
        const float seconds =
            t.kind == TargetKind::Bomb || t.kind == TargetKind::Drop
                ? 0.0f
                : Flat(stand, end) / kLeapSpeed + (t.kind == TargetKind::Enemy ? 0.35f : 0.05f);
        // Only a gun that ends its charge on the way and still has the hero in range at
        // the end is a sure hit; the slow ones (shootRate about 1 s) are timed this way.
        if (seconds > 0.0f && seconds < 0.6f && GunFiresDuring(end, seconds, &t)) {
            if (trace)
                std::fprintf(stderr, "    %s: a gun fires on the way\n", t.object->Path().c_str());
            return;
        }
        // Nor leap through a shot in flight: the hero meets it at full speed.
        if (seconds > 0.0f && _world.ShotNear(stand, end, 0.7f)) {
            if (trace)
                std::fprintf(stderr, "    %s: a shot on the way\n", t.object->Path().c_str());
            return;
        }
        // The random share stays within 0.01, enough to break ties but not to overrule a real
        // difference in walking.
        const float score = value - cost + _random.Range(0.0f, 0.01f);
        if (score > bestScore) {
            bestScore = score;
            // Points into _world.targets, so the plan is valid only as long as that list stays in
            // place.
            _plan.target = &t;
            _plan.stand = stand;
            _plan.cost = cost;
            _plan.valid = true;
        }
    };

    // Kills first: what takes the most enemies at once, then single strikes.
    for (const TargetInfo& t : _world.targets) {
        if (!_world.IsLive(t) || blocked(t))
            continue;
        if (t.kind == TargetKind::Bomb) {
            // One kill is worth 400 and two 500, against 200 for a strike, or 210 when the enemy
            // carries a gun. The walk is subtracted in units, so a strike wins only if the web
            // shot needs a far longer way.
            if (const int kills = BlastKills(t); kills > 0)
                consider(t, 300.0f + 100.0f * static_cast<float>(kills));
        } else if (t.kind == TargetKind::Drop) {
            if (const int kills = DropKills(t); kills > 0)
                consider(t, 300.0f + 100.0f * static_cast<float>(kills));
        } else if (t.kind == TargetKind::Enemy) {
            const glm::vec3 e = t.object->GetTransform().Position();
            const glm::vec3 landing = e + FlatDir(_world.heroPos - e) * 0.75f;
            // Tested before FindStand because it does not depend on the stand: a watched landing
            // rules the strike out from anywhere.
            if (!SafeLanding(landing, &t)) {
                if (trace)
                    std::fprintf(stderr, "    %s: watched landing\n", t.object->Path().c_str());
                continue;
            }
            float value = 200.0f;
            if (t.attacker)
                value += 10.0f;
            consider(t, value);
        }
    }
    if (_plan.valid)
        return;

    // Then a leap that brings the hero nearer to what is left (or picks up a bill on the way).
    const float here = DistanceToWork(_world.heroPos);
    for (std::size_t i = 0; i < _world.targets.size(); ++i) {
        const TargetInfo& t = _world.targets[i];
        if (t.kind == TargetKind::Enemy || t.kind == TargetKind::Bomb || t.kind == TargetKind::Drop)
            continue;
        if (!_world.IsLive(t) || blocked(t))
            continue;
        glm::vec3 landing = _world.InteractPoint(t);
        if (t.kind == TargetKind::WalkPath) {
            auto* path = static_cast<World::WalkPath*>(t.target);
            if (path->HasBothEnds())
                landing = World::WalkPath::NearestPointOnFiniteLine(
                    path->starPoint->GetTransform().Position(),
                    path->endPoint->GetTransform().Position(), _world.heroPos);
        }
        if (t.kind == TargetKind::Money)
            landing = t.object->GetTransform().Position();
        // Leaves out the path the hero is on and landings closer than one unit, which would use up
        // a press without getting anywhere.
        if (_world.hero->CurrentWalkPathObject() == t.object ||
            Flat(landing, _world.heroPos) < 1.0f)
            continue;
        if (!SafeLanding(landing, nullptr))
            continue;
        const float gain = here - DistanceToWork(landing);
        const float visits = static_cast<float>(i < _visits.size() ? _visits[i] : 0);
        // Each earlier visit cancels 6 units of gain, which keeps the hero from leaping to and
        // fro. A gain of 4 is worth 20 at first and -10 after one visit, so it is then dropped.
        float value = gain * 5.0f - visits * 30.0f;
        // A bill is worth a small detour even without progress; other leaps need a gain of at
        // least half a unit.
        if (t.kind == TargetKind::Money)
            value += 8.0f;
        else if (gain < 0.5f)
            continue;
        if (value <= 0.0f)
            continue;
        consider(t, value);
    }
}

}  // namespace Corvane::Autoplay
