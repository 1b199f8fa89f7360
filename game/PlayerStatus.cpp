#include "PlayerStatus.h"

#include <algorithm>

#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {
// Checkpoints this far or farther from the character (squared units) are never chosen.
constexpr float CHECKPOINT_REACH_SQUARED = 1000000000.f;

std::uint64_t CountCollected(const std::vector<SoulRecord>& souls) {
    return static_cast<std::uint64_t>(
        std::count_if(souls.begin(), souls.end(), [](const SoulRecord& soul) { return soul.collected; }));
}
}  // namespace

PlayerStatus& PlayerStatus::Instance() {
    static PlayerStatus status;
    return status;
}

std::uint64_t PlayerStatus::CollectedSoulsInLevel(std::int32_t level) const {
    const auto found = soulsByLevel.find(level);
    return found == soulsByLevel.end() ? 0 : CountCollected(found->second);
}

std::uint64_t PlayerStatus::SoulsInLevel(std::int32_t level) const {
    const auto found = soulsByLevel.find(level);
    return found == soulsByLevel.end() ? 0 : found->second.size();
}

std::uint64_t PlayerStatus::CollectedSoulsInGame() const {
    std::uint64_t total = 0;
    for (const auto& [level, souls] : soulsByLevel) total += CountCollected(souls);
    return total;
}

std::uint64_t PlayerStatus::SoulsInGame() const {
    std::uint64_t total = 0;
    for (const auto& [level, souls] : soulsByLevel) total += souls.size();
    return total;
}

bool PlayerStatus::CollectSoul(Entity entity) {
    const auto found = soulsByLevel.find(currentLevelIndex);
    if (found == soulsByLevel.end()) return false;
    auto& souls = found->second;
    const auto record =
        std::find_if(souls.begin(), souls.end(), [entity](const SoulRecord& soul) { return soul.entity == entity; });
    if (record == souls.end()) return false;
    record->collected = true;
    return true;
}

void PlayerStatus::AddCheckpoint(float x, float y) {
    checkpoints.push_back({{x, y}, SceneManager::Instance().currentLevel});
}

glm::vec2 PlayerStatus::NearestCheckpoint() const {
    const Entity character = ControlledCharacter::Instance().entity;
    if (checkpoints.empty() || character == NO_ENTITY) return startPosition;
    EcsWorld& world = World();
    const glm::vec2 p = world.HasComponent<TransformComponent>(character)
                            ? world.GetComponent<TransformComponent>(character).position
                            : glm::vec2{0.f, 0.f};
    const std::string& level = SceneManager::Instance().currentLevel;
    float bestDistance = CHECKPOINT_REACH_SQUARED;
    glm::vec2 best = startPosition;
    for (const CheckpointRecord& checkpoint : checkpoints) {
        if (checkpoint.levelName != level) continue;
        const glm::vec2 d = checkpoint.position - p;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = checkpoint.position;
        }
    }
    return best;
}

}  // namespace Vantor
