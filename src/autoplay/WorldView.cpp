/*
 * Keeps a picture of the running level and answers questions about places the hero is not standing
 * in yet. Gather finds the hero, the level and its objects; Refresh then reads what changes from
 * moment to moment, such as the hero's position, the aim ray and the laser beams. The questions
 * rest on both, so the order is Gather, Refresh, then ask. Sight and aim are worked out for a
 * given feet position, with the physics world supplying cover and hits, while laser and shot tests
 * are plain distances seen from above.
 */
#include "autoplay/WorldView.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "enemies/Enemy.h"
#include "enemies/EnemyAttacker.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/EnemyVision.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/contracts/FindContract.h"
#include "game/contracts/IAimTarget.h"
#include "platform/app/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/effects/VisionCone.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerAim.h"
#include "player/PlayerController.h"
#include "world/Bomb.h"
#include "world/FallObject.h"
#include "world/FallObjectAimTarget.h"
#include "world/Laser.h"
#include "world/MoneyBill.h"
#include "world/WalkPath.h"
#include "world/WalkPoint.h"
#include "world/WalkPointMoving.h"

namespace Corvane::Autoplay {

namespace {

constexpr int kHeroLayer = 8;
// What the hero stands on: ground, walk paths, walk points.
constexpr Platform::LayerMask kGroundMask{(1u << 9) | (1u << 10) | (1u << 11)};

// A vector with no horizontal part gives zero rather than a division by zero.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : glm::vec3(0.0f);
}

// Distance between the segments p0-p1 and q0-q1, in the ground plane.
float SegmentDistance2D(glm::vec2 p0, glm::vec2 p1, glm::vec2 q0, glm::vec2 q1) {
    // Clamping t keeps the nearest point on the segment. A segment of no length counts as its
    // point a, which ShotNear and InShotPath rely on when they pass the same point twice.
    auto pointSeg = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        const float l2 = glm::dot(ab, ab);
        const float t = l2 > 1e-10f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + ab * t));
    };
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    const glm::vec2 r = p1 - p0, s = q1 - q0;
    const float den = cross(r, s);
    // den is near zero for parallel segments and for points, which go straight to the end point
    // distances. For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and t and u are both 0.5: they cross,
    // so the distance is 0.
    if (std::abs(den) > 1e-8f) {
        const float t = cross(q0 - p0, s) / den;
        const float u = cross(q0 - p0, r) / den;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f)
            return 0.0f;
    }
    // Segments that do not cross are closest at an end of one of them, so four point distances
    // settle it.
    return std::min(std::min(pointSeg(p0, q0, q1), pointSeg(p1, q0, q1)),
                    std::min(pointSeg(q0, p0, p1), pointSeg(q1, p0, p1)));
}

}  // namespace

