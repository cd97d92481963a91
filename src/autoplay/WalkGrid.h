#pragma once
// WalkGrid: where the hero can walk from where it stands, on a square grid around it.
// Each cell holds the height of the ground there (ground, walk paths, walk points) and
// whether the hero may stand in it: not inside a wall or an enemy, not on a laser beam,
// not in any living enemy's sight. One search from the hero's cell gives the walking
// distance to every cell, and the way there.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace Corvane::Autoplay {

class WorldView;

class WalkGrid {
public:
    static constexpr float kCell = 0.5f;  // metres
    static constexpr int kHalf = 34;      // cells each side of the hero
    // The most the hero walks in an enemy's sight without a break (metres), well inside
    // the second it takes to be detected.
    static constexpr float kMaxSeenRun = 1.6f;

    // Surveys the cells around the hero and searches the walking distances from it.
    void Build(const WorldView& world);

    // Walking distance to the cell of `p` (metres), or a negative number when the hero
    // cannot walk there; the ground's height there in `y`.
    float DistanceTo(const glm::vec3& p, float* y = nullptr) const;
    // The next point to walk to from `from` on the way to `p`: the cell of the path
    // nearest to `p` that lies within `lookAhead` of `from`.
    glm::vec3 NextStep(const glm::vec3& p, const glm::vec3& from, float lookAhead) const;
    // The nearest cell by the walk that no enemy sees and `accept` takes (all when empty);
    // false when there is none.
    bool NearestUnseen(glm::vec3& out,
                       const std::function<bool(const glm::vec3&)>& accept = {}) const;
    // The reachable cell no enemy sees with the lowest `cost` (given the cell and the walk
    // there; a negative cost refuses the cell); false when there is none.
    bool CheapestUnseen(glm::vec3& out,
                        const std::function<float(const glm::vec3&, float)>& cost) const;
    // Metres walked in sight, without a break, on the way to the cell of `p`.
    float SeenRunTo(const glm::vec3& p) const;
    // The hero stands on its cell's ground (not in the air, not half off an edge), off
    // lasers and out of sight: a place to come back to.
    bool HeroOnSafeGround() const;
    // The centre of the nearest cell (by straight distance from the hero) the hero may
    // stand in out of sight, no higher than a step above it; false when there is none.
    bool NearestStandable(glm::vec3& out) const;

private:
    struct Cell {
        float y = 0.0f;
        bool ground = false;
        bool free = false;  // ground, off lasers: the hero may walk here
        bool seen = false;  // some living enemy would see the hero here
        float dist = -1.0f;
        float seenRun = 0.0f;  // metres walked in sight, without a break, to get here
        int from = -1;
    };
    int IndexOf(const glm::vec3& p) const;
    glm::vec3 CenterOf(int index) const;

    std::vector<Cell> _cells;
    glm::vec3 _origin{0.0f};  // world position of cell (0, 0)'s centre
    int _side = 2 * kHalf + 1;
    int _start = -1;
    glm::vec3 _hero{0.0f};
};

}  // namespace Corvane::Autoplay
