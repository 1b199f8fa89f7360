// The scripted level objects played through the real systems: souls and checkpoints, the
// death box, the teleport pips and effects, zoom and emoji triggers, rideable creatures and
// the mole, scenery and effects, vegetation, transitions, and the faults each object meets
// with a message and no action. Touches are sent as the collision step sends them; the
// objects' boxes are triggers unless a case says otherwise.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/CameraState.h"
#include "engine/core/Logging.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/CameraSystem.h"
#include "game/PlayerControllerSystem.h"
#include "game/SoulComponent.h"
#include "game/SoulSystem.h"
#include "game/scripts/AudioFade.h"
#include "game/scripts/Collectibles.h"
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
#include "game/scripts/ZoomAndEmoji.h"
#include "tests/support/ScenarioHarness.h"

namespace Vantor::Testing {
namespace {

using Box = BoxCollider2DComponent;

// A level file with no entities, for the transitions to load.
const char* const EMPTY_LEVEL = R"({"MaxEntityCount": 0, "EntityCount": 0, "CameraMinX": -10, "CameraMinY": -20,
    "CameraMaxX": 30, "CameraMaxY": 40, "CameraZoom": 1, "Tileset": "", "StartPosX": 0, "StartPosY": 0})";

// The character, with a sprite, away from every object unless placed.
Entity Character(Scenario& s, glm::vec2 position = {1000.f, 1000.f}) {
    // The default spot far from the origin matters because most objects here are placed at or near
    // (0, 0): without it the real collision step could add contacts of its own to the ones a case
    // sends by hand. The sprite is there for scripts that change the character's looks, such as
    // the teleport flash.
    const Entity character = s.Player(position);
    World().AddComponent(character, SpriteComponent{});
    return character;
}

// A scripted object with a static trigger box, running `states` (Idle by default).
Entity Obj(Scenario& s, AIType type, const StatsComponent& stats = {}, glm::vec2 position = {0.f, 0.f},
           std::vector<AIState> states = {AIState::Idle}) {
    // Cases usually add sprites, fades or animations to the returned entity and only then run a
    // frame, so the script finds them when it first runs. A case that needs a solid object changes
    // the box state afterwards.
    const Entity entity = s.Scripted(type, "Object", position, std::move(states), stats);
    s.Box(entity, TRIGGER);
    return entity;
}

// The scripted object goes first and whatever touches it second. The event is handed over
// directly, so the boxes need not overlap, and a character standing at (1000, 1000) can still
// enter an object at the origin.
void Touch(Scenario& s, Entity self, Entity other) { s.Contact(self, other, EV_COLLISION_ENTER); }
void Leave(Scenario& s, Entity self, Entity other) { s.Contact(self, other, EV_COLLISION_EXIT); }

// The entity's script; the case stops when it has none of that class.
template <typename T>
T& Run(Scenario& s, Entity entity) {
    // This throws where a test body would use ASSERT, because the fatal GoogleTest macros return
    // without a value and so cannot be used in a function that returns a reference. The reference
    // is to the running script itself, so a case may keep it and read newer state after more
    // frames.
    T* script = s.Script<T>(entity);
    if (!script) throw std::runtime_error("entity " + std::to_string(entity) + " has no script of the expected class");
    return *script;
}

// The pointer is looked up again on each call and owns nothing, so it should not be kept beyond
// the world it came from.
CameraSystem* Camera() { return World().GetSystem<CameraSystem>().get(); }

// The fade is added at rest, so a running fade seen later in a case must have been started by the
// script under test.
void AddFade(Entity entity) {
    FadeComponent fade;
    fade.isFading = false;
    World().AddComponent(entity, fade);
}
FadeComponent& FadeOf(Entity entity) { return World().GetComponent<FadeComponent>(entity); }
// Both helpers need a running fade, so they are not opposites: for a fade at rest each returns
// false. Cases that must rule out any fade look at isFading directly.
bool FadingIn(Entity entity) { return FadeOf(entity).isFading && FadeOf(entity).fadingIn; }
bool FadingOut(Entity entity) { return FadeOf(entity).isFading && !FadeOf(entity).fadingIn; }

// ---- souls and checkpoints ---------------------------------------------------------------------

const ScenarioCase SOULS_AND_CHECKPOINTS_CASES[] = {
    {"EnteringACheckpointTwiceLeavesTwoEqualCheckpoints",
     [](Scenario& s) {
         const Entity character = Character(s);
         // The position is away from the origin so that the stored checkpoint can be told from a
         // default one, and (120, -40) also shows that both coordinates and the sign are kept.
         const Entity checkpoint = Obj(s, AIType::Checkpoint, {}, {120.f, -40.f});
         AddFade(checkpoint);
         s.Frames(1);
         Touch(s, checkpoint, character);
         // No frame runs between the touch and this check: the fade and the sound have to start
         // inside the collision event itself.
         EXPECT_TRUE(FadingOut(checkpoint));
         EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/soul_pickup.ogg");
         Leave(s, checkpoint, character);
         Touch(s, checkpoint, character);
         // This has to stop the case on failure, since the next lines index both entries. The
         // count of two also pins down that entering again appends a second record and does not
         // replace or skip it.
         ASSERT_EQ(s.Status().checkpoints.size(), 2u);
         EXPECT_EQ(s.Status().checkpoints[0].position, glm::vec2(120.f, -40.f));
         EXPECT_EQ(s.Status().checkpoints[1].position, s.Status().checkpoints[0].position);
         EXPECT_EQ(s.Status().checkpoints[1].levelName, s.Status().checkpoints[0].levelName);
         EXPECT_TRUE(Run<Checkpoint>(s, checkpoint).reached);
     }},
    {"OnlyAControlledEntityPicksUpAndOnlyWhileTheGameRuns",
     [](Scenario& s) {
         Character(s);
         const Entity stranger = Obj(s, AIType::Static);
         const Entity checkpoint = Obj(s, AIType::Checkpoint);
         AddFade(checkpoint);
         s.Frames(1);
         Touch(s, checkpoint, stranger);
         // The first touch was refused because of who touched. This one comes from the controlled
         // character itself, so the pause is the only thing left that can refuse it.
         World().Systems().Mode().Pause();
         Touch(s, checkpoint, ControlledCharacter::Instance().entity);
         EXPECT_TRUE(s.Status().checkpoints.empty());
         EXPECT_FALSE(FadeOf(checkpoint).isFading);
     }},
    // A soul is collected the same way whether the character touches it or teleports through it
    // (the teleport sends the same trigger and then collects through the soul system).
    {"ASoulIsCollectedAlikeByTouchAndByTeleport",
     [](Scenario& s) {
         const Entity character = Character(s);
         // The level index is set before the souls are registered and collected, and the same
         // index is used to read the count back at the end.
         s.Status().currentLevelIndex = 5;
         std::vector<Entity> souls;
         for (int i = 0; i < 2; ++i) {
             souls.push_back(Obj(s, AIType::SoulCollectible, {}, {50.f * i, 0.f}));
             World().AddComponent(souls.back(), SoulComponent{});
             AddFade(souls.back());
         }
         // Registration comes after the loop, when both souls exist and carry their SoulComponent,
         // and before the first touch, so that collecting them has something to count against.
         World().GetSystem<SoulSystem>()->RegisterLevelSouls();
         s.Frames(1);

         Touch(s, souls[0], character);
         Touch(s, souls[1], character);
         // The second soul is now collected twice within one frame, once by the touch and once by
         // this direct call. Three requests for two souls must still give two sounds and a count
         // of 2, so a repeated collection has no effect.
         World().GetSystem<SoulSystem>()->CollectSoul(souls[1]);
         for (Entity soul : souls) EXPECT_TRUE(FadingOut(soul));
         EXPECT_EQ(SoundRequests::Instance().Recorded().size(), 2u);
         s.Frames(1);
         // The count is read after a frame because collection is finished there: the same frame
         // removes the soul entities and their scripts, which the next lines check.
         EXPECT_EQ(s.Status().CollectedSoulsInLevel(5), 2u);
         for (Entity soul : souls) EXPECT_FALSE(World().IsAlive(soul));
         EXPECT_EQ(s.logic->ScriptsOf(souls[0]), nullptr);
     }},
    // The real teleport: aimed through a soul, the character's jump collects it on the way.
    {"ATeleportThroughASoulCollectsItAsATouchDoes",
     [](Scenario& s) {
         const Entity character = Character(s, {0.f, 0.f});
         s.Status().abilitiesUnlocked = true;
         s.Status().currentLevelIndex = 6;
         const Entity soul = Obj(s, AIType::SoulCollectible, {}, {100.f, 0.f});
         World().AddComponent(soul, SoulComponent{});
         World().AddComponent(soul, SpriteComponent{});
         AddFade(soul);
         World().GetSystem<SoulSystem>()->RegisterLevelSouls();
         s.Frames(1);
         // The character starts at x = 0 and the soul is at x = 100, so aiming at x = 400 puts the
         // soul on the straight path. The last check, x above 100, shows that the jump really went
         // past it.
         ViewArea::Instance().cursorWorld = {400.f, 0.f};
         World().GetSystem<PlayerControllerSystem>()->Teleport();
         EXPECT_TRUE(FadingOut(soul));
         // The whole list is searched instead of only the last sound, so the case does not depend
         // on which other sounds a teleport requests or in what order.
         const auto& sounds = s.Sounds();
         EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                                 [](const SoundRequest& r) { return r.path == "Resources/Sounds/soul_pickup.ogg"; }));
         s.Frames(1);
         EXPECT_FALSE(s.Alive(soul));
         EXPECT_EQ(s.Status().CollectedSoulsInLevel(6), 1u);
         EXPECT_GT(s.Position(character).x, 100.f);
     }},
};
VANTOR_SCENARIOS(PickupScenario, SOULS_AND_CHECKPOINTS_CASES);

