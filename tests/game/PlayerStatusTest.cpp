/*
 * Checks the player state that outlives a single level: the reset for a new game, the fade
 * overlay, frozen controls and the checkpoint list. All of it sits in the one PlayerStatus
 * instance, which SetUp replaces with a fresh value, so no test inherits another's checkpoints or
 * flags. Some tests change the state by hand and call one method, while others load a level, once
 * or repeatedly, and look at what the load left behind.
 */
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "tests/game/PlayerTestSupport.h"

namespace Vantor::Testing {
namespace {

class PlayerStatusTest : public PlayerScenario {};

TEST_F(PlayerStatusTest, ResetStatusStartsANewGameButRemembersTheOnceTrigger) {
    Load(ABILITIES);
    // This local hides the fixture's player pointer, which is the controller system.
    PlayerStatus& player = status();
    // The values set here differ from those a new game starts with, so a field that the reset
    // skips shows up below.
    player.teleportCharges = 0.f;
    player.isLight = false;
    player.abilitiesUnlocked = true;
    player.onceTriggerUsed = true;
    player.fadeInOnLoad = false;
    player.startFadeSent = true;
    player.teleportDelay = 0.16f;
    player.soulsByLevel[3] = {{4, true}};
    Transform(CHARACTER).position = {120.f, 80.f};

    player.ResetStatus();
    // The entity survives the reset and is moved back from (120, 80), while ControlledCharacter
    // forgets it until it is set again.
    EXPECT_EQ(Position(CHARACTER), glm::vec2(0.f, 0.f));
    EXPECT_EQ(ControlledCharacter::Instance().entity, NO_ENTITY);
    EXPECT_EQ(player.teleportCharges, 3.f);
    EXPECT_TRUE(player.isLight);
    EXPECT_FALSE(player.abilitiesUnlocked);
    EXPECT_TRUE(player.fadeInOnLoad);
    EXPECT_FALSE(player.startFadeSent);
    EXPECT_EQ(player.teleportDelay, 0.f);
    EXPECT_TRUE(player.soulsByLevel.empty());
    EXPECT_TRUE(player.checkpoints.empty());
    EXPECT_TRUE(player.onceTriggerUsed);
}

TEST_F(PlayerStatusTest, TheFadeOverlayCoversTheLevelInBothForms) {
    for (const bool fadeOut : {true, false}) {
        const Entity overlay = status().CreateFadeOverlay(fadeOut);
        const auto& sprite = World().GetComponent<SpriteComponent>(overlay);
        const auto& fade = World().GetComponent<FadeComponent>(overlay);
        EXPECT_EQ(sprite.texturePath, "Resources/Assets/Black.png");
        EXPECT_EQ(sprite.colour.a, fadeOut ? 0.f : 1.f);
        EXPECT_EQ(Transform(overlay).z, 10000);
        EXPECT_EQ(Transform(overlay).scale, glm::vec2(30000.f, 20000.f));
        EXPECT_TRUE(fade.isFading);
        // fadingIn describes the black overlay, not the picture: to fade the game out, the overlay
        // starts at alpha 0 and fades in.
        EXPECT_EQ(fade.fadingIn, fadeOut);
        EXPECT_EQ(fade.fadeVelocity, 2.f);
    }
}

TEST_F(PlayerStatusTest, ALevelLoadWithTheFadeFlagMakesTheFadeInOverlayOnce) {
    status().fadeInOnLoad = true;
    // LoadLevel is called directly because Load would also run frames, and the overlay is to be
    // checked as the load made it.
    ASSERT_TRUE(SceneManager::Instance().LoadLevel(ABILITIES));
    EXPECT_FALSE(status().fadeInOnLoad);
    // This relies on the overlay being the last entity the load creates.
    const Entity overlay = World().GetActiveEntities().back();
    ASSERT_TRUE(World().HasComponent<FadeComponent>(overlay));
    EXPECT_FALSE(World().GetComponent<FadeComponent>(overlay).fadingIn);
    const std::size_t count = World().GetActiveEntities().size();
    ASSERT_TRUE(SceneManager::Instance().LoadLevel(ABILITIES));
    // The second load makes the same entities except the overlay, hence one fewer.
    EXPECT_EQ(World().GetActiveEntities().size(), count - 1);  // the flag was used up
}

TEST_F(PlayerStatusTest, FreezingStopsTheRunAndRestoresNormalSpeed) {
    Load(ABILITIES);
    Controller().moveState = MoveState::Right;
    // Stands for slow motion in progress, which freezing has to end.
    appState.timeScale = 0.1f;
    status().FreezeControls();
    EXPECT_GT(status().freezeTimer, 0.f);
    EXPECT_EQ(Controller().moveState, MoveState::None);
    EXPECT_EQ(appState.timeScale, 1.f);
    status().UnfreezeControls();
    // A freezeTimer of -1 means the controls are not frozen; while they are, it is positive.
    EXPECT_EQ(status().freezeTimer, -1.f);
}

TEST_F(PlayerStatusTest, TheLevelStartIsTheFirstCheckpointOfTheLevel) {
    Load(ABILITIES);
    // An ASSERT, because indexing an empty list below would be undefined.
    ASSERT_EQ(status().checkpoints.size(), 1u);
    EXPECT_EQ(status().checkpoints[0].levelName, ABILITIES);
    EXPECT_EQ(status().checkpoints[0].position, glm::vec2(0.f, 0.f));
}

// Loading the level again (the editor's Stop, the hub's return) does not add its start again.
TEST_F(PlayerStatusTest, ReloadsDoNotRepeatTheStartCheckpoint) {
    for (int load = 0; load < 5; ++load) Load(ABILITIES);
    ASSERT_EQ(status().checkpoints.size(), 1u);
    // AddCheckpoint itself does not filter duplicates, so the count goes from 1 to 2; only the
    // load checks whether the start is already listed, and the next one leaves the count at 2.
    status().AddCheckpoint(0.f, 0.f);  // a checkpoint touched there still adds its point
    EXPECT_EQ(status().checkpoints.size(), 2u);
    Load(ABILITIES);
    EXPECT_EQ(status().checkpoints.size(), 2u);
}

}  // namespace
}  // namespace Vantor::Testing
