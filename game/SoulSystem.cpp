#include "SoulSystem.h"

#include "engine/core/EcsWorld.h"
#include "game/PlayerStatus.h"
#include "game/SoulComponent.h"

namespace Vantor {

void SoulSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<SoulSystem>(MakeSignature<SoulComponent>());
}

// Entity ids are stable across loads of the same level file, so a record names the same
// soul on every visit.
void SoulSystem::RegisterLevelSouls() {
    PlayerStatus& status = PlayerStatus::Instance();
    const auto [found, firstVisit] = status.soulsByLevel.try_emplace(status.currentLevelIndex);
    std::vector<SoulRecord>& records = found->second;
    if (firstVisit) {
        for (Entity soul : entities) records.push_back({soul, false});
        return;
    }
    for (const SoulRecord& record : records)
        if (record.collected) World().QueueEntityDeletion(record.entity);
}

}  // namespace Vantor
