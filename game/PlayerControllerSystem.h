#pragma once
// Steers the character: reads the player's keys once per frame, keeps the two aim markers in
// place, and runs the abilities (run, jump, teleport, slow motion while aiming in the air,
// riding creatures tagged "Hitchhike", switching between the light and the dark world).
// The character is the smallest entity of the set; PlayerStatus holds the state that
// outlives it.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/System.h"

namespace Vantor {

class BoxCollisionSystem;
class ParentChildSystem;
class SoulSystem;

class PlayerControllerSystem : public ListeningSystem {
public:
    // The aim reaches this many horizontal scales of the character.
    static constexpr float AIM_REACH = 3.f;
    // A teleport marker farther than this from the character sits halfway; nearer, this
    // far from the target along the aim.
    static constexpr float MARKER_HALFWAY_DISTANCE = 100.f;
    static constexpr float MARKER_NEAR_OFFSET = 50.f;
    // Where the hitchhike marker waits while nothing can be ridden, and its size on a creature.
    static constexpr float MARKER_PARKED = 10000.f;
    static constexpr float HITCHHIKE_MARKER_SIZE = 75.f;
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

    // Flips vertical sync (F6); the application connects it.
    std::function<void()> toggleVsync;

    bool teleportedThisFrame = false;

private:
    Entity FirstEntity() const { return *entities.begin(); }
    void TakeControl();
    void PlaceInHub(Entity character);
    void RevealSlots();
    void RefreshChildren(Entity character);
    void MoveCharacter(glm::vec2 position, bool withChildren);
    void UpdateMarkers();
    void CreateMarkers();
    void PlaceTeleportMarker(Entity character);
    void PlaceHitchhikeMarker();
    void DropMarkers();
    glm::vec2 AimEnd(Entity character) const;
    bool MatchesCharacter(Entity character, Entity other) const;
    void CollectPassedSoul(Entity character, Entity soul);

    void OnKeyHeld(int key);
    void OnKeyTriggered(int key);
    void OnDebugKey(int key);
    void OnKeyReleased(int key);
    void OnLeftButtonPressed();
    void OnLeftButtonReleased();
    void Jump();
    void Pause();
    void JumpToDebugSpot(int key);
    void CheckGround(Event& event);
    void ResetGame();
    void ChangeSprite(Event& event);

    BoxCollisionSystem* boxes = nullptr;
    ParentChildSystem* parentChild = nullptr;
    SoulSystem* souls = nullptr;
    bool reportedNoIndicator = false;
    bool reportedNoHitchhikeIndicator = false;
    bool reportedNoLayers = false;
};

}  // namespace Vantor
