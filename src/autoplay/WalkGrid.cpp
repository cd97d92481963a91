/*
 * Builds a 69 by 69 map of the ground around the hero and answers where it can walk, hide or
 * stand. Build does the work in two passes: rays and sight tests fill in each cell, then a search
 * from the hero's cell writes the cost, the run in sight and the previous cell of each route. The
 * queries only read those results, so Build has to run before them and again when the world has
 * moved. A negative dist marks a cell without a route.
 */
#include "autoplay/WalkGrid.h"

#include <cmath>
#include <queue>

#include "autoplay/WorldView.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Corvane::Autoplay {

namespace {

// Ground, walk paths and walk points to stand on; enemies and walls to keep out of.
constexpr std::uint32_t kGroundLayers = (1u << 9) | (1u << 10) | (1u << 11);
constexpr Platform::LayerMask kSurveyMask{kGroundLayers | (1u << 12) | (1u << 13)};
// Loose objects (a fallen beam or crate) the hero bumps into but cannot climb.
constexpr Platform::LayerMask kLooseMask{1u << 0};
constexpr float kBodyHeight = 1.6f;
constexpr float kMaxStepUp = 0.45f;   // the most the ground may rise between cells
constexpr float kMaxStepDown = 4.0f;  // a drop the hero just walks off (a pad, a ledge)
// The survey looks down from this far above the hero, deep enough to see a full drop.
constexpr float kSurveyRise = 2.5f;

}  // namespace

// Rounds to the nearest cell centre, so a cell reaches 0.25 m each way: with the origin at -17, x
// = 0.3 gives 35, whose centre is 0.5. Using floor keeps points just outside the low edge negative
// instead of folding them into cell 0.
int WalkGrid::IndexOf(const glm::vec3& p) const {
    const int i = static_cast<int>(std::floor((p.x - _origin.x) / kCell + 0.5f));
    const int j = static_cast<int>(std::floor((p.z - _origin.z) / kCell + 0.5f));
    if (i < 0 || j < 0 || i >= _side || j >= _side)
        return -1;
    return j * _side + i;
}

glm::vec3 WalkGrid::CenterOf(int index) const {
    const Cell& c = _cells[static_cast<std::size_t>(index)];
    return {_origin.x + static_cast<float>(index % _side) * kCell, c.y,
            _origin.z + static_cast<float>(index / _side) * kCell};
}