// ---- the death box -----------------------------------------------------------------------------

const ScenarioCase THE_DEATH_BOX_CASES[] = {
    {"ATriggerDeathBoxKillsAndRespawnsAtTheNearestCheckpointAfterTwoAndAHalfSeconds",
     [](Scenario& s) {
         SceneManager::Instance().currentLevel = "Level 7.json";
         const Entity character = Character(s, {0.f, 0.f});
         // The three checkpoints each rule out a wrong choice. From the death at (0, 0) they lie
         // 500, about 41.2 and about 1.4 units away, but the closest belongs to another level, so
         // (40, 10) is the nearest one that counts. It is neither first nor last in the list,
         // which rules out picking by order.
         s.Status().checkpoints = {{{500.f, 0.f}, "Level 7.json"}, {{40.f, 10.f}, "Level 7.json"}, {{1.f, 1.f}, "Level 2.json"}};
         const Entity hazard = Obj(s, AIType::Death);
         s.Frames(1);
         Touch(s, hazard, character);
         // All effects of dying are read before another frame runs: the flag, the frozen controls,
         // the released camera, the changed depth, the sound and the shake come from the touch
         // itself.
         EXPECT_TRUE(s.Status().isDead);
         EXPECT_GT(s.Status().freezeTimer, 0.f);
         EXPECT_FALSE(Camera()->followEnabled);
         EXPECT_EQ(World().GetComponent<TransformComponent>(character).z, DeathBox::DEAD_DEPTH);
         EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/die3.ogg");
         EXPECT_GT(Camera()->shakeMagnitude, 0.f);

         // The two waits enclose the delay from both sides: at 2.4 s the character must still be
         // dead and at 2.6 s it must be back, so a delay that is clearly shorter or longer fails.
         s.Seconds(2.4f);
         EXPECT_TRUE(s.Status().isDead);
         EXPECT_FALSE(Camera()->followEnabled);
         s.Seconds(0.2f);
         EXPECT_FALSE(s.Status().isDead);
         EXPECT_TRUE(Camera()->followEnabled);
         EXPECT_LE(s.Status().freezeTimer, 0.f);
         EXPECT_EQ(s.Position(character), glm::vec2(40.f, 10.f));
         EXPECT_EQ(World().GetComponent<TransformComponent>(character).z, DeathBox::ALIVE_DEPTH);
     }},
    {"ADeathBoxIgnoresAnythingButTheCharacter",
     [](Scenario& s) {
         Character(s);
         const Entity walker = Obj(s, AIType::Static);
         const Entity hazard = Obj(s, AIType::Death);
         s.Frames(1);
         Touch(s, hazard, walker);
         EXPECT_FALSE(s.Status().isDead);
         // The script's own flag is checked as well as the shared status, since a script that had
         // begun its countdown for the wrong entity would still act later.
         EXPECT_FALSE(Run<DeathBox>(s, hazard).dying);
     }},
};
VANTOR_SCENARIOS(DeathBoxScenario, THE_DEATH_BOX_CASES);

// ---- teleport charges and after-images ---------------------------------------------------------

const ScenarioCase TELEPORT_CHARGES_AND_AFTER_IMAGES_CASES[] = {
    {"ThePipsFadeInAtLevelStartAndOutFiveSecondsLater",
     [](Scenario& s) {
         Character(s);
         std::vector<Entity> pips;
         for (AIType type : {AIType::UITeleCharge1, AIType::UITeleCharge2, AIType::UITeleCharge3}) {
             pips.push_back(Obj(s, type));
             AddFade(pips.back());
         }
         // Two charges light the first two pips and leave the third dark, so the pips must compare
         // their own number with the charge count and cannot all react alike.
         s.Status().teleportCharges = 2.f;
         s.Frames(1);
         EXPECT_TRUE(FadingIn(pips[0]));
         EXPECT_TRUE(FadingIn(pips[1]));
         EXPECT_TRUE(FadingOut(pips[2]));
         // The running flags are cleared by hand so that the next check sees only a fade started
         // after this point. Without this, the fades from the level start could be mistaken for
         // the ones expected after five seconds.
         for (Entity pip : pips) FadeOf(pip).isFading = false;
         s.Seconds(4.9f);
         for (Entity pip : pips) EXPECT_FALSE(FadeOf(pip).isFading);
         s.Seconds(0.2f);
         for (Entity pip : pips) EXPECT_TRUE(FadingOut(pip));

         // A teleport shows them again for 5 s.
         for (Entity pip : pips) FadeOf(pip).isFading = false;
         // The charge count drops from 2 to 1 after the pips have gone dark. That change alone
         // brings the display back, and now the second pip has to fade out while the first fades
         // in.
         s.Status().teleportCharges = 1.f;
         s.Frames(1);
         EXPECT_TRUE(FadingIn(pips[0]));
         EXPECT_TRUE(FadingOut(pips[1]));
     }},
    {"ATeleportMakesNineAfterImagesThatVanishNearTheCharacter",
     [](Scenario& s) {
         const Entity character = Character(s, {300.f, 0.f});
         const Entity handler = Obj(s, AIType::TeleportVFXHandler);
         s.Frames(1);
         // With the origin at x = 0 and the character at x = 300, one batch is placed at x = 0,
         // 100 and 200. The counter of 3 asks for one such batch in each of the next three frames,
         // which gives the sizes 3, 6 and 9.
         s.Status().teleportOrigin = {0.f, 0.f};
         s.Status().teleportCounter = 3;
         // This is a reference to the script's live list, so each size below is the current one. A
         // copy would stay at the length it had before the teleport.
         const auto& images = Run<TeleportVFXHandler>(s, handler).images;
         std::vector<std::size_t> counts;
         for (int frame = 0; frame < 3; ++frame) {
             s.Frames(1);
             counts.push_back(images.size());
         }
         EXPECT_EQ(counts, (std::vector<std::size_t>{3, 6, 9}));
         // The first three were placed at the origin and at a third and two thirds of the way; they
         // have drifted towards the character since.
         for (Entity image : images) {
             EXPECT_GE(s.Position(image).x, 0.f);
             EXPECT_LE(s.Position(image).x, 300.f);
         }
         // The images chase the character and are removed when close, so a few seconds with a
         // motionless character must empty the list. The counter has to be back at 0, or the
         // handler would go on making new images.
         s.Seconds(3.f);
         EXPECT_TRUE(images.empty());
         EXPECT_EQ(s.Status().teleportCounter, 0u);
         (void)character;
     }},
    {"AfterImagesGoAtOnceWhenTheCharacterDies",
     [](Scenario& s) {
         Character(s, {300.f, 0.f});
         const Entity handler = Obj(s, AIType::TeleportVFXHandler);
         s.Status().teleportCounter = 1;
         s.Frames(1);
         ASSERT_EQ(Run<TeleportVFXHandler>(s, handler).images.size(), 3u);
         // The list is copied because the script empties its own on death. The copy keeps the ids,
         // so the case can check that the entities were destroyed and not merely forgotten.
         const std::vector<Entity> made = Run<TeleportVFXHandler>(s, handler).images;
         s.Status().isDead = true;
         s.Frames(1);
         EXPECT_TRUE(Run<TeleportVFXHandler>(s, handler).images.empty());
         for (Entity image : made) EXPECT_FALSE(World().IsAlive(image));
     }},
};
VANTOR_SCENARIOS(TeleportEffectScenario, TELEPORT_CHARGES_AND_AFTER_IMAGES_CASES);

