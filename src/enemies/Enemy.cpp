/*
 * Runs an enemy's frame loop and its death. Start hands the enemy to the EnemyManager and Setup
 * gives it the hero; without a hero nothing is detected. Update refreshes the watched flag first
 * and the detection timer second. The ways to die differ in what they do beforehand and meet in
 * OnEnemyDie, which _hasDied lets through once. _isAlive can turn false earlier, so the two flags
 * do not mean the same.
 */
#include "enemies/Enemy.h"

#include <array>
#include <typeinfo>

#include "core/GameManager.h"
#include "enemies/EnemyAttacker.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyVision.h"
#include "game/LevelManager.h"
#include "game/contracts/IPlayer.h"
#include "gameplay/Health.h"
#include "modules/wallets/Wallet.h"
#include "platform/animation/Animator.h"
#include "platform/app/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/effects/OffScreenMarker.h"
#include "platform/effects/Outline.h"
#include "platform/effects/VisionCone.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Operations.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::EnemySystem {

namespace {

// Summed frame times fall a hair short of a whole duration (sixty frames of 1/60 s sum
// to 0.99999994 in float); without this the detection would come one frame late.
constexpr float kTimerTolerance = 1e-5f;

const int kDieHash = Platform::Animator::StringToHash("Die");

// The enemy a collider belongs to: on its object or the nearest ancestor. Tries the exact
// class before the general look-up: the watcher search asks this of every collider it
// finds, and a dynamic_cast over each component of each object is most of its cost.
Enemy* EnemyOf(const Platform::GameObject& object) {
    for (const Platform::GameObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (typeid(*c) == typeid(Enemy) && Platform::IsLiveComponent(*c))
                return static_cast<Enemy*>(c.get());
        }
    }
    // Reached when no exact match was found: this look-up also accepts a class derived from Enemy,
    // which the typeid comparison rejects.
    return object.GetComponentInParent<Enemy>();
}

// A scene without a GameManager counts as not in game, so detection stays off there.
bool GameIsOn() {
    const Tessel::Core::GameManager* game = Tessel::Core::GameManager::Instance();
    return game && game->CurrentState() == Tessel::Core::GameState::InGame;
}

}  // namespace

void Enemy::Describe(Platform::TypeBuilder<Enemy>& t) {
    t.Field("enemyLayer", &Enemy::enemyLayer)
        .Field("enemySearchRadius", &Enemy::enemySearchRadius)
        .Field("detectDuration", &Enemy::detectDuration)
        .Field("aimSprite", &Enemy::aimSprite)
        .Field("aimColor", &Enemy::aimColor)
        .Field("redColor", &Enemy::redColor)
        .Field("greenColor", &Enemy::greenColor)
        .Field("col", &Enemy::col)
        .Field("body", &Enemy::body)
        .Field("aimPoint", &Enemy::aimPoint)
        .Field("health", &Enemy::health)
        .Field("animator", &Enemy::animator)
        .Field("enemyVision", &Enemy::enemyVision)
        .Field("outline", &Enemy::outline)
        .Field("visionCone", &Enemy::visionCone)
        .Field("enemySkin", &Enemy::enemySkin)
        .Field("deadMaterial", &Enemy::deadMaterial)
        .Field("wallet", &Enemy::wallet)
        .Field("reward", &Enemy::reward)
        .Field("dieFeedbacks", &Enemy::dieFeedbacks);
}

// A look-up runs only where the scene left the reference unset and may still find nothing, so the
// code below tests vision and animator before use.
void Enemy::Awake() {
    if (!enemyVision)
        enemyVision.Reset(GetGameObject().GetComponent<EnemyVision>());
    if (!health)
        health.Reset(GetGameObject().GetComponent<Tessel::Gameplay::Health>());
    if (!animator)
        animator.Reset(GetGameObject().GetComponentInChildren<Platform::Animator>(true));
}

void Enemy::Start() {
    if (EnemyManager* registry = EnemyManager::Instance())
        registry->RegisterEnemy(*this);
    else
        Platform::Log::Warning("Enemy {}: no EnemyManager in the scene to register with",
                               GetGameObject().Name());
}

// The hero is stored first, so PlayerController already answers when the attacker's Setup runs.
// With a null hero, Update detects nothing and Kill does not turn the enemy.
void Enemy::Setup(EnemyManager&, Core::IPlayer* playerController) {
    _playerController.Reset(playerController);
    if (auto* attacker = GetGameObject().GetComponentInChildren<EnemyAttacker>(true))
        attacker->Setup();
}

// The asking point is ignored: an enemy offers the same point from every side.
glm::vec3 Enemy::GetInteractPoint(const glm::vec3&) {
    return GetInteractPoint();
}

glm::vec3 Enemy::GetInteractPoint() const {
    if (const Platform::GameObject* p = aimPoint.Get())
        return p->GetTransform().Position();
    return GetTransform().Position();
}

void Enemy::Update() {
    // From PrepareToDie on, a grabbed enemy neither searches nor detects, although its death
    // sequence waits for KillGrab.
    if (!_isAlive)
        return;
    SetCanAnyEnemySeeMe(SearchWatchers());

    Core::IPlayer* player = _playerController.Get();
    EnemyVision* vision = enemyVision.Get();
    _seesPlayer = false;
    // The sight test stands last, so it is skipped when a plain flag already rules detection out.
    // Once the hero is detected this condition fails, so from the next frame SeesPlayer reads
    // false and the timer zero.
    if (!_hasDetectedPlayer && player && vision && player->IsIdle() && GameIsOn() &&
        vision->CanSeeObject(player->PlayerObject())) {
        _seesPlayer = true;
        _detectTimer += Platform::Engine::Clock().DeltaTime();
        if (_detectTimer >= detectDuration - kTimerTolerance)
            DetectPlayer();
        return;
    }
    // Sight has to be unbroken: with detectDuration 1, 0.9 s of sight and one frame without it
    // start again from 0, and a full second is needed.
    _detectTimer = 0.0f;
}

