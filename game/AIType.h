#pragma once
// The script class a logic entity gets, and the states a script can be in. The numbers are
// stored in level files.
#include <array>
#include <cstdint>

namespace Vantor {

enum class AIType : std::int32_t {
    Static = 0,
    Patrol = 1,
    Finder = 2,
    Trigger = 3,
    Platform = 4,
    Transition = 5,
    AppearOnCollide = 6,
    DisappearOnCollide = 7,
    UITeleCharge1 = 8,
    UITeleCharge2 = 9,
    UITeleCharge3 = 10,
    Death = 11,
    Checkpoint = 12,
    SoulCollectible = 13,
    TeleportAnimation = 14,
    AnimateOnKavi = 15,
    AnimateOnSomi = 16,
    ActivateOnKavi = 17,
    ActivateOnSomi = 18,
    ActivateOnKaviDeath = 19,
    ActivateOnSomiDeath = 20,
    LightsFlicker = 21,
    UIHoverOverButton = 22,
    UIProgressBar = 23,
    GameplayEnding = 24,
    ObjectFade = 25,
    ZoomTrigger = 26,
    EmojiScript = 27,
    TriggerEmojiAndZoom = 28,
    VegetationPillbug = 29,
    VegetationBreakable = 30,
    CoralClam = 31,
    CoralBubbleTransporter = 32,
    CoralElementBubble = 33,
    CrystalElementBeetle = 34,
    CrystalMole = 35,
    TeleportVFXHandler = 36,
    ProgressCheckpoint = 37,
    ScreenTransition = 38,
    ZoomTriggerWithExit = 39,
    AudioFade = 40,
};

// The script table (game/scripts/ScriptTypes) has one row per value and checks this count.
constexpr std::int32_t AI_TYPE_COUNT = 41;

// A value outside 0..2 can only come from an edited level file; it is never active.
enum class AIState : std::int32_t { Idle = 0, Chase = 1, Patrol = 2 };

constexpr std::int32_t AI_STATE_COUNT = 3;
inline constexpr std::array<const char*, AI_STATE_COUNT> AI_STATE_LABELS = {"Idle", "Chase", "Patrol"};

}  // namespace Vantor
