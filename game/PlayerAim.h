#pragma once
// The character's aim: the segment from the character towards the cursor, where a teleport
// along it stops, which creature it points at, and the two markers that show both. The markers
// are held in PlayerStatus (indicatorEntity, hitchhikeIndicator).
#include <glm/vec2.hpp>

#include "engine/core/Types.h"

namespace Vantor {

class BoxCollisionSystem;
class SoulSystem;

class PlayerAim {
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

    // The systems the queries walk; either may be null (no boxes: the aim meets nothing).
    void Connect(const BoxCollisionSystem* boxSystem, SoulSystem* soulSystem);

    // Where the aim segment ends: AIM_REACH horizontal scales from the character towards the
    // cursor (at the character when the cursor is on it).
    glm::vec2 AimEnd(Entity character) const;
    // Where a teleport of `character` towards the cursor ends: the aim segment, cut at the first
    // solid box (state "AWAKE") whose layers match the character's both ways. With
    // `pickUpSouls`, every soul the segment passes before that is collected.
    glm::vec2 TeleportTarget(Entity character, bool pickUpSouls) const;
    // The nearest creature tagged "Hitchhike" on the aim segment before any solid box, or none.
    Entity HitchhikeTarget(Entity character) const;

    // Makes the markers on first use, once the player controls a character (`controlled`), and
    // from then on puts them where `character`'s aim points; the teleport marker only while
    // `character` is the one controlled. Sets PlayerStatus::hitchhikeCandidate.
    void UpdateMarkers(Entity character, Entity controlled);
    // While the player holds the aim in the air, the teleport marker follows the character.
    void FollowCharacter(bool follow) const;
    void DropMarkers() const;

private:
    void CreateMarkers();
    void PlaceTeleportMarker(Entity character) const;
    void PlaceHitchhikeMarker(Entity character) const;
    bool MatchesCharacter(Entity character, Entity other) const;
    void CollectPassedSoul(Entity character, Entity soul) const;

    const BoxCollisionSystem* boxes = nullptr;
    SoulSystem* souls = nullptr;
    bool reportedNoIndicator = false;
    bool reportedNoHitchhikeIndicator = false;
};

}  // namespace Vantor
