#pragma once
// The souls of the loaded level. It has no per-frame work; after each level load it
// registers the level's souls with the player's tallies.
#include "engine/core/System.h"

namespace Vantor {

class SoulSystem : public ListeningSystem {
public:
    SoulSystem() : ListeningSystem(SOUL_SYSTEM) {}

    void Init() override;
    void Update() override {}
    void Shutdown() override {}
    void Receive(Event&) override {}

    // On the first entry into the current level, lists its souls as not collected; on a
    // later entry, queues the souls already collected there for deletion.
    void RegisterLevelSouls();
};

}  // namespace Vantor
