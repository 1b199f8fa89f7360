/*
 * Moves the camera zoom and plays emoji textures when the character enters a trigger. The trigger
 * callbacks only start or request something; the idle updates then advance it frame by frame.
 * Zooms run as ZoomLeg steps on the shared CameraState, and emojis as an EmojiSequence on the
 * script's own sprite. EmojiAndZoomScript runs both and holds the controls frozen until its
 * sequence reports its end.
 */
#include "ZoomAndEmoji.h"

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "game/PlayerStatus.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
const std::string EMOJI_FOLDER = "Resources\\Assets\\";

// Testing NO_ENTITY first keeps it from matching should there be no character.
bool IsCharacter(Entity other) { return other != NO_ENTITY && other == Scripts::Character(); }

void ReportNoEmojis(Entity entity) {
    Scripts::Report("entity " + std::to_string(entity) + " has no emoji textures; it shows none");
}
}  // namespace

// ---- ZoomLeg --------------------------------------------------------------------------------

void ZoomLeg::Begin(float from, float to, float duration) {
    start = from;
    target = to;
    // From 1 to 2 in 2 s with a frame of 0.02 s the step is 0.01, so the leg takes about 100
    // frames. With no duration the step is the whole distance.
    step = duration > 0.f ? (target - start) / duration * frameDelta : target - start;
}

bool ZoomLeg::Advance() const {
    float& zoom = CameraState::Instance().zoom;
    zoom += step;
    // The sign of the step tells which side of the target counts as passed, so one test serves
    // zooming in and out.
    const bool passed = step >= 0.f ? zoom >= target : zoom <= target;
    if (passed) zoom = target;
    return passed;
}

// ---- EmojiSequence ----------------------------------------------------------------------------

void EmojiSequence::Start(float firstDelay) {
    running = true;
    timer = firstDelay;
}

bool EmojiSequence::Step(Entity entity, float delay) {
    if (!running) return false;
    timer -= frameDelta;
    if (timer >= 0.f) return false;
    if (next < textures.size()) {
        Scripts::SetSpriteAlpha(entity, 1.f);
        Scripts::SetTexture(entity, EMOJI_FOLDER + textures[next++]);
        // The last texture gets a full delay too. Two textures 1 s apart show at about 0 s and 1
        // s, and the sprite is hidden at about 2 s.
        timer = delay;
        return false;
    }
    Scripts::SetSpriteAlpha(entity, 0.f);
    running = false;
    ended = true;
    return true;
}

// ---- TriggerZoom -------------------------------------------------------------------------------

TriggerZoom::TriggerZoom(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats), legsLeft(this->stats->zoomCount), delayTimer(this->stats->zoomDelay) {}

// Entries while the zoom runs or after its legs are used up do nothing.
bool TriggerZoom::Start() {
    if (started || legsLeft <= 0) return false;
    started = true;
    leg.Begin(CameraState::Instance().zoom, stats->zoomValue, stats->zoomDuration);
    return true;
}

void TriggerZoom::OnTriggerEnter(Entity other) {
    if (Scripts::GameRunning() && IsCharacter(other)) Start();
}

void TriggerZoom::AIIdleUpdate() {
    if (!started || legsLeft <= 0 || !Scripts::GameRunning()) return;
    // The timer is constructed equal to the delay, so the first leg starts without waiting;
    // setting it to 0 after a leg makes the next one wait.
    if (delayTimer < stats->zoomDelay) {
        delayTimer += frameDelta;
        return;
    }
    if (!leg.Advance()) return;
    // One count is a way out and a way back, so only a returning leg uses it up: a count of 2
    // gives four legs.
    if (returning) --legsLeft;
    if (legsLeft <= 0) return;
    returning = !returning;
    delayTimer = 0.f;
    // Both ends are passed by value, so Begin can swap them although they come from the same leg.
    leg.Begin(leg.target, leg.start, stats->zoomDuration);
}

// ---- TriggerZoomExit ----------------------------------------------------------------------------

TriggerZoomExit::TriggerZoomExit(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats), nextTarget(this->stats->zoomValue) {}

void TriggerZoomExit::OnTriggerEnter(Entity other) { Request(other); }

void TriggerZoomExit::OnTriggerExit(Entity other) { Request(other); }

void TriggerZoomExit::Request(Entity other) {
    if (Scripts::GameRunning() && IsCharacter(other)) requested = !requested;
}

void TriggerZoomExit::AIIdleUpdate() {
    if (!Scripts::GameRunning()) return;
    // A request made during a leg waits here until that leg has ended.
    if (requested && !legUnderWay) {
        requested = false;
        legUnderWay = true;
        leg.Begin(CameraState::Instance().zoom, nextTarget, stats->zoomDuration);
    }
    if (!legUnderWay || !leg.Advance()) return;
    // The next leg returns to where this one began. With the camera at 1 and a zoom value of 2,
    // the targets alternate 2, 1, 2.
    nextTarget = leg.start;
    legUnderWay = false;
}

// ---- EmojiScript ----------------------------------------------------------------------------------

EmojiScript::EmojiScript(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats) {
    // In a constructor this virtual call reaches this class's own AIInit, not one of a derived
    // class.
    AIInit();
}

void EmojiScript::AIInit() {
    emojis.textures = stats->emojiTextures;
    if (emojis.textures.empty()) ReportNoEmojis(entity);
}

void EmojiScript::OnTriggerEnter(Entity other) {
    if (emojis.textures.empty() || emojis.running || emojis.ended) return;
    if (Scripts::GameRunning() && IsCharacter(other)) emojis.Start(0.f);
}

void EmojiScript::AIIdleUpdate() { emojis.Step(entity, stats->emojiDelay); }

// ---- EmojiAndZoomScript -------------------------------------------------------------------------

EmojiAndZoomScript::EmojiAndZoomScript(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : TriggerZoom(owner, logic, stats) {
    emojis.textures = this->stats->emojiTextures;
    if (emojis.textures.empty()) ReportNoEmojis(entity);
}

void EmojiAndZoomScript::OnTriggerEnter(Entity other) {
    PlayerStatus& status = PlayerStatus::Instance();
    if (!Scripts::GameRunning() || status.onceTriggerUsed) return;
    if (Scripts::HasController(other) && Scripts::HasTag(entity, ONCE_TAG)) status.onceTriggerUsed = true;
    if (!IsCharacter(other)) return;
    Start();
    if (emojisStarted) return;
    emojisStarted = true;
    status.abilitiesUnlocked = true;
    // The controls are given back only when a sequence ends, so without textures they must not be
    // frozen.
    if (emojis.textures.empty()) return;
    // The first emoji waits for the length of one zoom leg.
    emojis.Start(stats->zoomDuration);
    status.FreezeControls();
}

void EmojiAndZoomScript::AIIdleUpdate() {
    TriggerZoom::AIIdleUpdate();
    if (emojis.Step(entity, stats->emojiDelay)) PlayerStatus::Instance().UnfreezeControls();
}

}  // namespace Vantor