void WalkGrid::Build(const WorldView& world) {
    _cells.assign(static_cast<std::size_t>(_side * _side), Cell{});
    const glm::vec3 hero = world.heroPos;
    // The origin snaps to whole cells, so centres keep their world positions while the hero moves:
    // hero.x = 3.2 rounds to 3.0 and puts the origin at -14.0. The hero is then always in the
    // middle cell.
    _origin = glm::vec3(std::round(hero.x / kCell) * kCell - kHalf * kCell, hero.y,
                        std::round(hero.z / kCell) * kCell - kHalf * kCell);
    _start = -1;
    _hero = hero;
    if (!world.physics)
        return;
    for (int index = 0; index < _side * _side; ++index) {
        Cell& cell = _cells[static_cast<std::size_t>(index)];
        const glm::vec3 top(_origin.x + static_cast<float>(index % _side) * kCell,
                            hero.y + kSurveyRise,
                            _origin.z + static_cast<float>(index / _side) * kCell);
        Platform::RaycastHit hit;
        // The ray starts 2.5 above the hero's feet and is 7 long, so it finds ground down to 4.5
        // below them.
        if (!world.physics->Raycast(top, glm::vec3(0.0f, -1.0f, 0.0f), hit,
                                    kSurveyRise + kMaxStepDown + 0.5f, kSurveyMask,
                                    Platform::QueryTriggerInteraction::Ignore))
            continue;
        const Platform::Collider* collider = hit.collider.Get();
        // Only the topmost hit counts. A wall or enemy met first leaves the cell without ground,
        // even if there is floor beneath it.
        if (!collider || !((kGroundLayers >> collider->GetGameObject().Layer()) & 1u))
            continue;
        Platform::RaycastHit loose;
        // Cells close around the hero skip the loose object test; otherwise a crate it leans on
        // could take away the cells it needs to walk off.
        const bool heroHere = std::abs(top.x - hero.x) < 0.8f && std::abs(top.z - hero.z) < 0.8f;
        if (!heroHere &&
            world.physics->Raycast(glm::vec3(top.x, hit.point.y + kBodyHeight, top.z),
                                   glm::vec3(0.0f, -1.0f, 0.0f), loose, kBodyHeight - 0.05f,
                                   kLooseMask, Platform::QueryTriggerInteraction::Ignore))
            continue;
        cell.ground = true;
        cell.y = hit.point.y;
        const glm::vec3 feet(top.x, cell.y, top.z);
        cell.free = !world.CrossesLaser(feet, feet, 0.75f);
        // Sight is only worked out for free cells, and one enemy that sees the cell is enough.
        // IsLiveEnemy goes first because EnemySees uses the enemy pointer unchecked.
        if (cell.free) {
            for (const TargetInfo& t : world.targets) {
                if (world.IsLiveEnemy(t) && world.EnemySees(t, feet)) {
                    cell.seen = true;
                    break;
                }
            }
        }
    }
    _start = IndexOf(hero);
    // Over a gap there is no start for the search. Every dist stays negative, but the surveyed
    // cells remain usable by NearestStandable.
    if (_start < 0 || !_cells[static_cast<std::size_t>(_start)].ground)
        return;
    // Dijkstra over the eight neighbours; the hero's own cell counts even when unsafe.
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    _cells[static_cast<std::size_t>(_start)].dist = 0.0f;
    open.push({0.0f, _start});
    static constexpr int kDi[] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDj[] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        const auto [d, index] = open.top();
        open.pop();
        const Cell& cell = _cells[static_cast<std::size_t>(index)];
        // A cell is pushed again whenever a cheaper way is found; this drops its outdated entries.
        if (d > cell.dist)
            continue;
        const int i = index % _side, j = index / _side;
        for (int k = 0; k < 8; ++k) {
            const int ni = i + kDi[k], nj = j + kDj[k];
            if (ni < 0 || nj < 0 || ni >= _side || nj >= _side)
                continue;
            const int n = nj * _side + ni;
            Cell& next = _cells[static_cast<std::size_t>(n)];
            // Up and down have different limits, so routes are one-way: the hero may drop 2 m into
            // a cell it could not climb out of.
            if (!next.free || next.y - cell.y > kMaxStepUp || cell.y - next.y > kMaxStepDown)
                continue;
            if (k >= 4) {  // a diagonal step needs both sides clear
                const Cell& a = _cells[static_cast<std::size_t>(j * _side + ni)];
                const Cell& b = _cells[static_cast<std::size_t>(nj * _side + i)];
                if (!a.free || !b.free)
                    continue;
            }
            const float step = k >= 4 ? kCell * 1.41421356f : kCell;
            // The run in sight grows with each seen cell and falls back to 0 at an unseen one.
            // Three straight steps make 1.5 and pass; a fourth would make 2.0 and is refused.
            const float run = next.seen ? cell.seenRun + step : 0.0f;
            if (run > kMaxSeenRun)
                continue;
            // Sight costs: a way round is worth three times the walk in view.
            const float nd = d + (next.seen ? step * 4.0f : step);
            // A seen step of 0.5 is charged as 2.0, so dist is a cost, longer than the real walk
            // once a route passes through sight.
            if (next.dist < 0.0f || nd < next.dist) {
                next.dist = nd;
                next.seenRun = run;
                next.from = index;
                open.push({nd, n});
            }
        }
    }
}