// ---- zoom and emoji triggers -------------------------------------------------------------------

const ScenarioCase ZOOM_AND_EMOJI_TRIGGERS_CASES[] = {
    {"AZoomWithExitEnteredAndLeftBeforeItsNextFrameDoesNotZoom",
     [](Scenario& s) {
         const Entity character = Character(s);
         StatsComponent stats;
         stats.zoomValue = 2.f;
         stats.zoomDuration = 0.5f;
         const Entity zoom = Obj(s, AIType::ZoomTriggerWithExit, stats);
         s.Frames(1);
         // Enter and exit arrive with no frame in between, so the exit must cancel a zoom that has
         // been asked for but not begun. If it were ignored, the camera would stay at 2 with
         // nobody inside the trigger.
         Touch(s, zoom, character);
         Leave(s, zoom, character);
         s.Seconds(1.f);
         EXPECT_FLOAT_EQ(CameraState::Instance().zoom, 1.f);

         // The same object is used again to show that the cancelled visit did not wear it out.
         // Each wait of 1 s is twice the zoom duration of 0.5 s, so the camera has reached its
         // target and stopped when it is read.
         Touch(s, zoom, character);
         s.Seconds(1.f);
         EXPECT_FLOAT_EQ(CameraState::Instance().zoom, 2.f);
         Leave(s, zoom, character);
         s.Seconds(1.f);
         EXPECT_FLOAT_EQ(CameraState::Instance().zoom, 1.f);
     }},
    {"AZoomTriggerRunsItsCountOfLegsOutAndBack",
     [](Scenario& s) {
         const Entity character = Character(s);
         StatsComponent stats;
         stats.zoomValue = 3.f;
         stats.zoomDuration = 0.25f;
         // A count of 2 means two full trips, each from zoom 1 out to 3 and back to 1, which is
         // what the number of returns below measures.
         stats.zoomCount = 2;
         const Entity zoom = Obj(s, AIType::ZoomTrigger, stats);
         s.Frames(1);
         Touch(s, zoom, character);
         float highest = 1.f;
         int returns = 0;
         float previous = CameraState::Instance().zoom;
         for (int frame = 0; frame < 120; ++frame) {
             s.Frames(1);
             highest = std::max(highest, CameraState::Instance().zoom);
             // A return is counted only in the frame where the zoom lands on 1 after being above
             // it, so the frames spent resting at 1 add nothing. The exact comparison works only
             // if the script ends a trip on the starting value itself and not merely close to it.
             if (previous > 1.f && CameraState::Instance().zoom == 1.f) ++returns;
             previous = CameraState::Instance().zoom;
         }
         EXPECT_FLOAT_EQ(highest, 3.f);
         EXPECT_EQ(returns, 2);
         EXPECT_EQ(Run<TriggerZoom>(s, zoom).legsLeft, 0);
         // With no legs left, a further touch must not start another trip.
         Touch(s, zoom, character);
         s.Frames(10);
         EXPECT_FLOAT_EQ(CameraState::Instance().zoom, 1.f);
     }},
    // A duration of 0 reaches the target in one step instead of dividing by zero.
    {"AZoomOfNoDurationJumpsToItsTarget",
     [](Scenario& s) {
         const Entity character = Character(s);
         StatsComponent stats;
         stats.zoomValue = 1.5f;
         // The duration is deliberately not set here, which leaves the zero this case is about.
         // One frame after the touch the camera must already be at 1.5.
         stats.zoomCount = 1;
         const Entity zoom = Obj(s, AIType::ZoomTrigger, stats);
         s.Frames(1);
         Touch(s, zoom, character);
         s.Frames(1);
         EXPECT_FLOAT_EQ(CameraState::Instance().zoom, 1.5f);
         EXPECT_FALSE(std::isnan(CameraState::Instance().zoom));
     }},
    {"ATriggerOnceEmojiAndZoomFiresOncePerRunEvenAcrossANewGame",
     [](Scenario& s) {
         const Entity character = Character(s);
         StatsComponent stats;
         stats.zoomValue = 2.f;
         stats.zoomDuration = 0.1f;
         stats.zoomCount = 1;
         stats.emojiTextures = {"Smile.png", "Wink.png"};
         stats.emojiDelay = 0.5f;
         const Entity first = Obj(s, AIType::TriggerEmojiAndZoom, stats);
         // Only the first object carries the tag. The second is left untagged, and the case
         // expects the flag set by the first to be enough to keep it from starting.
         World().GetHierarchyInfo(first).tag = "TriggerOnce";
         World().AddComponent(first, SpriteComponent{});
         const Entity second = Obj(s, AIType::TriggerEmojiAndZoom, stats);
         s.Frames(1);
         Touch(s, first, character);
         EXPECT_TRUE(s.Status().onceTriggerUsed);
         EXPECT_TRUE(s.Status().abilitiesUnlocked);
         EXPECT_GT(s.Status().freezeTimer, 0.f);
         // The samples at 0.15, 0.65 and 1.15 s are one emoji delay of 0.5 s apart, so each falls
         // in a different stage: first texture, second texture, hidden. The small offset keeps
         // them clear of the moments at which the stage changes.
         s.Seconds(0.15f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(first).texturePath, "Resources\\Assets\\Smile.png");
         s.Seconds(0.5f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(first).texturePath, "Resources\\Assets\\Wink.png");
         s.Seconds(0.5f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(first).colour.a, 0.f);
         EXPECT_LE(s.Status().freezeTimer, 0.f);

         s.Status().ResetStatus();
         // The controlled character is set again after the reset so that the second touch comes
         // from a valid character. The refusal can then only be due to onceTriggerUsed, which has
         // to survive the reset, while abilitiesUnlocked is cleared by it and must stay false.
         ControlledCharacter::Instance().entity = character;
         EXPECT_TRUE(s.Status().onceTriggerUsed);
         Touch(s, second, character);
         EXPECT_FALSE(Run<EmojiAndZoomScript>(s, second).started);
         EXPECT_FALSE(s.Status().abilitiesUnlocked);
     }},
    {"AnEmojiScriptShowsItsTexturesInTurnThenHides",
     [](Scenario& s) {
         const Entity character = Character(s);
         StatsComponent stats;
         stats.emojiTextures = {"A.png", "B.png"};
         stats.emojiDelay = 0.25f;
         const Entity emoji = Obj(s, AIType::EmojiScript, stats);
         World().AddComponent(emoji, SpriteComponent{});
         s.Frames(1);
         Touch(s, emoji, character);
         auto& sprite = World().GetComponent<SpriteComponent>(emoji);
         s.Frames(1);
         // The script builds the path with backslashes, and the comparison is on the plain string,
         // so the same path with forward slashes would not match here.
         EXPECT_EQ(sprite.texturePath, "Resources\\Assets\\A.png");
         EXPECT_EQ(sprite.colour.a, 1.f);
         // Each wait of 0.3 s is a little longer than the delay of 0.25 s, so it passes exactly
         // one change: from A to B, then from B to hidden. Hiding is done through alpha, and the
         // sprite itself stays.
         s.Seconds(0.3f);
         EXPECT_EQ(sprite.texturePath, "Resources\\Assets\\B.png");
         s.Seconds(0.3f);
         EXPECT_EQ(sprite.colour.a, 0.f);
         // The sequence has run to its end, so touching again must not start it over.
         Touch(s, emoji, character);
         s.Seconds(0.3f);
         EXPECT_EQ(sprite.colour.a, 0.f);
     }},
};
VANTOR_SCENARIOS(ZoomEmojiScenario, ZOOM_AND_EMOJI_TRIGGERS_CASES);