bool WorldView::Gather() {
    hero = Platform::Engine::Scenes().FindFirst<Player::PlayerController>();
    Core::LevelManager* levels = Core::LevelManager::Instance();
    level = levels ? levels->CurrentLevel() : nullptr;
    if (!hero || !level) {
        // Clearing the hero also when only the level is missing makes Refresh return at once.
        hero = nullptr;
        return false;
    }
    aim = hero->PlayerAimComponent();
    physics = Platform::PhysicsWorldOf(*hero);
    levelRoot = &level->GetGameObject();
    // The object lists are built once for each level root. Hero, aim and physics above are looked
    // up on every call, but objects joining the same level later are not added to the lists.
    if (_gatheredRoot == levelRoot)
        return true;
    _gatheredRoot = levelRoot;
    targets.clear();
    laserComponents.clear();

    for (auto* e : levelRoot->GetComponentsInChildren<EnemySystem::Enemy>(true)) {
        TargetInfo t;
        t.kind = TargetKind::Enemy;
        t.object = &e->GetGameObject();
        t.target = e;
        t.enemy = e;
        t.attacker = t.object->GetComponentInChildren<EnemySystem::EnemyAttacker>(true);
        targets.push_back(t);
    }
    for (auto* b : levelRoot->GetComponentsInChildren<World::Bomb>(true)) {
        TargetInfo t;
        t.kind = TargetKind::Bomb;
        t.object = &b->GetGameObject();
        t.target = b;
        t.bomb = b;
        targets.push_back(t);
    }
    for (auto* d : levelRoot->GetComponentsInChildren<World::FallObjectAimTarget>(true)) {
        TargetInfo t;
        t.kind = TargetKind::Drop;
        t.object = &d->GetGameObject();
        t.target = d;
        t.drop = d;
        // dropLoad stays unset when the aim target has no load; IsLive then reports the drop as
        // not live.
        if (World::FallObject* load = d->fallObject.Get())
            t.dropLoad = &load->GetGameObject();
        targets.push_back(t);
    }
    auto add = [&](TargetKind kind, Core::IAimTarget* target, Platform::GameObject& object) {
        TargetInfo t;
        t.kind = kind;
        t.object = &object;
        t.target = target;
        targets.push_back(t);
    };
    for (auto* w : levelRoot->GetComponentsInChildren<World::WalkPoint>(true))
        add(TargetKind::WalkPoint, w, w->GetGameObject());
    for (auto* w : levelRoot->GetComponentsInChildren<World::WalkPointMoving>(true))
        add(TargetKind::WalkPointMoving, w, w->GetGameObject());
    for (auto* w : levelRoot->GetComponentsInChildren<World::WalkPath>(true))
        add(TargetKind::WalkPath, w, w->GetGameObject());
    for (auto* m : levelRoot->GetComponentsInChildren<World::MoneyBill>(true)) {
        add(TargetKind::Money, m, m->GetGameObject());
        // add has just put this bill's entry at the back, so nothing may be pushed between the two
        // lines.
        targets.back().bill = m;
    }
    laserComponents = levelRoot->GetComponentsInChildren<World::Laser>(true);

    projectiles.clear();
    // Shots are looked for under every root of the active scene, so one that is not a child of the
    // level is found too.
    for (const auto& root : Platform::Engine::Scenes().ActiveScene().Roots())
        root->GetComponentsInChildren(projectiles, true);
    return true;
}

void WorldView::Refresh() {
    if (!hero)
        return;
    heroPos = hero->GetTransform().Position();
    // Reset first, so that without a camera or a crosshair position PredictAim gives no target
    // instead of using an old ray.
    hasAimRay = false;
    const Platform::Camera* camera = Platform::Camera::Main(hero->Services());
    const Platform::RectTransform* crosshair = aim ? aim->aimPointUI.Get() : nullptr;
    if (camera && crosshair) {
        if (auto point = crosshair->ScreenPosition()) {
            aimRay = camera->ScreenPointToRay(*point);
            hasAimRay = true;
        }
        // A shake moves the camera off its rig for a moment; plans are made from the rig's
        // rest place, where the camera settles again.
        cameraShaking = false;
        // Only the ray's origin is moved back by the camera's offset from its rig; the direction
        // stays as the camera has it. With the camera 0.1 to the right of the rig, the origin
        // shifts 0.1 to the left.
        if (camera->followVirtualCameras) {
            if (const Platform::VirtualCamera* rig =
                    Platform::VirtualCamera::Live(hero->Services())) {
                cameraShaking = rig->IsShaking();
                aimRay.origin -= camera->GetTransform().Position() - rig->GetTransform().Position();
            }
        }
        const Platform::Transform& ct = camera->GetTransform();
        camRight = Flat(ct.Right());
        camForward = Flat(ct.Forward());
    }
    // Beam ends are read anew each time, so moving lasers are followed, and lasers that are
    // switched off drop out. CrossesLaser therefore needs no check of its own.
    lasers.clear();
    for (World::Laser* l : laserComponents) {
        if (!l->IsActiveAndEnabled() || !l->pointA || !l->pointB)
            continue;
        lasers.push_back(
            {l->pointA->GetTransform().Position(), l->pointB->GetTransform().Position()});
    }
}

