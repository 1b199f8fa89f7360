// The ending cut-scene and the hover script, played in small levels built in code.
#include <set>

#include "engine/audio/SoundManager.h"
#include "engine/core/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/CameraComponent.h"
#include "game/scripts/GamePlayEnding.h"
#include "game/scripts/HoverOverButton.h"
#include "tests/support/ScenarioHarness.h"

namespace Vantor::Testing {
namespace {

// Keys held by the test.
class HeldKeys : public InputDevice {
public:
    bool IsKeyDown(int keyCode) const override { return down.count(keyCode) != 0; }
    glm::vec2 CursorPosition() const override { return {0.f, 0.f}; }
    // Tests press and release keys by assigning the whole set; a key counts as held until its code
    // is removed.
    std::set<int> down;
};

// Gives each soul level `souls` souls of which `collected` are collected.
void SetSouls(std::int32_t level, int souls, int collected) {
    // Clearing first lets a later call replace a level's records, as when level 17 goes from five
    // collected to four. The subscript creates the entry for a level not seen yet.
    std::vector<SoulRecord>& records = PlayerStatus::Instance().soulsByLevel[level];
    records.clear();
    for (int i = 0; i < souls; ++i) records.push_back({static_cast<Entity>(1000 + i), i < collected});
}

void AllSouls() {
    for (std::int32_t level : {15, 17, 18}) SetSouls(level, 5, 5);
}

// The ending's trigger, the character left of the centre, and the props of the scene.
struct EndingStage {
    Entity trigger = NO_ENTITY;
    Entity player = NO_ENTITY;
    Entity camera = NO_ENTITY;
    Entity doorUp = NO_ENTITY;
    Entity doorLeft = NO_ENTITY;
    Entity kaviTitle = NO_ENTITY;
    Entity kaviClone = NO_ENTITY;
    Entity slide = NO_ENTITY;
    Entity background = NO_ENTITY;
    HeldKeys keys;

    // Everything is placed before the one frame at the end, because that frame creates the
    // scripts, and Enter and Script need it to have run. Nothing here hands the props to the
    // script, so their names must stay as they are.
    void Build(Scenario& s, bool withProps) {
        trigger = s.Scripted(AIType::GameplayEnding, "Ending", {300.f, 0.f});
        s.Box(trigger, TRIGGER);
        player = s.Player({100.f, 0.f});
        World().AddComponent(player, CameraComponent{});
        if (withProps) {
            camera = s.Object("Camera", {338.f, 0.f});
            CameraComponent still;
            // Inactive at the start, so that the handover from the character's camera to this one
            // can be seen.
            still.cameraActive = false;
            World().AddComponent(camera, still);
            doorUp = Sprite(s, "DoorUp", {300.f, 100.f});
            doorLeft = Sprite(s, "DoorLeft", {200.f, 0.f});
            kaviTitle = Sprite(s, "KaviTitle", {300.f, 200.f}, 0.f);
            kaviClone = Sprite(s, "KaviClone", {300.f, 0.f});
            slide = Sprite(s, "EndingSprite", {0.f, 0.f});
            background = Sprite(s, "EndingBackground", {0.f, 0.f}, 0.f);
        }
        World().GetSystem<InputManager>()->SetDevice(&keys);
        s.Frames(1);  // the scripts are made
    }
    // The input manager holds the address of `keys`, so it must let go before this object is
    // destroyed, also when a failed ASSERT leaves the case early.
    ~EndingStage() { World().GetSystem<InputManager>()->SetDevice(nullptr); }

    static Entity Sprite(Scenario& s, const std::string& name, glm::vec2 at, float alpha = 1.f) {
        const Entity entity = s.Object(name, at);
        SpriteComponent sprite;
        sprite.colour.a = alpha;
        World().AddComponent(entity, sprite);
        return entity;
    }