// ---- rideable creatures ------------------------------------------------------------------------

const ScenarioCase RIDEABLE_CREATURES_CASES[] = {
    {"ACoralBubbleOfTheCharactersOwnWorldCannotBeRidden",
     [](Scenario& s) {
         const Entity character = Character(s);
         World().GetComponent<ColliderComponent>(character).SetLayer("Light");
         StatsComponent stats;
         stats.waypoints = {{0.f, 0.f}, {100.f, 0.f}};
         stats.speed = 1.f;
         stats.sightRange = 5;
         // The two bubbles share stats, position and states and differ only in their layer, so a
         // difference in behaviour can come only from comparing the layer with that of the
         // character.
         const Entity same = Obj(s, AIType::CoralElementBubble, stats, {}, {AIState::Patrol, AIState::Idle});
         const Entity other = Obj(s, AIType::CoralElementBubble, stats, {}, {AIState::Patrol, AIState::Idle});
         World().GetComponent<ColliderComponent>(same).SetLayer("Light");
         World().GetComponent<ColliderComponent>(other).SetLayer("Dark");
         s.Frames(1);
         Touch(s, same, character);
         EXPECT_FALSE(Run<CoralElementBubble>(s, same).stats->isPatrolling);
         // A refused ride must be silent too, and this is checked before the other bubble is
         // touched, because an accepted ride may request a sound.
         EXPECT_TRUE(SoundRequests::Instance().Recorded().empty());
         Touch(s, other, character);
         EXPECT_TRUE(Run<CoralElementBubble>(s, other).stats->isPatrolling);
         s.Frames(10);
         EXPECT_EQ(s.Position(same), glm::vec2(0.f, 0.f));
         EXPECT_GT(s.Position(other).x, 0.f);
     }},
    {"ARideableCreatureWithOneWaypointStaysThere",
     [](Scenario& s) {
         const Entity character = Character(s);
         StatsComponent stats;
         // The creatures are created at (0, 0) and have to end up on their single waypoint at (30,
         // 40). With one waypoint the start and the end of the path are the same point, so
         // normalising the direction between them would divide zero by zero; the NaN check below
         // guards against that.
         stats.waypoints = {{30.f, 40.f}};
         stats.speed = 2.f;
         stats.sightRange = 5;
         const Entity bubble = Obj(s, AIType::CoralBubbleTransporter, stats, {}, {AIState::Patrol});
         const Entity beetle = Obj(s, AIType::CrystalElementBeetle, stats, {}, {AIState::Patrol, AIState::Idle});
         s.Frames(1);
         // Only the bubble is touched, since the beetle moves without a rider and meets the single
         // waypoint on its own.
         Touch(s, bubble, character);
         s.Seconds(1.f);
         for (Entity creature : {bubble, beetle}) {
             EXPECT_EQ(s.Position(creature), glm::vec2(30.f, 40.f));
             EXPECT_FALSE(std::isnan(s.Position(creature).x));
         }
     }},
    {"ABubbleTransporterCarriesToTheEndFadesOutAndReturnsHome",
     [](Scenario& s) {
         const Entity character = Character(s);
         StatsComponent stats;
         stats.waypoints = {{0.f, 0.f}, {60.f, 0.f}};
         stats.speed = 1.f;  // 100 units per second
         stats.sightRange = 5;
         const Entity bubble = Obj(s, AIType::CoralBubbleTransporter, stats, {}, {AIState::Patrol});
         World().AddComponent(bubble, SpriteComponent{});
         s.Frames(1);
         Touch(s, bubble, character);
         EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/bubblewaterdrop.ogg");
         // At 100 units per second the 60 units take 0.6 s. The tolerance of 5 allows for a trip
         // that counts as ended slightly before the exact waypoint.
         s.Seconds(0.6f);
         EXPECT_NEAR(s.Position(bubble).x, 60.f, 5.f);
         EXPECT_TRUE(Run<CoralBubbleTransporter>(s, bubble).tripEnded);
         // One second after the trip the alpha is about 0.5, so the whole fade takes about 2 s.
         // The further 1.1 s goes just past its end, where the bubble must be home, fully visible
         // and waiting for a new rider.
         s.Seconds(1.f);
         EXPECT_NEAR(World().GetComponent<SpriteComponent>(bubble).colour.a, 0.5f, 0.05f);
         s.Seconds(1.1f);
         EXPECT_EQ(s.Position(bubble), glm::vec2(0.f, 0.f));
         EXPECT_EQ(World().GetComponent<SpriteComponent>(bubble).colour.a, 1.f);
         EXPECT_FALSE(Run<CoralBubbleTransporter>(s, bubble).stats->isPatrolling);
     }},
    {"ABeetlePatrolsAloneAndSwitchesWorldAfterEachTrip",
     [](Scenario& s) {
         Character(s);
         StatsComponent stats;
         stats.waypoints = {{0.f, 0.f}, {50.f, 0.f}};
         stats.speed = 1.f;
         stats.sightRange = 5;
         const Entity beetle = Obj(s, AIType::CrystalElementBeetle, stats, {}, {AIState::Patrol, AIState::Idle});
         World().AddComponent(beetle, SpriteComponent{});
         s.Frames(1);
         const auto& collider = World().GetComponent<ColliderComponent>(beetle);
         const auto light = static_cast<std::size_t>(LayerManager::Instance().GetLayerId("Light"));
         const auto dark = static_cast<std::size_t>(LayerManager::Instance().GetLayerId("Dark"));
         // The layer must hold exactly one world, and the collision mask must name the other one
         // and not its own. The beetle starts in Dark and is solid for Light, and the checks at
         // the end of the case expect exactly the reverse.
         EXPECT_EQ(collider.layer, LayerSet().set(dark));
         EXPECT_TRUE(collider.collidesWith.test(light));
         EXPECT_FALSE(collider.collidesWith.test(dark));
         // The 50 units take 0.5 s at 100 units per second, so at 0.6 s the beetle has arrived and
         // is in its waiting time.
         s.Seconds(0.6f);
         EXPECT_NEAR(s.Position(beetle).x, 50.f, 5.f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(beetle).texturePath, "Resources/Assets/CaveBugFly.png");
         // It waits 2 s at the end, then is home again in one frame.
         s.Seconds(1.8f);
         EXPECT_NEAR(s.Position(beetle).x, 50.f, 5.f);
         int frames = 0;
         // The switch is found by watching for the new texture instead of waiting a fixed time,
         // because the position must be read in the very frame of the switch, before the next trip
         // moves the beetle away from home. The limit of 60 frames ends the loop if the switch
         // never comes.
         while (World().GetComponent<SpriteComponent>(beetle).texturePath != "Resources/Assets/CaveBugPush.png" && frames < 60) {
             s.Frames(1);
             ++frames;
         }
         EXPECT_EQ(s.Position(beetle), glm::vec2(0.f, 0.f));
         EXPECT_EQ(collider.layer, LayerSet().set(light));
         EXPECT_TRUE(collider.collidesWith.test(dark));
         EXPECT_FALSE(collider.collidesWith.test(light));
         EXPECT_NEAR(World().GetComponent<SpriteComponent>(beetle).colour.r, 249.f / 255.f, 1e-6f);
     }},
};
VANTOR_SCENARIOS(RideableScenario, RIDEABLE_CREATURES_CASES);

