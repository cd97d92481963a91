/*
 * Finds what would spoil a level for the hero: FindLevelFaults looks at the built scene, and
 * ContentFaultsByLevel turns content errors into entries with a level number and an object path.
 * The two share no state. The scene check measures overlap at the spawn point itself but asks
 * about sight through the hero's object, so the hero has to stand on the spawn point when it is
 * called. The content check opens the template again for each level error, because a JSON path
 * gives child indices, not names.
 */
#include "autoplay/LevelFaults.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "enemies/Enemy.h"
#include "enemies/EnemyVision.h"
#include "game/Level.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "player/PlayerController.h"

namespace Corvane::Autoplay {

namespace {

// Ground, walk paths, walk points, enemies and walls: what the hero's body may not be in.
constexpr Platform::LayerMask kSolidMask{(1u << 9) | (1u << 10) | (1u << 11) | (1u << 12) |
                                         (1u << 13)};

// "templates/Level 12.json" → 12; 0 for any other file.
int LevelOfFile(const std::string& file) {
    const std::string stem = std::filesystem::path(file).stem().string();
    const std::string prefix = "Level ";
    // Searching backwards from position 0 can only match at the very start, so "Old Level 3" is
    // refused.
    if (stem.rfind(prefix, 0) != 0)
        return 0;
    int n = 0;
    const char* begin = stem.data() + prefix.size();
    const char* end = stem.data() + stem.size();
    // The digits must fill the rest of the stem: "Level 12b" stops short of the end and gives 0,
    // as do a missing number and one too large for an int.
    auto [p, ec] = std::from_chars(begin, end, n);
    return ec == std::errc() && p == end && n > 0 ? n : 0;
}

// The names of the objects a JSON path of a template passes through ("/children/2/...").
std::string ObjectPathIn(const std::string& file, const std::string& jsonPath) {
    std::ifstream in(file);
    if (!in)
        return {};
    // With exceptions off, broken JSON comes back as a discarded value and ends in an empty path.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return {};
    const nlohmann::json* node = &doc;
    std::string path = node->value("name", std::string());
    std::size_t at = 1;
    // Each turn eats one "children/<index>" pair. For "/children/2/template" the first turn reads
    // index 2 and adds that child's name; the second finds the key "template" and stops, giving
    // for example "Level 3/Enemy 2".
    while (at < jsonPath.size()) {
        const std::size_t next = jsonPath.find('/', at);
        const std::string key = jsonPath.substr(at, next == std::string::npos ? next : next - at);
        at = next == std::string::npos ? jsonPath.size() : next + 1;
        if (key != "children" || at >= jsonPath.size())
            break;
        const std::size_t after = jsonPath.find('/', at);
        const std::string index =
            jsonPath.substr(at, after == std::string::npos ? after : after - at);
        at = after == std::string::npos ? jsonPath.size() : after + 1;
        std::size_t i = 0;
        auto [p, ec] = std::from_chars(index.data(), index.data() + index.size(), i);
        // A bad index ends the walk but keeps the names so far, so the fault still points at the
        // nearest object that was found.
        if (ec != std::errc() || !node->contains("children") || !(*node)["children"].is_array() ||
            i >= (*node)["children"].size())
            break;
        node = &(*node)["children"][i];
        if (!node->is_object())
            break;
        std::string name = node->value("name", node->value("template", std::string("?")));
        path += "/" + name;
    }
    return path;
}

}  // namespace

std::vector<std::string> FindLevelFaults(const Core::Level& level,
                                         const Player::PlayerController& hero) {
    std::vector<std::string> faults;
    const Platform::GameObject& root = level.GetGameObject();
    const Platform::GameObject* spawn = level.playerSpawnPoint.Get();
    if (!spawn) {
        faults.push_back(root.Path() + ": no spawn point (the Level's playerSpawnPoint is unset)");
        return faults;
    }
    const std::string spawnPath = spawn->Path();
    const glm::vec3 feet = spawn->GetTransform().Position();
    if (Platform::PhysicsWorld* physics = Platform::PhysicsWorldOf(hero)) {
        // The hero's capsule, raised off the floor it stands on.
        const glm::vec3 low = feet + glm::vec3(0.0f, 0.45f, 0.0f);
        const glm::vec3 high = feet + glm::vec3(0.0f, 1.45f, 0.0f);
        std::array<Platform::Collider*, 8> inside{};
        int count = 0;
        // Five spheres of radius 0.3 stand in for the capsule, centred 0.45, 0.70, 0.95, 1.20 and
        // 1.45 above the feet. The lowest reaches down to 0.15, which keeps a flat floor out of
        // it. The loop ends at the first overlap.
        for (int i = 0; i <= 4 && count == 0; ++i) {
            const glm::vec3 c = glm::mix(low, high, static_cast<float>(i) / 4.0f);
            count = physics->OverlapSphereNonAlloc(c, 0.3f, inside, kSolidMask,
                                                   Platform::QueryTriggerInteraction::Ignore);
        }
        if (count > 0 && inside[0])
            faults.push_back(spawnPath + ": the spawn point is inside " +
                             inside[0]->GetGameObject().Path());
    }
    for (const auto* enemy : root.GetComponentsInChildren<EnemySystem::Enemy>()) {
        const EnemySystem::EnemyVision* vision = enemy->GetEnemyVision();
        if (enemy->IsAlive() && vision && vision->CanSeeObject(hero.GetGameObject()))
            faults.push_back(spawnPath + ": the spawn point is in the sight of " +
                             enemy->GetGameObject().Path() +
                             " (the hero would be detected within a second)");
    }
    return faults;
}

std::vector<LevelContentFault> ContentFaultsByLevel(
    const std::vector<Platform::ContentError>& errors) {
    std::vector<LevelContentFault> faults;
    for (const Platform::ContentError& e : errors) {
        const int level = LevelOfFile(e.file);
        if (level == 0)
            continue;
        faults.push_back({level, ObjectPathIn(e.file, e.path), e.ToString()});
    }
    return faults;
}

}  // namespace Corvane::Autoplay
