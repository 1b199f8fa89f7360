/*
 * Builds the constant table that ties each stored script id to its class, its texts, its maker and
 * its parameters, and answers lookups and the JSON output from it. The parameter arrays come
 * before the rows because each row holds only a span into one of them, so the arrays must live as
 * long as the table. Two compile-time checks make a row's index equal its id, which lets
 * FindScriptType index the table instead of searching it. ScriptLabel goes through that lookup,
 * while ScriptTypesJson walks the rows in order and leaves out the maker.
 */
#include "ScriptTypes.h"

#include <array>
#include <sstream>

// Movement and progress scripts.
#include "game/scripts/FinderAI.h"
#include "game/scripts/PatrolAI.h"
#include "game/scripts/PlatformAI.h"
#include "game/scripts/ProgressBar.h"
#include "game/scripts/ProgressCheckpoint.h"
#include "game/scripts/TriggerAI.h"

// Level object scripts.
#include "game/scripts/AudioFade.h"
#include "game/scripts/Collectibles.h"
#include "game/scripts/CollideFades.h"
#include "game/scripts/CoralClam.h"
#include "game/scripts/CrystalMole.h"
#include "game/scripts/DeathBox.h"
#include "game/scripts/LightsFlicker.h"
#include "game/scripts/Rideables.h"
#include "game/scripts/TeleAnimation.h"
#include "game/scripts/TeleCharges.h"
#include "game/scripts/TeleportVFXHandler.h"
#include "game/scripts/Transitions.h"
#include "game/scripts/Vegetation.h"
#include "game/scripts/WorldEffects.h"
#include "game/scripts/ZoomAndEmoji.h"

// Menu and cut-scene scripts.
#include "game/scripts/GamePlayEnding.h"
#include "game/scripts/HoverOverButton.h"