// ---- the mole ----------------------------------------------------------------------------------

const ScenarioCase THE_MOLE_CASES[] = {
    {"AMolePlacesItsTwoHolesAtTheEndsOfItsTunnel",
     [](Scenario& s) {
         Character(s);
         StatsComponent stats;
         // The middle waypoint is there to show that the holes go to the first and the last point
         // of the path, whatever lies between them.
         stats.waypoints = {{-100.f, 0.f}, {0.f, -50.f}, {200.f, 0.f}};
         const Entity mole = Obj(s, AIType::CrystalMole, stats, {}, {AIState::Patrol});
         s.Frames(1);
         const CrystalMole& script = Run<CrystalMole>(s, mole);
         ASSERT_NE(script.holeA, NO_ENTITY);
         ASSERT_NE(script.holeB, NO_ENTITY);
         EXPECT_EQ(World().GetHierarchyInfo(script.holeA).name, "CaveMole");
         EXPECT_EQ(s.Position(script.holeA), glm::vec2(-100.f, 0.f));
         EXPECT_EQ(s.Position(script.holeB), glm::vec2(200.f, 0.f));
         // A negative vertical scale turns the first hole upside down. The animation of a hole
         // must not loop, so that it plays once when a ride sets it off.
         EXPECT_LT(World().GetComponent<TransformComponent>(script.holeA).scale.y, 0.f);
         EXPECT_FALSE(World().GetComponent<AnimationComponent>(script.holeB).looping);
         // The mole was created at the origin, so this shows that it moves itself to the start of
         // its tunnel before anyone rides it.
         EXPECT_EQ(s.Position(mole), glm::vec2(-100.f, 0.f));
     }},
    {"AMoleRideFreezesDigsAndDropsTheRiderAtTheEnd",
     [](Scenario& s) {
         Character(s);
         StatsComponent stats;
         stats.waypoints = {{0.f, 0.f}, {200.f, 0.f}};
         stats.speed = 1.f;
         stats.isPatrolling = true;
         const Entity mole = Obj(s, AIType::CrystalMole, stats, {}, {AIState::Patrol});
         s.Frames(1);
         const CrystalMole& script = Run<CrystalMole>(s, mole);
         // The ride begins through the shared status and not through a touch: the mole notices in
         // its next frame that it is the ridden entity.
         s.Status().SetHitchhikeTarget(mole);
         s.Frames(1);
         EXPECT_TRUE(script.riding);
         EXPECT_GT(s.Status().freezeTimer, 0.f);
         EXPECT_TRUE(World().GetComponent<AnimationComponent>(script.holeA).isAnimating);
         // The mole stays at the entrance for the first half second, after the hole has started
         // its animation, and has set off by the end of the second half. Moving at once would skip
         // the digging.
         s.Seconds(0.5f);
         EXPECT_EQ(s.Position(mole), glm::vec2(0.f, 0.f));
         s.Seconds(0.5f);
         EXPECT_GT(s.Position(mole).x, 0.f);
         s.Seconds(4.f);
         // The controller drops the rider; the mole, unridden, lets the controls go.
         EXPECT_FALSE(script.riding);
         EXPECT_EQ(s.Status().HitchhikeTarget(), NO_ENTITY);
         // One more frame is needed because the two steps happen in turn: first the rider is
         // dropped, then the mole sees that it is no longer ridden and releases the controls.
         s.Frames(1);
         EXPECT_LE(s.Status().freezeTimer, 0.f);
         EXPECT_FALSE(std::isnan(s.Position(mole).x));
     }},
    {"AWaitingMoleLeavesAnotherFreezeAlone",
     [](Scenario& s) {
         Character(s);
         StatsComponent stats;
         stats.waypoints = {{0.f, 0.f}, {200.f, 0.f}};
         stats.isPatrolling = true;
         Obj(s, AIType::CrystalMole, stats, {}, {AIState::Patrol});
         s.Frames(1);
         // A level exit freezes the controls while the screen fades.
         s.Status().FreezeControls();
         // The freeze belongs to something else here. The mole may release the controls only when
         // a ride of its own ends; one that did so in every frame without a rider would undo this
         // freeze within these five frames.
         s.Frames(5);
         EXPECT_GT(s.Status().freezeTimer, 0.f);
     }},
};
VANTOR_SCENARIOS(MoleScenario, THE_MOLE_CASES);

// ---- transitions -------------------------------------------------------------------------------

const ScenarioCase TRANSITIONS_CASES[] = {
    {"ATransitionObjectLoadsItsLevelAfterTheFade",
     [](Scenario& s) {
         // Clearing the name first makes sure that the one read later was set by this door and not
         // left over from an earlier case.
         World().Systems().NameNextLevel("");
         // The file has to exist before the door's script first runs, because a transition to a
         // level without a file is refused.
         s.WriteLevel("Level 9.json", EMPTY_LEVEL);
         const Entity character = Character(s);
         StatsComponent stats;
         stats.transitionLevel = "Level 9.json";
         const Entity door = Obj(s, AIType::Transition, stats);
         s.Frames(1);
         Touch(s, door, character);
         const Entity overlay = Run<TransitionObject>(s, door).overlay.id;
         ASSERT_NE(overlay, NO_ENTITY);
         // The change happens in two steps: the touch only names the level, and the request to
         // load it waits for the overlay. A pending transition at this point would cut the fade
         // short.
         EXPECT_EQ(World().Systems().NextLevelName(), "Level 9.json");
         EXPECT_FALSE(World().Systems().TransitionPending());
         EXPECT_GT(s.Status().freezeTimer, 0.f);
         // The overlay's alpha rises 3 per second: the change is asked for once it is opaque.
         int frames = 0;
         while (!World().Systems().TransitionPending() && frames < 120) {
             s.Frames(1);
             ++frames;
         }
         ASSERT_TRUE(World().Systems().TransitionPending());
         // Going from 0 to 1 at 3 per second takes a third of a second, so fewer frames than that
         // would mean the load was requested while the old level could still be seen.
         EXPECT_GE(frames * FIXED_DT, 1.f / 3.f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(overlay).colour.a, 1.f);
         EXPECT_FALSE(FadeOf(overlay).isFading);
         EXPECT_LE(s.Status().freezeTimer, 0.f);
         // The request alone must not change the level. The load takes place while later frames
         // run, so the name is the old one here and the new one after the two frames below.
         EXPECT_NE(SceneManager::Instance().currentLevel, "Level 9.json");
         s.Frames(2);
         EXPECT_EQ(SceneManager::Instance().currentLevel, "Level 9.json");
     }},
    // A level name that leaves the levels folder or names no file is refused when the object is
    // made; touching it then changes nothing.
    {"ATransitionToAnUnusableLevelIsRefused",
     [](Scenario& s) {
         World().Systems().NameNextLevel("");
         const Entity character = Character(s);
         // The three names stand for three separate reasons to refuse: a path that climbs out of
         // the folder, a well-formed name without a file, and no name at all.
         for (const char* name : {"../Config.json", "Level 404.json", ""}) {
             StatsComponent stats;
             stats.transitionLevel = name;
             const Entity door = Obj(s, AIType::Transition, stats);
             // Capturing starts after the object is created but before its first frame, since that
             // is where the script checks the level name and reports it.
             testing::internal::CaptureStderr();
             s.Frames(1);
             const std::string messages = testing::internal::GetCapturedStderr();
             EXPECT_NE(messages.find("transition"), std::string::npos) << name;
             Touch(s, door, character);
             EXPECT_EQ(Run<TransitionObject>(s, door).overlay.id, NO_ENTITY) << name;
             EXPECT_TRUE(World().Systems().NextLevelName().empty()) << name;
         }
     }},
};
VANTOR_SCENARIOS(TransitionScenario, TRANSITIONS_CASES);