// Outside the grid y is left untouched; inside it is written even when the cell has no route.
float WalkGrid::DistanceTo(const glm::vec3& p, float* y) const {
    const int index = IndexOf(p);
    if (index < 0)
        return -1.0f;
    const Cell& c = _cells[static_cast<std::size_t>(index)];
    if (y)
        *y = c.y;
    return c.dist;
}

bool WalkGrid::NearestUnseen(glm::vec3& out,
                             const std::function<bool(const glm::vec3&)>& accept) const {
    int best = -1;
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        const Cell& c = _cells[static_cast<std::size_t>(i)];
        if (c.dist < 0.0f || c.seen ||
            (best >= 0 && c.dist >= _cells[static_cast<std::size_t>(best)].dist))
            continue;
        // The callback comes after the cheaper tests, so it is only asked about cells that would
        // beat the best so far.
        if (accept && !accept(CenterOf(i)))
            continue;
        best = i;
    }
    if (best < 0)
        return false;
    out = CenterOf(best);
    return true;
}

bool WalkGrid::CheapestUnseen(glm::vec3& out,
                              const std::function<float(const glm::vec3&, float)>& cost) const {
    int best = -1;
    float bestCost = 0.0f;
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        const Cell& c = _cells[static_cast<std::size_t>(i)];
        if (c.dist < 0.0f || c.seen)
            continue;
        const float k = cost(CenterOf(i), c.dist);
        if (k < 0.0f || (best >= 0 && k >= bestCost))
            continue;
        best = i;
        bestCost = k;
    }
    if (best < 0)
        return false;
    out = CenterOf(best);
    return true;
}

// A result of 0 also covers points off the grid and cells without a route, so it does not show
// that a place can be reached.
float WalkGrid::SeenRunTo(const glm::vec3& p) const {
    const int index = IndexOf(p);
    return index >= 0 ? _cells[static_cast<std::size_t>(index)].seenRun : 0.0f;
}

bool WalkGrid::HeroOnSafeGround() const {
    if (_start < 0)
        return false;
    const Cell& c = _cells[static_cast<std::size_t>(_start)];
    return c.ground && c.free && !c.seen && std::abs(c.y - _hero.y) < 0.15f;
}

// Ignores dist on purpose of the test: it also offers cells with no walking route, and works when
// the hero has no ground below it.
bool WalkGrid::NearestStandable(glm::vec3& out) const {
    int best = -1;
    float bestDist = 0.0f;
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        const Cell& c = _cells[static_cast<std::size_t>(i)];
        if (i == _start || !c.ground || !c.free || c.seen || c.y - _hero.y > kMaxStepUp)
            continue;
        const glm::vec3 p = CenterOf(i);
        const float d = glm::length(glm::vec2(p.x - _hero.x, p.z - _hero.z));
        if (best >= 0 && d >= bestDist)
            continue;
        best = i;
        bestDist = d;
    }
    if (best < 0)
        return false;
    out = CenterOf(best);
    return true;
}

glm::vec3 WalkGrid::NextStep(const glm::vec3& p, const glm::vec3& from, float lookAhead) const {
    const int index = IndexOf(p);
    if (index < 0 || _cells[static_cast<std::size_t>(index)].dist < 0.0f)
        return p;
    auto near = [&](int i) {
        const glm::vec3 c = CenterOf(i);
        return glm::length(glm::vec2(c.x - from.x, c.z - from.z)) <= lookAhead;
    };
    if (glm::length(glm::vec2(p.x - from.x, p.z - from.z)) <= lookAhead)
        return p;
    // Follows the links back from the goal, so the first cell within reach is the one furthest
    // along the route. The start cell's link stays -1 and ends the loop; if nothing was near
    // enough, p itself is returned.
    for (int step = _cells[static_cast<std::size_t>(index)].from; step >= 0;
         step = _cells[static_cast<std::size_t>(step)].from) {
        if (near(step))
            return CenterOf(step);
    }
    return p;
}

}  // namespace Corvane::Autoplay