namespace Vantor {

namespace {

// Each class gets its own function with one shared signature, so its address fits ScriptMaker. A
// class named in a row must therefore be ScriptComponent or derive from it, and must have a
// constructor taking these three arguments.
template <typename Script>
std::shared_ptr<ScriptComponent> Make(Entity entity, const LogicComponent& logic, const StatsComponent& stats) {
    // The shared pointer remembers the concrete type it was made with, so the object is destroyed
    // as a Script even when the last owner holds only the base pointer.
    return std::make_shared<Script>(entity, logic, stats);
}

// ---- the numbers the scripts read -----------------------------------------------------------

constexpr ScriptParameter SPEED{"speed", "speed", "hundreds of units per second", "0"};
constexpr ScriptParameter WAYPOINTS{"waypoints", "waypoints", "world positions", "none"};
constexpr ScriptParameter PATROLLING{"patrolling", "isPatrolling", "0 or 1", "0"};
// Level files keep this value under "sightRange", so a search of them for "waypointReach" finds
// nothing.
constexpr ScriptParameter WAYPOINT_REACH{"waypointReach", "sightRange", "units", "0"};
constexpr ScriptParameter TARGET_LEVEL{"targetLevel", "transitionLevel", "level file name", "none"};

// The element type and the count are both deduced from the list, so a parameter can be added
// without changing a size.
constexpr std::array PATROL_PARAMETERS = {SPEED, WAYPOINTS, PATROLLING, WAYPOINT_REACH};
// Has the same entries as the patrol list but is a separate array, so a change for the ride
// scripts leaves the Patrol and Platform rows alone.
constexpr std::array RIDE_PARAMETERS = {SPEED, WAYPOINTS, PATROLLING, WAYPOINT_REACH};
constexpr std::array MOLE_PARAMETERS = {SPEED, WAYPOINTS, PATROLLING};
// Both values sit in fields named for something else. The wait counts in hundredths of a second,
// so a stored speed of 50 means half a second.
constexpr std::array FLICKER_PARAMETERS = {
    ScriptParameter{"flickerRange", "health", "light factor", "1"},
    ScriptParameter{"flickerWait", "speed", "hundredths of a second", "0"},
};
constexpr std::array TRANSITION_PARAMETERS = {TARGET_LEVEL};
// With a usable level and waitSeconds at its default of 0, TransitionScreen finds its wait already
// over on the first update and starts the fade at once.
constexpr std::array SCREEN_TRANSITION_PARAMETERS = {
    TARGET_LEVEL,
    ScriptParameter{"waitSeconds", "health", "seconds", "0"},
};
// The zoom and emoji parameters used by more than one list are named once, so their field and unit
// texts agree in every list.
constexpr ScriptParameter ZOOM_VALUE{"zoomValue", "zoomValue", "zoom factor", "0"};
constexpr ScriptParameter ZOOM_DURATION{"zoomDuration", "zoomDuration", "seconds", "0"};
constexpr ScriptParameter EMOJI_DELAY{"emojiDelay", "emojiDelay", "seconds", "0"};
constexpr ScriptParameter EMOJI_TEXTURES{"emojiTextures", "emojiTextures", "image paths", "none"};
constexpr std::array ZOOM_PARAMETERS = {
    ZOOM_VALUE, ZOOM_DURATION, ScriptParameter{"zoomDelay", "zoomDelay", "seconds", "0"},
    ScriptParameter{"zoomCount", "zoomCount", "legs", "0"}};
constexpr std::array ZOOM_EXIT_PARAMETERS = {ZOOM_VALUE, ZOOM_DURATION};
constexpr std::array EMOJI_PARAMETERS = {EMOJI_DELAY, EMOJI_TEXTURES};
// Unlike the other two zoom lists, this one offers a duration but no zoomValue.
constexpr std::array EMOJI_AND_ZOOM_PARAMETERS = {ZOOM_DURATION, EMOJI_DELAY, EMOJI_TEXTURES};

// ---- the rows ---------------------------------------------------------------------------------

#define VANTOR_SCRIPT(type, script, label, parameters) \
    ScriptType { AIType::type, #type, #script, label, Make<script>, parameters }

// An empty span, for which ScriptTypesJson writes "parameters": [].
constexpr std::span<const ScriptParameter> NONE;

// The enumerator and the class are given separately because they may differ: Death is made as
// DeathBox, Transition as TransitionObject. Both are also turned into text, so renaming either
// changes the JSON. A new row belongs at its enumerator's position, not simply at the end.
constexpr std::array ROWS = {
    VANTOR_SCRIPT(Static, ScriptComponent, "Static", NONE),
    VANTOR_SCRIPT(Patrol, PatrolAI, "Patrol", PATROL_PARAMETERS),
    VANTOR_SCRIPT(Finder, FinderAI, "Finder", NONE),
    VANTOR_SCRIPT(Trigger, TriggerAI, "Trigger", NONE),
    VANTOR_SCRIPT(Platform, PlatformAI, "Platform", PATROL_PARAMETERS),
    VANTOR_SCRIPT(Transition, TransitionObject, "Transition", TRANSITION_PARAMETERS),
    VANTOR_SCRIPT(AppearOnCollide, AppearOnCollide, "Appear on Collide", NONE),
    VANTOR_SCRIPT(DisappearOnCollide, DisappearOnCollide, "Disappear on Collide", NONE),
    VANTOR_SCRIPT(UITeleCharge1, TeleCharge1, "UI Tele Charge 1", NONE),
    VANTOR_SCRIPT(UITeleCharge2, TeleCharge2, "UI Tele Charge 2", NONE),
    VANTOR_SCRIPT(UITeleCharge3, TeleCharge3, "UI Tele Charge 3", NONE),
    VANTOR_SCRIPT(Death, DeathBox, "Death", NONE),
    VANTOR_SCRIPT(Checkpoint, Checkpoint, "Checkpoint", NONE),
    VANTOR_SCRIPT(SoulCollectible, SoulCollectible, "Soul Collectible", NONE),
    VANTOR_SCRIPT(TeleportAnimation, TeleAnimation, "Teleport Animation", NONE),
    VANTOR_SCRIPT(AnimateOnKavi, AnimateOnKavi, "Animate on Kavi", NONE),
    VANTOR_SCRIPT(AnimateOnSomi, AnimateOnSomi, "Animate on Somi", NONE),
    VANTOR_SCRIPT(ActivateOnKavi, ActivateOnKavi, "Activate on Kavi", NONE),
    VANTOR_SCRIPT(ActivateOnSomi, ActivateOnSomi, "Activate on Somi", NONE),
    VANTOR_SCRIPT(ActivateOnKaviDeath, ActivateOnDeathKavi, "Activate on Kavi Death", NONE),
    VANTOR_SCRIPT(ActivateOnSomiDeath, ActivateOnDeathSomi, "Activate on Somi Death", NONE),
    VANTOR_SCRIPT(LightsFlicker, LightsFlicker, "Lights Flicker", FLICKER_PARAMETERS),
    VANTOR_SCRIPT(UIHoverOverButton, HoverOverButton, "UI Hover Over Button", NONE),
    VANTOR_SCRIPT(UIProgressBar, ProgressBar, "UI Progress Bar", NONE),
    VANTOR_SCRIPT(GameplayEnding, GamePlayEnding, "Gameplay Ending", NONE),
    // A label without behaviour of its own.
    VANTOR_SCRIPT(ObjectFade, ScriptComponent, "Object Fade", NONE),
    VANTOR_SCRIPT(ZoomTrigger, TriggerZoom, "Zoom Trigger", ZOOM_PARAMETERS),
    VANTOR_SCRIPT(EmojiScript, EmojiScript, "Emoji Script", EMOJI_PARAMETERS),
    VANTOR_SCRIPT(TriggerEmojiAndZoom, EmojiAndZoomScript, "Trigger Emoji And Zoom", EMOJI_AND_ZOOM_PARAMETERS),
    VANTOR_SCRIPT(VegetationPillbug, VegetationPillbug, "Vegetation Pillbug", NONE),
    VANTOR_SCRIPT(VegetationBreakable, VegetationBreakable, "Vegetation Breakable", NONE),
    VANTOR_SCRIPT(CoralClam, CoralClam, "Coral Clam", NONE),
    VANTOR_SCRIPT(CoralBubbleTransporter, CoralBubbleTransporter, "Coral Bubble Transporter", RIDE_PARAMETERS),
    VANTOR_SCRIPT(CoralElementBubble, CoralElementBubble, "Coral Element Bubble", RIDE_PARAMETERS),
    VANTOR_SCRIPT(CrystalElementBeetle, CrystalElementBeetle, "Crystal Element Beetle", RIDE_PARAMETERS),
    VANTOR_SCRIPT(CrystalMole, CrystalMole, "Crystal Mole", MOLE_PARAMETERS),
    VANTOR_SCRIPT(TeleportVFXHandler, TeleportVFXHandler, "TeleportVFXHandler", NONE),
    VANTOR_SCRIPT(ProgressCheckpoint, ProgressCheckpoint, "Progress Checkpoint", NONE),
    VANTOR_SCRIPT(ScreenTransition, TransitionScreen, "Screen Transition", SCREEN_TRANSITION_PARAMETERS),
    VANTOR_SCRIPT(ZoomTriggerWithExit, TriggerZoomExit, "Zoom Trigger with Exit", ZOOM_EXIT_PARAMETERS),
    VANTOR_SCRIPT(AudioFade, AudioFade, "Audio Fade", NONE),
};

#undef VANTOR_SCRIPT

// A missing or surplus row stops the build here, so the bounds test in FindScriptType matches the
// range of ids.
static_assert(ROWS.size() == AI_TYPE_COUNT, "one script row per AIType value");

// Compares each row's id with its index. If the Finder and Trigger rows were swapped, index 2
// would hold id 3 and the result would be false.
constexpr bool RowsInIdOrder() {
    for (std::size_t i = 0; i < ROWS.size(); ++i)
        if (static_cast<std::size_t>(ROWS[i].id) != i) return false;
    return true;
}
// Without this check a misplaced row would compile, and FindScriptType would return another type's
// class and label for a stored id.
static_assert(RowsInIdOrder(), "the script rows are listed in AIType order");

// Quotes a text for JSON; the rows hold plain ASCII without quotes or backslashes.
std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

}  // namespace

// The span views the table itself, which has static storage, so it stays valid for the whole run
// and nothing is copied.
std::span<const ScriptType> ScriptTypes() { return ROWS; }

// Takes a plain integer, so values outside the enum are expected: 1 gives the Patrol row, while -1
// or the row count itself gives null.
const ScriptType* FindScriptType(std::int32_t id) {
    // The size is cast to a signed type so that the comparison stays signed. The lower bound is
    // tested first, which keeps the later cast to an unsigned index from wrapping.
    return id >= 0 && id < static_cast<std::int32_t>(ROWS.size()) ? &ROWS[static_cast<std::size_t>(id)] : nullptr;
}

const char* ScriptLabel(std::int32_t id) {
    // An unknown id comes back as null here and must be tested before the label is read.
    const ScriptType* type = FindScriptType(id);
    return type ? type->label : "";
}

std::string ScriptTypesJson() {
    std::ostringstream json;
    json << "[\n";
    for (std::size_t i = 0; i < ROWS.size(); ++i) {
        const ScriptType& row = ROWS[i];
        // The cast makes the id print as a number, whatever type underlies the enum.
        json << "  {\"id\": " << static_cast<int>(row.id) << ", \"name\": " << Quoted(row.name)
             << ", \"class\": " << Quoted(row.className) << ", \"label\": " << Quoted(row.label) << ", \"parameters\": [";
        for (std::size_t p = 0; p < row.parameters.size(); ++p) {
            const ScriptParameter& parameter = row.parameters[p];
            // The comma goes before every parameter but the first, since JSON allows none after
            // the last.
            json << (p ? ", " : "") << "{\"name\": " << Quoted(parameter.name)
                 << ", \"storedIn\": " << Quoted(parameter.storedIn) << ", \"unit\": " << Quoted(parameter.unit)
                 << ", \"default\": " << Quoted(parameter.defaultValue) << "}";
        }
        // Between rows the comma follows the object instead, and is left out after the last row.
        json << "]}" << (i + 1 < ROWS.size() ? "," : "") << "\n";
    }
    json << "]\n";
    return json.str();
}

}  // namespace Vantor