bool Enemy::SearchWatchers() {
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    if (!world)
        return false;
    // Left uninitialised on purpose of the loop below, which reads just the first n entries that
    // the overlap filled.
    std::array<Platform::Collider*, kMaxWatcherColliders> found;
    const int n = world->OverlapSphereNonAlloc(GetTransform().Position(), enemySearchRadius, found,
                                               enemyLayer);
    const Platform::GameObject& self = GetGameObject();
    const Platform::Collider* own = col.Get();
    for (int i = 0; i < n; ++i) {
        // Skips the main collider before the walk up the parents; other colliders of this enemy
        // are caught by the comparison with this.
        if (found[i] == own)
            continue;
        // A collider on the enemy layer without an enemy above it has no sight to ask.
        Enemy* other = EnemyOf(found[i]->GetGameObject());
        // The dead do not watch: a body collider left on after death must not keep a
        // fellow red.
        if (!other || other == this || !other->_isAlive)
            continue;
        // The fellow's vision is asked about this object, not the reverse. A fellow without an
        // EnemyVision does not count as a watcher.
        const EnemyVision* vision = other->enemyVision.Get();
        if (vision && vision->CanSeeObject(self))
            return true;
    }
    return false;
}

void Enemy::SetCanAnyEnemySeeMe(bool watched) {
    if (watched == _canAnyEnemySeeMe)
        return;
    // Stored even without an outline, since CanAnyEnemySeeMe reports it to others.
    _canAnyEnemySeeMe = watched;
    if (Platform::Outline* o = outline.Get())
        o->color = watched ? redColor : greenColor;
}

void Enemy::DetectPlayer() {
    // Set before the level is told, so the single detection is spent even when there is no
    // LevelManager.
    _hasDetectedPlayer = true;
    Platform::Log::Info("Detect Player!");
    if (Core::LevelManager* level = Core::LevelManager::Instance())
        level->OnEnemyDetectPlayer(this);
}

void Enemy::Kill() {
    if (_hasDied)
        return;  // a second strike on the body does not turn it
    if (Core::IPlayer* player = _playerController.Get()) {
        const glm::vec3 e = GetTransform().Position();
        const glm::vec3 h = player->Position();
        // Height is dropped so that the enemy turns without tilting: from (0, 0, 0) to a hero at
        // (3, 2, 4) the direction is (3, 0, 4). A hero straight above or below leaves no
        // direction, and the rotation stays.
        const glm::vec3 forward(h.x - e.x, 0.0f, h.z - e.z);
        if (glm::length(forward) > 1e-5f)
            GetTransform().SetRotation(Platform::Math::LookRotation(forward));
    }
    _isAlive = false;
    OnEnemyDie();
}

// HasDied stays false until KillGrab, but fellow enemies already skip this one in their watcher
// search.
void Enemy::PrepareToDie() {
    _isAlive = false;
}

void Enemy::KillGrab() {
    _isAlive = false;
    // The death sequence switches off col, not the collider on body, so that one is handled here.
    if (Platform::GameObject* b = body.Get()) {
        if (auto* c = b->GetComponent<Platform::Collider>())
            c->SetEnabled(false);
    }
    OnEnemyDie();
}

// Unlike Kill, this neither turns the enemy nor clears _isAlive first; the sequence clears it
// midway.
void Enemy::DieExplosion(Platform::Component*) {
    OnEnemyDie();
}

void Enemy::DieFallObject(Platform::Component*) {
    OnEnemyDie();
}

void Enemy::OnEnemyDie() {
    // IsAlive cannot guard this: Kill and PrepareToDie clear it before the sequence runs.
    if (_hasDied)
        return;
    // Set before any listener runs, so a kill triggered from one of the calls below returns at
    // once.
    _hasDied = true;
    _seesPlayer = false;

    if (Platform::Outline* o = outline.Get())
        o->SetOn(false);
    if (EnemyVision* vision = enemyVision.Get())
        vision->Die();
    OnEnemyAction.Invoke("OnDie");
    if (EnemyManager* registry = EnemyManager::Instance())
        registry->OnEnemyKilled(*this);
    // After a blast or a falling object _isAlive is still true up to here, so OnEnemyKilled can
    // meet an enemy with both IsAlive and HasDied true.
    _isAlive = false;
    if (Platform::Animator* a = animator.Get())
        a->SetTrigger(kDieHash);
    if (Platform::Collider* c = col.Get())
        c->SetEnabled(false);
    if (Platform::FeedbackPlayer* f = dieFeedbacks.Get())
        f->Play();
    OnDie.Invoke();
    // Matched by operation name, so the string must stay equal to the name the components beneath
    // use.
    Platform::CallOperationInChildren(GetGameObject(), "OnDie");
    if (auto* marker = GetGameObject().GetComponentInChildren<Platform::OffScreenMarker>())
        marker->SetEnabled(false);
    if (Platform::MeshRenderer* skin = enemySkin.Get()) {
        if (deadMaterial)
            skin->SetSharedMaterial(deadMaterial);
        // Not every mesh has blend shapes, so the count is tested before shape 0 is set to 100.
        if (auto* mesh = skin->GetGameObject().GetComponent<Platform::MeshFilter>();
            mesh && mesh->BlendShapeCount() > 0)
            mesh->SetBlendShapeWeight(0, 100.0f);
    }
    // Paid last: listeners of OnDie run before the reward, 10 by default, is added.
    if (wallet)
        wallet->Add(reward);
}

}  // namespace Corvane::EnemySystem
