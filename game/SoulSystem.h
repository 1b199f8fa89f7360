#pragma once
// The souls of the loaded level. Each level's souls are recorded in the player status the
// first time the level is entered; on a later entry the souls collected before are removed
// again, so a collected soul stays gone. No per-frame work.
#include "engine/core/System.h"

namespace Vantor {

class SoulSystem : public ListeningSystem {
public:
    SoulSystem() : ListeningSystem(SOUL_SYSTEM) {}

    void Init() override;
    void Update() override {}
    void Shutdown() override {}
    // Souls ignore every event.
    void Receive(Event&) override {}

    // Once after each level load, with the player status's currentLevelIndex already set.
    void RegisterLevelSouls();
    // The pickup of a soul of this level: its record is marked collected and the entity is
    // queued for deletion. The pickup's sound and fade belong to the caller. False, with
    // nothing done, when `soul` is not a soul.
    bool CollectSoul(Entity soul);

private:
    bool reportedMissingRecord = false;
};

}  // namespace Vantor
