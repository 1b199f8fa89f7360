#pragma once
// Camera zoom and emoji triggers, set off by the character entering them:
// - TriggerZoom: zooms to "Zoom Value" and back, "Zoom Count" times, each leg lasting
//   "Zoom Duration" and starting after "Zoom Delay";
// - TriggerZoomExit: zooms in on entry and back out on exit; an entry and an exit before
//   the next frame cancel each other;
// - EmojiScript: shows its emoji textures one after the other, "Emoji Delay" apart;
// - EmojiAndZoomScript: a TriggerZoom that also plays an emoji sequence while the controls
//   are frozen; tagged "TriggerOnce", it fires once per run of the program.
#include <cstdint>
#include <string>
#include <vector>

#include "game/scripts/ScriptComponent.h"

namespace Vantor {

// One zoom leg from `start` to `target`. A leg of no duration reaches its target at once.
struct ZoomLeg {
    float start = 0.f;
    float target = 0.f;
    float step = 0.f;
    // Sets the step for the current zoom of the camera and this frame's length.
    void Begin(float from, float to, float duration);
    // Moves the camera zoom by one step; true when the target is reached (the zoom is then
    // exactly the target).
    bool Advance() const;
};

// A sequence of textures shown on the script's sprite; the list is copied once and walked
// by index, so playing it does not allocate.
struct EmojiSequence {
    std::vector<std::string> textures;
    std::size_t next = 0;
    float timer = 0.f;
    bool running = false;
    bool ended = false;
    void Start(float firstDelay);
    // Counts one frame down; shows the next texture when the timer runs out, or hides the
    // sprite and ends the sequence when none is left. True in the frame it ends.
    bool Step(Entity entity, float delay);
};

class TriggerZoom : public ScriptComponent {
public:
    TriggerZoom(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AIIdleUpdate() override;
    void OnTriggerEnter(Entity other) override;

    ZoomLeg leg;
    bool started = false;
    bool returning = false;  // the leg under way goes back to the starting zoom
    std::int32_t legsLeft = 0;
    float delayTimer = 0.f;

protected:
    // Starts the first leg; false when the trigger was used already or has no legs.
    bool Start();
};

class TriggerZoomExit : public ScriptComponent {
public:
    TriggerZoomExit(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AIIdleUpdate() override;
    void OnTriggerEnter(Entity other) override;
    void OnTriggerExit(Entity other) override;

    ZoomLeg leg;
    bool requested = false;
    bool legUnderWay = false;
    float nextTarget = 0.f;

private:
    void Request(Entity other);
};

class EmojiScript : public ScriptComponent {
public:
    EmojiScript(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AIInit() override;
    void AIIdleUpdate() override;
    void OnTriggerEnter(Entity other) override;

    EmojiSequence emojis;
};

class EmojiAndZoomScript : public TriggerZoom {
public:
    static constexpr const char* ONCE_TAG = "TriggerOnce";

    EmojiAndZoomScript(Entity owner, const LogicComponent& logic, const StatsComponent& stats);
    void AIIdleUpdate() override;
    void OnTriggerEnter(Entity other) override;

    EmojiSequence emojis;
    bool emojisStarted = false;
};

}  // namespace Vantor
