/*
 * Checks the segment between two points for a player on each Update, then redraws the beam if
 * autoUpdate is on. The two physics queries are independent: the linecast with attackLayer decides
 * the kill, while the raycast with hitLayer decides where the drawn line ends.
 */
#include "world/Laser.h"

#include "game/contracts/FindContract.h"
#include "game/contracts/IPlayer.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeBuilder.h"

namespace Corvane::World {

namespace {

// Unit vector between two points, or exactly zero when they are 1e-5 or less apart, which avoids
// dividing by zero. Face and Redraw test for that exact zero.
glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    return len > 1e-5f ? d / len : glm::vec3(0.0f);
}

// A zero direction has no rotation to look along, so the object keeps the one it has. Negated zero
// still compares equal to zero, so passing -u is covered too.
void Face(Platform::GameObject* object, const glm::vec3& forward) {
    if (object && forward != glm::vec3(0.0f))
        object->GetTransform().SetRotation(Platform::Math::LookRotation(forward));
}

}  // namespace

void Laser::Describe(Platform::TypeBuilder<Laser>& t) {
    t.Field("hitLayer", &Laser::hitLayer)
        .Field("beamStart", &Laser::beamStart)
        .Field("beamEnd", &Laser::beamEnd)
        .Field("attackLayer", &Laser::attackLayer)
        .Field("pointA", &Laser::pointA)
        .Field("pointB", &Laser::pointB)
        .Field("lineRenderer", &Laser::lineRenderer)
        .Field("autoUpdate", &Laser::autoUpdate);
}

// Draws the full A to B line once, without the hitLayer cut. With autoUpdate off, Update does not
// touch the line again.
void Laser::Awake() {
    if (!pointA || !pointB || !lineRenderer)
        return;
    lineRenderer->SetPosition(0, pointA->GetTransform().Position());
    lineRenderer->SetPosition(1, pointB->GetTransform().Position());
}

void Laser::Update() {
    if (!pointA || !pointB) {
        if (!_warnedUnset) {
            _warnedUnset = true;
            Platform::Log::Warning("Laser \"{}\": pointA or pointB is not set, the beam is off",
                                   GetGameObject().Path());
        }
        return;
    }
    const glm::vec3 a = pointA->GetTransform().Position();
    const glm::vec3 b = pointB->GetTransform().Position();
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);

    // The lethal segment is the whole of A..B, wherever the drawn beam stops.
    Platform::RaycastHit hit;
    if (world && world->Linecast(a, b, hit, attackLayer)) {
        if (Core::IPlayer* player = Core::FindContract<Core::IPlayer>(hit))
            player->DieFromLaser(*this);
    }
    if (autoUpdate)
        Redraw(a, b);
}

void Laser::Redraw(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 u = Direction(a, b);
    // Turned before the lineRenderer check, so the end effects work without a line.
    Face(beamStart.Get(), u);
    Face(beamEnd.Get(), -u);
    if (!lineRenderer)
        return;
    lineRenderer->SetPosition(0, a);
    // B is the end when the ray hits nothing. The ray is not limited to B: with A at x = 0, B at x
    // = 10 and the first surface at x = 30, the line is drawn to 30.
    glm::vec3 end = b;
    Platform::RaycastHit hit;
    Platform::PhysicsWorld* world = Platform::PhysicsWorldOf(*this);
    if (world && u != glm::vec3(0.0f) && world->Raycast(a, u, hit, kDrawDistance, hitLayer))
        end = hit.point;
    lineRenderer->SetPosition(1, end);
}

}  // namespace Corvane::World