// ---- real collisions reaching the death box -----------------------------------------------

// An awake death box is solid: a walking character (awake box) only bumps into it, while a
// riding character, whose box is a trigger, sends it a trigger event and dies.
ScenarioCase AwakeDeathBoxMeets(const char* name, ColliderState characterBox, bool dies) {
    // The values are captured by copy because the case runs long after this function has returned.
    // The character and the hazard both stand at (0, 0) and no touch is sent by hand, so whatever
    // happens comes from the engine's own collision step.
    return {name, [characterBox, dies](Scenario& s) {
                const Entity character = Character(s, {0.f, 0.f});
                // This replaces the box state that the character was given, and it is the only
                // difference between the two cases built here.
                World().GetComponent<Box>(character).state = characterBox;
                const Entity hazard = Obj(s, AIType::Death);
                World().GetComponent<Box>(hazard).state = AWAKE;
                World().GetComponent<TransformComponent>(hazard).scale = {100.f, 100.f};
                s.Frames(2);
                EXPECT_EQ(s.Status().isDead, dies);
                EXPECT_EQ(Run<DeathBox>(s, hazard).dying, dies);
            }};
}

const ScenarioCase REAL_COLLISION_CASES[] = {
    AwakeDeathBoxMeets("AnAwakeDeathBoxSparesAWalker", AWAKE, false),
    AwakeDeathBoxMeets("AnAwakeDeathBoxKillsARiderWhoseBoxIsATrigger", TRIGGER, true),
};
VANTOR_SCENARIOS(DeathBoxContactScenario, REAL_COLLISION_CASES);

// ---- faults: a message once, and the object does nothing ---------------------------------------

// An object missing what it needs says so once, stays where it was put, keeps its looks and
// freezes nothing, even when touched and run for half a second.
ScenarioCase SaysOnceAndStays(const char* name, AIType type, const char* message) {
    return {name, [type, message](Scenario& s) {
                const Entity character = Character(s);
                StatsComponent stats;
                stats.speed = 1.f;
                // The object is placed at (7, 8) so that a faulty script which moved it to the
                // origin or to a default waypoint would be noticed, and it gets both states so
                // that the same set-up serves patrolling and idle scripts. The speed of 1 gives a
                // script that moved anyway something to move with.
                const Entity object = Obj(s, type, stats, {7.f, 8.f}, {AIState::Patrol, AIState::Idle});
                World().AddComponent(object, SpriteComponent{});
                testing::internal::CaptureStderr();
                s.Frames(1);
                Touch(s, object, character);
                s.Frames(30);
                const std::string messages = testing::internal::GetCapturedStderr();
                const auto first = messages.find(message);
                EXPECT_NE(first, std::string::npos) << messages;
                // The second search starts one character after the first match, so any repetition
                // of the message in the 31 frames is found. Had the first search failed, npos + 1
                // wraps to 0 and the search simply runs over the whole text again.
                EXPECT_EQ(messages.find(message, first + 1), std::string::npos);
                EXPECT_EQ(s.Position(object), glm::vec2(7.f, 8.f));
                EXPECT_EQ(World().GetComponent<SpriteComponent>(object).colour.a, 1.f);
                EXPECT_LE(s.Status().freezeTimer, 0.f);
            }};
}

const ScenarioCase FAULT_CASES[] = {
    SaysOnceAndStays("ATransporterWithoutWaypoints", AIType::CoralBubbleTransporter, "without waypoints"),
    SaysOnceAndStays("AnElementBubbleWithoutWaypoints", AIType::CoralElementBubble, "without waypoints"),
    SaysOnceAndStays("ABeetleWithoutWaypoints", AIType::CrystalElementBeetle, "without waypoints"),
    SaysOnceAndStays("AMoleWithoutWaypoints", AIType::CrystalMole, "without waypoints"),
    SaysOnceAndStays("AnEmojiScriptWithoutTextures", AIType::EmojiScript, "no emoji textures"),
    SaysOnceAndStays("AnEmojiAndZoomWithoutTextures", AIType::TriggerEmojiAndZoom, "no emoji textures"),
    {"AMoleOrAfterImageWithoutItsPrefabSaysSoOnce",
     [](Scenario& s) {
         // The prefabs are removed before the objects are made, so the scripts find them missing
         // from their first frame on.
         SceneManager::Instance().objectFactory.archetypes.erase(CrystalMole::HOLE_PREFAB);
         SceneManager::Instance().objectFactory.archetypes.erase("KaviTeleportVFX");
         Character(s, {300.f, 0.f});
         StatsComponent stats;
         stats.waypoints = {{0.f, 0.f}, {100.f, 0.f}};
         stats.speed = 1.f;
         stats.isPatrolling = true;
         const Entity mole = Obj(s, AIType::CrystalMole, stats, {}, {AIState::Patrol});
         const Entity handler = Obj(s, AIType::TeleportVFXHandler);
         // The counter asks for after-images in several frames in a row, so the handler meets the
         // missing prefab more than once and must still report it a single time.
         s.Status().teleportCounter = 3;
         testing::internal::CaptureStderr();
         s.Frames(5);
         const std::string messages = testing::internal::GetCapturedStderr();
         for (const char* prefab : {"\"CaveMole\"", "\"KaviTeleportVFX\""}) {
             const auto first = messages.find(prefab);
             EXPECT_NE(first, std::string::npos) << prefab << ": " << messages;
             EXPECT_EQ(messages.find(prefab, first + 1), std::string::npos) << prefab;
         }
         // Riding a mole that has no holes must do nothing. Were the controls frozen for a ride
         // that cannot run, nothing would end it and the player would be stuck.
         s.Status().SetHitchhikeTarget(mole);
         s.Frames(60);
         EXPECT_EQ(s.Position(mole), glm::vec2(0.f, 0.f));
         EXPECT_LE(s.Status().freezeTimer, 0.f);
         EXPECT_TRUE(Run<TeleportVFXHandler>(s, handler).images.empty());
     }},
};
VANTOR_SCENARIOS(FaultScenario, FAULT_CASES);

// ---- scenery and effects -----------------------------------------------------------------------

// Appearing scenery fades in while the character is inside and out when it leaves; vanishing
// scenery the reverse.
ScenarioCase CollideFade(const char* name, AIType type, bool inOnEntry) {
    return {name, [type, inOnEntry](Scenario& s) {
                const Entity character = Character(s);
                const Entity scenery = Obj(s, type);
                AddFade(scenery);
                s.Frames(1);
                Touch(s, scenery, character);
                // Both directions are checked after each event, because a fade at rest would make
                // both helpers false and a single negative check would pass without any fade.
                EXPECT_EQ(FadingIn(scenery), inOnEntry);
                EXPECT_EQ(FadingOut(scenery), !inOnEntry);
                Leave(s, scenery, character);
                EXPECT_EQ(FadingIn(scenery), !inOnEntry);
                EXPECT_EQ(FadingOut(scenery), inOnEntry);
            }};
}