    void Enter(Scenario& s) const { s.Contact(trigger, player, EV_COLLISION_ENTER); }
    GamePlayEnding& Script(Scenario& s) const { return *s.Script<GamePlayEnding>(trigger); }
};

// Steps frames until the ending asks for its next level; the scene time it took, or a
// negative number when `limit` seconds passed first.
float SecondsUntilTransition(Scenario& s, const GamePlayEnding& ending, float limit) {
    // The time is read before the frame that asks for the transition, so it can be one step (1/60
    // s) short of that moment; the callers' tolerance of 0.02 covers this. It is scene time, not
    // time waited here, so the result is the same from wherever in the scene the call starts.
    for (float waited = 0.f; waited < limit; waited += FIXED_DT) {
        const float before = ending.sceneTimer;
        s.Frames(1);
        if (World().Systems().TransitionPending()) return before;
    }
    return -1.f;
}

// Whether the music was asked for (the scratch resources hold no sound files, so it plays
// silently).
bool MusicPlayed(const char* path) { return SoundManager::Instance().Cache().count(path) != 0; }

const std::string& Texture(Entity entity) { return World().GetComponent<SpriteComponent>(entity).texturePath; }

const ScenarioCase ENDING_CASES[] = {
    {"BelowEightyPercentNothingHappensAndALaterEntryStarts",
     [](Scenario& s) {
         AllSouls();
         // That is still 14 of 15 souls in total, about 93 %, so it is the single level's share
         // that keeps the gate shut.
         SetSouls(17, 5, 4);  // exactly 80 %: the gate wants more
         EndingStage stage;
         stage.Build(s, true);
         stage.Enter(s);
         GamePlayEnding& ending = stage.Script(s);
         EXPECT_FALSE(ending.triggered);
         EXPECT_FALSE(s.Status().endingStarted);
         EXPECT_LE(s.Status().freezeTimer, 0.f);
         s.Seconds(4.f);
         EXPECT_EQ(s.Position(stage.doorUp), glm::vec2(300.f, 100.f));
         SetSouls(17, 5, 5);
         // A refused entry does not use up the trigger: entering again with the missing soul
         // collected starts the scene.
         stage.Enter(s);
         EXPECT_TRUE(ending.triggered);
         EXPECT_TRUE(s.Status().endingStarted);
         EXPECT_GT(s.Status().freezeTimer, 0.f);
         EXPECT_TRUE(ending.walkRight);
         EXPECT_TRUE(ending.trueEnding);
         EXPECT_FALSE(s.Get<CameraComponent>(stage.player).cameraActive);
         EXPECT_TRUE(s.Get<CameraComponent>(stage.camera).cameraActive);
     }},
    {"ForceFlagsOpenTheGateWithoutSouls",
     [](Scenario& s) {
         EndingStage stage;
         stage.Build(s, false);
         // The flag opens the gate but does not count as having the souls, so the ending that
         // follows is not the true one.
         s.Status().forceEnding = true;
         stage.Enter(s);
         EXPECT_TRUE(stage.Script(s).triggered);
         EXPECT_FALSE(stage.Script(s).trueEnding);
     }},
    {"EverySoulGivesTheTrueShowAndLevel19After41Seconds",
     [](Scenario& s) {
         AllSouls();
         EndingStage stage;
         stage.Build(s, true);
         stage.Enter(s);
         GamePlayEnding& ending = stage.Script(s);
         ASSERT_TRUE(ending.trueEnding);
         s.Seconds(2.4f);
         // This check and the one 0.3 s later enclose the start of the music between 2.4 and 2.7
         // s.
         EXPECT_FALSE(MusicPlayed(GamePlayEnding::ENDING_MUSIC));
         s.Seconds(0.3f);
         EXPECT_TRUE(MusicPlayed(GamePlayEnding::ENDING_MUSIC));
         EXPECT_FALSE(MusicPlayed(GamePlayEnding::NORMAL_ENDING_MUSIC));
         // The character walked to the centre; the doors opened by 50 units a second for 3 s.
         s.Seconds(3.5f);
         EXPECT_NEAR(s.Position(stage.player).x, GamePlayEnding::CENTRE_X, 3.f);
         // 100 + 3 x 50 = 250 for the door going up, and 200 - 3 x 50 = 50 for the one going left.
         EXPECT_NEAR(s.Position(stage.doorUp).y, 250.f, 2.f);
         EXPECT_NEAR(s.Position(stage.doorLeft).x, 50.f, 2.f);
         s.Seconds(8.f);  // 14.2 s: the clones step out, the titles join the interface
         EXPECT_EQ(s.Get<TransformComponent>(stage.kaviClone).z, 102);
         EXPECT_EQ(s.Get<TransformComponent>(stage.player).z, -100);
         EXPECT_TRUE(s.Has<UIComponent>(stage.kaviTitle));
         s.Seconds(1.3f);  // 15.5 s
         EXPECT_EQ(Texture(stage.kaviClone), "Resources/Assets/KaviResist.png");
         s.Seconds(2.f);  // 17.5 s: the second slide, the titles hidden
         EXPECT_TRUE(ending.slideFound);
         EXPECT_EQ(Texture(stage.slide), "Resources/Assets/True2.png");
         EXPECT_EQ(s.Get<TransformComponent>(stage.slide).z, 103);
         EXPECT_FALSE(s.Get<UIComponent>(stage.kaviTitle).uiActive);
         s.Seconds(4.f);  // 21.5 s: the background fades in
         EXPECT_EQ(s.Get<TransformComponent>(stage.background).z, 1001);
         // Build gives the background an alpha of 0, so this value is all due to the fade.
         EXPECT_NEAR(s.Get<SpriteComponent>(stage.background).colour.a, 0.3f, 0.02f);
         s.Seconds(16.f);  // 37.5 s: the last slide
         EXPECT_EQ(Texture(stage.slide), "Resources/Assets/True21.png");
         // About 3.5 s remain from 37.5 s, and the limit of 5 leaves some room.
         const float end = SecondsUntilTransition(s, ending, 5.f);
         EXPECT_NEAR(end, 41.f, 0.02f);
         EXPECT_EQ(World().Systems().NextLevelName(), "Level 19.json");
         EXPECT_TRUE(World().Systems().TransitionRepeats());
         EXPECT_FALSE(s.Status().endingStarted);
         EXPECT_TRUE(s.Status().soulsByLevel.empty());  // the player status was reset
     }},
    {"AGivesKavisShowAndLevel28",
     [](Scenario& s) {
         s.Status().forceEnding = true;
         EndingStage stage;
         stage.Build(s, true);
         stage.Enter(s);
         GamePlayEnding& ending = stage.Script(s);
         s.Seconds(20.f);  // neither key: the scene waits past its intro
         EXPECT_FALSE(ending.choiceMade);
         EXPECT_FALSE(World().Systems().TransitionPending());
         EXPECT_FALSE(MusicPlayed(GamePlayEnding::NORMAL_ENDING_MUSIC));
         stage.keys.down = {LetterKey('A')};
         s.Frames(2);
         EXPECT_TRUE(ending.kaviChosen);
         // The timer reads 17 s though the scene has run for 20, so the slides start from the same
         // point after a long wait. The two frames add at most 2/60 s, about 0.033, which is
         // within the tolerance.
         EXPECT_NEAR(ending.sceneTimer, 17.f, 0.05f);
         EXPECT_TRUE(MusicPlayed(GamePlayEnding::NORMAL_ENDING_MUSIC));
         EXPECT_FALSE(MusicPlayed(GamePlayEnding::ENDING_MUSIC));
         EXPECT_EQ(Texture(stage.slide), "Resources/Assets/KaviS1.png");
         s.Seconds(14.8f);  // 31.8 s
         // One slide a second from 17 s: after 14.8 s fourteen have passed and the fifteenth
         // shows.
         EXPECT_EQ(Texture(stage.slide), "Resources/Assets/KaviS15.png");
         EXPECT_NEAR(SecondsUntilTransition(s, ending, 5.f), 35.f, 0.02f);
         EXPECT_EQ(World().Systems().NextLevelName(), "Level 28.json");
     }},
    {"DGivesSomisShowAndLevel27",
     [](Scenario& s) {
         s.Status().forceEnding = true;
         EndingStage stage;
         stage.Build(s, true);
         stage.Enter(s);
         // D is pressed before 17 s, and the choice moves the scene on to 17 s. 2.5 s later it
         // stands at 19.5 s, within the third slide's second.
         s.Seconds(16.5f);
         stage.keys.down = {LetterKey('D')};
         s.Frames(1);
         GamePlayEnding& ending = stage.Script(s);
         EXPECT_TRUE(ending.somiChosen);
         s.Seconds(2.5f);  // 19.5 s
         EXPECT_EQ(Texture(stage.slide), "Resources/Assets/SomiS3.png");
         EXPECT_NEAR(SecondsUntilTransition(s, ending, 20.f), 35.f, 0.02f);
         EXPECT_EQ(World().Systems().NextLevelName(), "Level 27.json");
     }},
    {"AShowWithoutPropsOrSlideStillEndsOnTime",
     [](Scenario& s) {
         s.Status().forceEnding = true;
         EndingStage stage;
         stage.Build(s, false);
         stage.Enter(s);
         // Held from the first frame, so the choice is made as soon as the scene takes one. None
         // of the props exist, and the ending must keep its timing without them.
         stage.keys.down = {LetterKey('D')};
         GamePlayEnding& ending = stage.Script(s);
         EXPECT_NEAR(SecondsUntilTransition(s, ending, 40.f), 35.f, 0.02f);
         EXPECT_FALSE(ending.slideFound);
         EXPECT_EQ(World().Systems().NextLevelName(), "Level 27.json");
     }},
    {"NothingRunsWhilePaused",
     [](Scenario& s) {
         AllSouls();
         EndingStage stage;
         stage.Build(s, true);
         // An entry during the pause is dropped and not kept for later, which is why the character
         // has to enter again after resuming.
         World().Systems().Mode().Pause();
         stage.Enter(s);
         EXPECT_FALSE(stage.Script(s).triggered);
         World().Systems().Mode().Resume();
         stage.Enter(s);
         // Pausing before a frame has run leaves the scene timer at exactly 0, and five seconds of
         // paused frames must not change it.
         World().Systems().Mode().Pause();
         s.Seconds(5.f);
         EXPECT_EQ(stage.Script(s).sceneTimer, 0.f);
     }},
};
VANTOR_SCENARIOS(EndingScenario, ENDING_CASES);

const ScenarioCase HOVER_CASES[] = {
    {"TheCursorOverAButtonGrowsItAndLeavingRestoresItsScaleExactly",
     [](Scenario& s) {
         const Entity button = s.Scripted(AIType::UIHoverOverButton, "Resume", {0.f, 0.f});
         // These values have no exact binary form, so dividing the grown scale by the factor could
         // miss them by a rounding. The exact comparison at the end asks for the original scale to
         // be kept.
         s.Get<TransformComponent>(button).scale = {0.3f, 120.7f};
         s.Frames(1);
         ASSERT_NE(s.Script<HoverOverButton>(button), nullptr);
         // Half of the scale on each axis, so the edges are part of the button.
         ViewArea::Instance().cursorWorld = {0.15f, 60.35f};  // the corner counts
         s.Frames(1);
         EXPECT_EQ(s.Get<TransformComponent>(button).scale, glm::vec2(0.3f, 120.7f) * HoverOverButton::HOVER_SCALE);
         ViewArea::Instance().cursorWorld = {0.f, 300.f};
         World().Systems().Mode().Pause();  // it runs in the pause menu too
         s.Frames(1);
         EXPECT_EQ(s.Get<TransformComponent>(button).scale, glm::vec2(0.3f, 120.7f));
     }},
};
VANTOR_SCENARIOS(HoverScenario, HOVER_CASES);

}  // namespace
}  // namespace Vantor::Testing
