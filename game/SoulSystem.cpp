#include "SoulSystem.h"

#include <iostream>

#include "engine/core/EcsWorld.h"
#include "game/PlayerStatus.h"
#include "game/SoulComponent.h"

namespace Vantor {

void SoulSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<SoulSystem>(MakeSignature<SoulComponent>());
}

// An empty list is filled again: the post-load steps also run once at start-up, before any
// level is loaded, and the empty list they leave must not hide that level's souls for the
// rest of the run. A collected record is only acted on while its entity is still a soul: a
// level file edited between visits can give the id to another object, which must stay.
void SoulSystem::RegisterLevelSouls() {
    PlayerStatus& player = PlayerStatus::Instance();
    std::vector<SoulRecord>& souls = player.soulsByLevel[player.currentLevelIndex];
    if (souls.empty()) {
        for (Entity soul : entities) souls.push_back({soul, false});
        return;
    }
    EcsWorld& world = World();
    for (const SoulRecord& soul : souls)
        if (soul.collected && entities.contains(soul.entity)) world.QueueEntityDeletion(soul.entity);
}

bool SoulSystem::CollectSoul(Entity soul) {
    if (!entities.contains(soul)) return false;
    PlayerStatus& player = PlayerStatus::Instance();
    if (!player.CollectSoul(soul) && !reportedMissingRecord) {
        reportedMissingRecord = true;
        std::cerr << "Souls: soul " << soul << " of level " << player.currentLevelIndex
                  << " has no record; it is collected but not counted (reported once)\n";
    }
    World().QueueEntityDeletion(soul);
    return true;
}

}  // namespace Vantor
