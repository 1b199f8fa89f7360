#pragma once
// Steers the character: reads the player's keys once per frame and runs the abilities (run,
// jump, teleport, slow motion while aiming in the air, riding creatures tagged "Hitchhike",
// switching between the light and the dark world). The aim and its markers are PlayerAim's,
// the debug keys' commands DebugCommands'. The character is the smallest entity of the set;
// PlayerStatus holds the state that outlives it.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/System.h"
#include "game/PlayerAim.h"

namespace Vantor {

class ParentChildSystem;

class PlayerControllerSystem : public ListeningSystem {
public:
    // The ground probe reaches this far below the character's box.
    static constexpr float GROUND_PROBE_MARGIN = 10.f;

    PlayerControllerSystem() : ListeningSystem(PLAYER_CONTROLLER_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override {}
    void Receive(Event& event) override;

    // Where a teleport towards the cursor ends: the aim segment, cut at the first solid box
    // (state "AWAKE") whose layers match the character's both ways. With `pickUpSouls`,
    // every soul the segment passes before that is collected.
    glm::vec2 ComputeTeleportTarget(bool pickUpSouls);
    // Uses a charge and moves the character to the teleport target.
    void Teleport();
    // The nearest creature tagged "Hitchhike" on the aim segment before any solid box, or none.
    Entity FindHitchhikeTarget();
    // Rides `creature` when it is tagged "Hitchhike"; with none (or another entity) stops riding.
    void StartHitchhike(Entity creature);
    void StopHitchhike();
    // Toggles the light and the dark world once the abilities are unlocked.
    void SwitchWorld();
    // Puts the character at `position`; `withChildren` brings its attachments along at once.
    void MoveCharacter(glm::vec2 position, bool withChildren);

    // Flips vertical sync (F6); the application connects it.
    std::function<void()> toggleVsync;

    bool teleportedThisFrame = false;

private:
    Entity FirstEntity() const { return *entities.begin(); }
    void TakeControl();
    void PlaceInHub(Entity character);
    void RevealSlots();
    void RefreshChildren(Entity character);

    void OnKeyHeld(int key);
    void OnKeyTriggered(int key);
    void OnDebugKey(int key);
    void OnKeyReleased(int key);
    void OnLeftButtonPressed();
    void OnLeftButtonReleased();
    void Jump();
    void Pause();
    void CheckGround(Event& event);
    void ResetGame();
    void ChangeSprite(Event& event);

    PlayerAim aim;
    ParentChildSystem* parentChild = nullptr;
    bool reportedNoLayers = false;
};

}  // namespace Vantor