bool WorldView::IsLive(const TargetInfo& t) const {
    // This comes before the switch so that the component pointers are only used for an object that
    // is there and active.
    if (!t.object || !t.object->ActiveInHierarchy())
        return false;
    switch (t.kind) {
        case TargetKind::Enemy:
            return t.enemy->IsAlive();
        case TargetKind::Drop: {
            World::FallObject* load = t.drop->fallObject.Get();
            return load && !load->IsReleased();
        }
        case TargetKind::Money:
            return !t.bill->IsCollected();
        default:
            return true;
    }
}

// Unlike IsLive this does not ask whether the object is active. It also guards EnemySees, which
// needs the enemy pointer set.
bool WorldView::IsLiveEnemy(const TargetInfo& t) const {
    return t.kind == TargetKind::Enemy && t.object && t.enemy->IsAlive();
}

glm::vec3 WorldView::InteractPoint(const TargetInfo& t) const {
    return t.target->GetInteractPoint(t.object->GetTransform().Position());
}

// Works in two stages: the feet must be inside the cone or within touch range, and then nothing
// may block the way to them. An enemy without vision sees nothing.
bool WorldView::EnemySees(const TargetInfo& t, const glm::vec3& feet) const {
    const EnemySystem::EnemyVision* vision = t.enemy->GetEnemyVision();
    if (!vision)
        return false;
    const Platform::Transform& self = vision->GetTransform();
    const glm::vec3 e = self.Position();
    const glm::vec3 d(feet.x - e.x, 0.0f, feet.z - e.z);
    const float h = glm::length(d);
    const float dy = feet.y - e.y;
    bool inView = false;
    const Platform::VisionCone* c = vision->cone.Get();
    // Range is measured flat and height separately, so a hero far below the enemy can be out of
    // view even when close by on the map.
    if (c && h < c->range && dy < vision->visionHeightAbove && dy > -vision->visionHeightBelow) {
        const glm::vec3 f = self.Forward();
        const float lengths = glm::length(f) * h;
        const double half = glm::radians(static_cast<double>(c->angle) * 0.5);
        // Straight above or below the enemy there is no direction to compare, so any cone wider
        // than zero counts as seeing.
        if (lengths < 1e-15f) {
            inView = half > 0.0;
        } else {
            const double cosine =
                std::clamp(static_cast<double>(glm::dot(f, d)) / lengths, -1.0, 1.0);
            // A larger cosine means a smaller angle. A 90 degree cone has a half angle of 45 and a
            // limit of about 0.707; feet 40 degrees off give about 0.766 and are in view. The test
            // on half keeps a cone of zero width from seeing.
            inView = half > 0.0 && cosine > std::cos(half);
        }
    }
    // Touch range works in every direction and in full 3D, so it also catches a hero behind the
    // enemy.
    if (!inView && glm::length(feet - e) >= vision->touchRange)
        return false;
    // Leaving here avoids dividing by a zero h below. Without physics there is no cover to find,
    // so in view means seen.
    if (h <= 1e-5f || !physics)
        return true;
    // The hero's own capsule is not where it is asked about: leave its layer out.
    Platform::LayerMask mask = vision->visionMask;
    mask.value &= ~(1u << kHeroLayer);
    // The ray runs level at the height of the vision object, not down to the feet, so cover lower
    // than that does not hide the hero.
    return !physics->Raycast(e, d / h, h, mask, Platform::QueryTriggerInteraction::Ignore);
}

// Searches from rise above p to drop below it. On failure y keeps its old value, so check the
// result first.
bool WorldView::GroundAt(const glm::vec3& p, float rise, float drop, float& y) const {
    if (!physics)
        return false;
    Platform::RaycastHit hit;
    const glm::vec3 from(p.x, p.y + rise, p.z);
    if (!physics->Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), hit, rise + drop, kGroundMask,
                          Platform::QueryTriggerInteraction::Ignore))
        return false;
    y = hit.point.y;
    return true;
}