// The emitter after the world, death and the teleport flash change in turn. A continuous
// emitter keeps its flag between steps (a one-shot one clears it on firing).
ScenarioCase Emitter(const char* name, AIType type, bool light, bool dead, bool flash, bool active) {
    return {name, [=](Scenario& s) {
                Character(s);
                const Entity effect = Obj(s, type);
                ParticleEmitterComponent emitter;
                emitter.continuous = true;
                // The emitter starts in the opposite of the expected state, so the case passes
                // only if the script really sets the flag. When sparks are expected to stop, for
                // example, they start out running.
                emitter.emitterActive = !active;
                World().AddComponent(effect, emitter);
                s.Frames(1);
                // The status is changed in steps with a frame between them, so the script sees the
                // flash begin while the world and the death state are already settled. What counts
                // is only the state after the last frame.
                s.Status().isLight = light;
                s.Status().isDead = dead;
                s.Frames(1);
                s.Status().teleportAnimPlaying = flash;
                s.Frames(1);
                EXPECT_EQ(World().GetComponent<ParticleEmitterComponent>(effect).emitterActive, active);
            }};
}

// The light's factors over 60 frames from seed 7.
std::vector<float> Flicker(Scenario& s, std::int32_t health) {
    // Seeding comes before the lamp is created, so even draws made while its script starts up
    // belong to the repeated sequence.
    Random::Instance().Seed(7);
    StatsComponent stats;
    stats.health = health;
    stats.speed = 10.f;
    const Entity lamp = Obj(s, AIType::LightsFlicker, stats);
    World().AddComponent(lamp, LightComponent{});
    std::vector<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        s.Frames(1);
        const auto& light = World().GetComponent<LightComponent>(lamp);
        seen.push_back(light.ambientFactor);
        EXPECT_GE(light.ambientFactor, 0.f);
        // The upper limit follows the health value but is never below 1: health 0 allows up to
        // 1.01, and health 3 would allow up to 3.01. The added 0.01 absorbs rounding.
        EXPECT_LE(light.specularFactor, static_cast<float>(std::max(health, 1)) + 0.01f);
    }
    // The lamp must go before the next run. Two lamps alive at once would share the same random
    // sequence, and the second run would then see different numbers under the same seed.
    World().DestroyEntity(lamp);
    return seen;
}

const ScenarioCase SCENERY_AND_EFFECTS_CASES[] = {
    CollideFade("AppearOnCollideShowsWhileInside", AIType::AppearOnCollide, true),
    CollideFade("DisappearOnCollideHidesWhileInside", AIType::DisappearOnCollide, false),
    Emitter("KaviSparksStopInTheDarkWorld", AIType::ActivateOnKavi, false, false, false, false),
    Emitter("SomiSparksStartInTheDarkWorld", AIType::ActivateOnSomi, false, false, false, true),
    Emitter("SomiSparksPauseDuringTheTeleportFlash", AIType::ActivateOnSomi, false, false, true, false),
    Emitter("KaviDeathSparksWhileDeadInTheLight", AIType::ActivateOnKaviDeath, true, true, false, true),
    Emitter("KaviDeathSparksNotInTheDark", AIType::ActivateOnKaviDeath, false, true, false, false),
    Emitter("SomiDeathSparksWhileDeadInTheDark", AIType::ActivateOnSomiDeath, false, true, false, true),
    Emitter("SomiDeathSparksNotWhileAlive", AIType::ActivateOnSomiDeath, false, false, false, false),
    // Seeded draws make the flicker repeat exactly; "Health" 0 still gives a range (of 1).
    {"LightsFlickerRepeatsUnderTheSameSeedAndStaysInRange",
     [](Scenario& s) {
          Character(s);
          const std::vector<float> first = Flicker(s, 0);
          EXPECT_EQ(first, Flicker(s, 0));
          // Two runs of a lamp that never changes would also be equal, so this makes sure that the
          // factor took more than one value.
          EXPECT_NE(std::set<float>(first.begin(), first.end()).size(), 1u);
     }},
    {"ATeleportFlashHidesTheCharacterAndHoldsTheCameraForATenthOfASecond",
     [](Scenario& s) {
         const Entity character = Character(s);
         const Entity marked = World().CreateEntity();
         const Entity plain = World().CreateEntity();
         // The tag marks the child that is to be seen only during the flash. The untagged child
         // stands for the normal looks, which have to disappear for that time, so the two are
         // expected to change in opposite directions.
         World().GetHierarchyInfo(marked).tag = "tele";
         for (Entity child : {marked, plain}) {
             World().AddComponent(child, SpriteComponent{});
             World().GetHierarchyInfo(character).children.push_back(child);
         }
         const Entity flash = Obj(s, AIType::TeleportAnimation);
         World().AddComponent(flash, SpriteComponent{});
         // The flash starts invisible, so an alpha of 1 after the teleport must be the work of the
         // script.
         World().GetComponent<SpriteComponent>(flash).colour.a = 0.f;
         // As every shipped level has it: a four-frame sheet that plays once and a fade that
         // is not running until the script starts it.
         AnimationComponent animation;
         animation.isAnimating = false;
         animation.frames = 4;
         animation.finalFrame = 3;
         animation.secondsPerFrame = 0.06f;
         World().AddComponent(flash, animation);
         FadeComponent fade;
         fade.fadeVelocity = 3.f;
         fade.isFading = false;
         World().AddComponent(flash, fade);
         s.Frames(1);
         // No teleport is carried out: the script reacts to the drop in charges. The frame before
         // this line is needed so that it has already seen the higher count to compare with.
         s.Status().teleportCharges -= 1.f;
         s.Frames(1);
         EXPECT_TRUE(s.Status().teleportAnimPlaying);
         EXPECT_FALSE(Camera()->followEnabled);
         EXPECT_GT(s.Status().freezeTimer, 0.f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(character).colour.a, 0.5f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(plain).colour.a, 0.f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(marked).colour.a, 1.f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(flash).colour.a, 1.f);
         // At 0.15 s the hold of a tenth of a second is over, but the four animation frames of
         // 0.06 s need 0.24 s. Camera and controls are therefore released while the flash is still
         // playing.
         s.Seconds(0.15f);
         EXPECT_TRUE(Camera()->followEnabled);
         EXPECT_LE(s.Status().freezeTimer, 0.f);
         // The flash ends and fades away by itself; then the character shows again.
         s.Seconds(1.f);
         // The animation of 0.24 s and a fade from 1 to 0 at 3 per second, about 0.33 s, add up to
         // less than 0.6 s, so everything is finished after the 1.15 s waited in total. The
         // character and its untagged child must then be back at full alpha.
         EXPECT_FALSE(World().GetComponent<AnimationComponent>(flash).isAnimating);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(flash).colour.a, 0.f);
         EXPECT_FALSE(s.Status().teleportAnimPlaying);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(character).colour.a, 1.f);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(plain).colour.a, 1.f);
     }},
    {"AClamCyclesThroughItsFourPhases",
     [](Scenario& s) {
         Character(s);
         const Entity clam = Obj(s, AIType::CoralClam);
         // The clam begins solid, unlike the other objects here, because the cycle switches its
         // box between solid and trigger and the first phase is expected to leave it solid.
         World().GetComponent<Box>(clam).state = AWAKE;
         AnimationComponent animation;
         animation.frames = 4;
         animation.looping = true;
         World().AddComponent(clam, animation);
         auto& box = World().GetComponent<Box>(clam);
         auto& clip = World().GetComponent<AnimationComponent>(clam);
         // The phase changes are logged at a level that is hidden by default, so the threshold is
         // lowered for as long as the output is captured.
         SetLogThreshold(LogLevel::Trace);
         testing::internal::CaptureStdout();
         // The samples at 0.45, 2.5, 2.95 and 5 s cover one whole cycle. The animation plays
         // briefly and then rests for about two seconds, and the box changes only when a rest
         // ends: to trigger at 2.5 s and back to solid at 5 s, where the phase is 0 again.
         s.Seconds(0.45f);
         EXPECT_FALSE(clip.isAnimating);
         EXPECT_EQ(box.state, AWAKE);
         s.Seconds(2.05f);
         EXPECT_TRUE(clip.isAnimating);
         EXPECT_EQ(box.state, TRIGGER);
         s.Seconds(0.45f);
         EXPECT_FALSE(clip.isAnimating);
         EXPECT_EQ(box.state, TRIGGER);
         s.Seconds(2.05f);
         EXPECT_TRUE(clip.isAnimating);
         EXPECT_EQ(box.state, AWAKE);
         const std::string printed = testing::internal::GetCapturedStdout();
         // The threshold is shared by all cases in the process, so it has to be put back, or later
         // cases that check for silent output would fail.
         SetLogThreshold(LogLevel::Info);
         EXPECT_FALSE(printed.empty());
         EXPECT_EQ(Run<CoralClam>(s, clam).phase, 0);
     }},
    {"AudioFadeRaisesTheChannelOverTenSeconds",
     [](Scenario& s) {
         Character(s);
         const Entity music = Obj(s, AIType::AudioFade);
         AudioEmitterComponent emitter;
         emitter.sound.volume = 0.6f;
         World().AddComponent(music, emitter);
         testing::internal::CaptureStdout();
         s.Seconds(1.f);
         EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "fade steps are traces, hidden by default";
         SetLogThreshold(LogLevel::Trace);
         testing::internal::CaptureStdout();
         s.Seconds(4.f);
         const std::string printed = testing::internal::GetCapturedStdout();
         SetLogThreshold(LogLevel::Info);
         // Four more seconds make five in all, half of the ten-second fade, so the volume is half
         // of the 0.6 set on the emitter, which is 0.3.
         EXPECT_NEAR(Run<AudioFade>(s, music).volume, 0.3f, 0.01f);
         // Finding the text at position 0 means that the output begins with it, so nothing else
         // may have been printed before the first fade step.
         EXPECT_EQ(printed.rfind("AUDIO VOLUME", 0), 0u);
         s.Seconds(5.1f);
         // The total is now 10.1 s, slightly past the end of the fade. The exact value shows that
         // the volume stops at the target and does not climb further.
         EXPECT_FLOAT_EQ(Run<AudioFade>(s, music).volume, 0.6f);
         EXPECT_FLOAT_EQ(World().GetComponent<AudioEmitterComponent>(music).sound.volume, 0.6f);
     }},
};
VANTOR_SCENARIOS(SceneryScenario, SCENERY_AND_EFFECTS_CASES);

// ---- vegetation --------------------------------------------------------------------------------

const ScenarioCase VEGETATION_CASES[] = {
    {"ARiddenPillbugCurlsFallsAndGoesAtTheGround",
     [](Scenario& s) {
         Character(s);
         const Entity bug = Obj(s, AIType::VegetationPillbug);
         World().GetComponent<Box>(bug).state = AWAKE;
         World().AddComponent(bug, SpriteComponent{});
         World().AddComponent(bug, AnimationComponent{});
         // The ground lies 500 units below, too far for the bug to reach in the few frames run
         // here, so the landing happens only when the case sends the contact. The tag on the next
         // line is what tells the ground from any other object.
         const Entity ground = Obj(s, AIType::Static, {}, {0.f, -500.f});
         World().GetHierarchyInfo(ground).tag = "Ground";
         s.Frames(1);
         // Until it is ridden the bug is static and cannot fall. Being made the ridden entity is
         // what lets it go.
         EXPECT_TRUE(World().GetComponent<RigidbodyComponent>(bug).isStatic);
         s.Status().SetHitchhikeTarget(bug);
         s.Frames(1);
         EXPECT_FALSE(World().GetComponent<RigidbodyComponent>(bug).isStatic);
         EXPECT_EQ(World().GetComponent<SpriteComponent>(bug).texturePath, "Resources/Assets/VegetationPillbugCurl.png");
         EXPECT_EQ(World().GetComponent<AnimationComponent>(bug).finalFrame, 4);
         EXPECT_GT(s.Status().freezeTimer, 0.f);

         s.Contact(bug, ground, EV_COLLISION_ENTER);
         // The removal follows in the frame after the contact. The controls have to be released
         // along with it, because once the bug is gone its script can no longer end the freeze.
         s.Frames(1);
         EXPECT_FALSE(World().IsAlive(bug));
         EXPECT_LE(s.Status().freezeTimer, 0.f);
     }},
    {"TheRiddenCreatureBreaksABranchAndTheCameraHoldsTwoSeconds",
     [](Scenario& s) {
         const Entity character = Character(s);
         const Entity creature = Obj(s, AIType::Static);
         const Entity branch = Obj(s, AIType::VegetationBreakable);
         s.Frames(1);
         // The character alone must not break the branch. It is touched first, while nothing is
         // ridden, so that the later break can be put down to the ridden creature.
         Touch(s, branch, character);
         EXPECT_FALSE(Run<VegetationBreakable>(s, branch).broken);
         s.Status().SetHitchhikeTarget(creature);
         Touch(s, branch, creature);
         EXPECT_TRUE(Run<VegetationBreakable>(s, branch).broken);
         // Two things change together: the branch is no longer static, so it can fall, and its box
         // is put to sleep.
         EXPECT_FALSE(World().GetComponent<RigidbodyComponent>(branch).isStatic);
         EXPECT_EQ(World().GetComponent<Box>(branch).state, ASLEEP);
         EXPECT_EQ(SoundRequests::Instance().Last().path, "Resources/Sounds/woodbreak.ogg");
         EXPECT_FALSE(Camera()->followEnabled);
         // The waits end at 1.9 s and 2.1 s after the break, on either side of the two seconds for
         // which the camera is held.
         s.Seconds(1.9f);
         EXPECT_FALSE(Camera()->followEnabled);
         s.Seconds(0.2f);
         EXPECT_TRUE(Camera()->followEnabled);
     }},
};
VANTOR_SCENARIOS(VegetationScenario, VEGETATION_CASES);

// ---- the title screen --------------------------------------------------------------------------

const ScenarioCase THE_TITLE_SCREEN_CASES[] = {
    {"AScreenTransitionMovesOnAfterItsTimeOnce",
     [](Scenario& s) {
         World().Systems().NameNextLevel("");
         s.WriteLevel("Level 9.json", EMPTY_LEVEL);
         StatsComponent stats;
         stats.transitionLevel = "Level 9.json";
         // For this object the health value is the waiting time in seconds. With 1, the screen
         // must still be waiting at 0.9 s and must have moved on by 1.1 s, without any touch.
         stats.health = 1;
         const Entity screen = Obj(s, AIType::ScreenTransition, stats);
         s.Seconds(0.9f);
         EXPECT_FALSE(Run<TransitionScreen>(s, screen).started);
         EXPECT_TRUE(World().Systems().NextLevelName().empty());
         s.Seconds(0.2f);
         EXPECT_TRUE(Run<TransitionScreen>(s, screen).started);
         EXPECT_EQ(World().Systems().NextLevelName(), "Level 9.json");
         // The name is cleared so that a second start would show up as the name coming back. The
         // screen stays alive well past its time, and nothing may be named again.
         World().Systems().NameNextLevel("");
         s.Seconds(1.f);
         EXPECT_TRUE(World().Systems().NextLevelName().empty());
     }},
};
VANTOR_SCENARIOS(TitleScreenScenario, THE_TITLE_SCREEN_CASES);

}  // namespace
}  // namespace Vantor::Testing