Core::IAimTarget* WorldView::PredictAim(const glm::vec3& feet) const {
    if (!hasAimRay || !aim || !physics)
        return nullptr;
    // Takes the camera to move along with the hero: for feet 2 m further on, the ray starts 2 m
    // further on with the same direction.
    const glm::vec3 origin = aimRay.origin + (feet - heroPos);
    std::array<Platform::RaycastHit, 10> hits;
    const int count = physics->SphereCastNonAlloc(origin, aim->sphereRadius, aimRay.direction, hits,
                                                  aim->maxDistance, aim->aimLayer);
    Core::IAimTarget* best = nullptr;
    int bestPriority = INT_MIN;
    for (int i = 0; i < count && i < static_cast<int>(hits.size()); ++i) {
        const Platform::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (!hit.collider || !(hit.distance > aim->minDistance))
            continue;
        // Something on the obstacle layer between the ray's origin and the hit hides that target,
        // however high its priority.
        if (physics->Linecast(origin, hit.point, aim->obstacleLayer))
            continue;
        Core::IAimTarget* target = Core::FindContract<Core::IAimTarget>(hit);
        // The highest priority wins, not the nearest hit; on a tie the first one in the list
        // stays.
        if (target && target->Priority() > bestPriority) {
            best = target;
            bestPriority = target->Priority();
        }
    }
    return best;
}

// Reads what the hero's aim holds at this moment, where PredictAim works it out for another place.
Core::IAimTarget* WorldView::MarkedTarget() const {
    const Core::AimResult& result = hero->CurrentAim();
    if (!result.IsActive)
        return nullptr;
    return result.AimTarget.Get();
}

bool WorldView::CrossesLaser(const glm::vec3& p, const glm::vec3& q, float margin) const {
    for (const LaserInfo& l : lasers) {
        // The beam must pass through the hero's height (the capsule is about 1.8 tall).
        const float low = std::min(l.a.y, l.b.y), high = std::max(l.a.y, l.b.y);
        const float feet = std::min(p.y, q.y);
        // The beam's whole height span is compared with a band from 0.2 below the lower feet to
        // 2.0 above them. With feet at 0, a level beam at 2.5 passes overhead and is ignored.
        // Passing the same point as p and q tests a single spot.
        if (high < feet - 0.2f || low > feet + 2.0f)
            continue;
        if (SegmentDistance2D({p.x, p.z}, {q.x, q.z}, {l.a.x, l.a.z}, {l.b.x, l.b.z}) < margin)
            return true;
    }
    return false;
}

bool WorldView::ShotNear(const glm::vec3& p, const glm::vec3& q, float margin) const {
    for (const EnemySystem::EnemyProjectile* shot : projectiles) {
        if (!shot->IsActive() || !shot->GetGameObject().ActiveInHierarchy())
            continue;
        const glm::vec3 at = shot->GetTransform().Position();
        // Looks only at where the shot is now, as a point, and ignores its height; InShotPath
        // covers where it is heading.
        if (SegmentDistance2D({p.x, p.z}, {q.x, q.z}, {at.x, at.z}, {at.x, at.z}) < margin)
            return true;
    }
    return false;
}

bool WorldView::InShotPath(const glm::vec3& feet, float margin) const {
    for (const EnemySystem::EnemyProjectile* p : projectiles) {
        if (!p->IsActive() || !p->GetGameObject().ActiveInHierarchy())
            continue;
        const glm::vec3 from = p->GetTransform().Position();
        // The path starts at the shot and runs forward only, so feet it has already passed count
        // only while they are within the margin of it.
        const glm::vec3 to = from + p->Direction() * 30.0f;
        if (SegmentDistance2D({from.x, from.z}, {to.x, to.z}, {feet.x, feet.z}, {feet.x, feet.z}) <
            margin)
            return true;
    }
    return false;
}

}  // namespace Corvane::Autoplay
