/*
 * Drives the input manager with a scripted set of held keys, one Update per simulated frame, and
 * checks the events that reach each listener id through the shared dispatcher. A frame's events
 * depend on the keys of the frame before, so the order of the Frame calls matters, and an empty
 * frame is what makes the next press a new one. Who hears an event depends on the run mode, the
 * window focus and whether the game owns the keys and the mouse. Dispatcher, run mode, appState
 * and frameDelta outlive a single test, so the fixture sets them up each time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"

using namespace Vantor;

namespace {

// A keyboard and mouse whose held keys are exactly the set in down. The gamepad queries stay with
// the defaults of InputDevice.
class HeldKeys : public InputDevice {
public:
    bool IsKeyDown(int key) const override { return down.count(key) > 0; }
    glm::vec2 CursorPosition() const override { return {0.f, 0.f}; }
    std::set<int> down;
};

// One line per delivered event: "<listener>:<event text>".
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventDispatcher::Instance().ClearListeners();
        for (int id : {6, 7, 8, 9, 19})
            EventDispatcher::Instance().AddListener(id, [this, id](Event& e) {
                // The listeners share one log, so its order is the order of delivery across the
                // ids as well as within one.
                log.push_back(std::to_string(id) + ":" + e.ToString());
            });
        input.Init();
        input.SetDevice(&keys);
        SystemManager& systems = World().Systems();
        // The mode belongs to the shared world and may be left paused or stopped by another test,
        // so it is stopped first and then run.
        systems.Mode().Stop();
        if (true) systems.Mode().Run();
        if (false) systems.Mode().Pause();
        appState.windowFocused = true;
        frameDelta = 1.f / 60.f;
    }

    // The listeners capture this fixture, so they have to go before it is destroyed; a later
    // dispatch would call into a dead object.
    void TearDown() override { EventDispatcher::Instance().ClearListeners(); }

    // Plays one frame with exactly these keys down and returns only that frame's lines. The result
    // is a copy, so it stays valid when a later call clears the log.
    std::vector<std::string> Frame(std::set<int> down) {
        keys.down = std::move(down);
        log.clear();
        input.Update();
        return log;
    }

    // Only what the player controller (7) heard.
    std::vector<std::string> Heard(int id, const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        // Any listener id works here. The colon belongs to the prefix so that a short id cannot
        // match a longer one: "1:" does not fit a line starting with "19:".
        const std::string prefix = std::to_string(id) + ":";
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }

    HeldKeys keys;
    InputManager input;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(InputManagerTest, HeldKeyIsTriggeredThenPressedThenReleased) {
    // The numbers in the event texts are key values; KEY_A is 10. The first frame down gives a
    // trigger, each further one a press whose repeat count stays at 1.
    EXPECT_EQ(Heard(7, Frame({KEY_A})), (std::vector<std::string>{"KeyTriggeredEvent: 10"}));
    EXPECT_EQ(Heard(7, Frame({KEY_A})), (std::vector<std::string>{"KeyPressEvent: 10 with 1 repeats."}));
    EXPECT_EQ(Heard(7, Frame({KEY_A})), (std::vector<std::string>{"KeyPressEvent: 10 with 1 repeats."}));
    EXPECT_EQ(Heard(7, Frame({})), (std::vector<std::string>{"KeyReleasedEvent: 10"}));
    EXPECT_TRUE(Frame({}).empty());
}

TEST_F(InputManagerTest, ModifierCombinationsReplacePlainEvents) {
    Frame({KEY_CTRL});
    // With Ctrl already held, S (28) gives a combined event in place of its plain trigger, while
    // Ctrl (44) goes on sending its own press.
    EXPECT_EQ(Heard(7, Frame({KEY_CTRL, KEY_S})),
              (std::vector<std::string>{"KeyTriggeredCombinedEvent: 0:0 + 28", "KeyPressEvent: 44 with 1 repeats."}));

    // Releases Ctrl and S, so that all three keys below are new presses.
    Frame({});
    Frame({});
    // Z (35) gives one combined event for each modifier held and no plain trigger. Ctrl (44) and
    // Shift (45) went down in the same frame, so they send their own triggers too, in the order of
    // the key values.
    EXPECT_EQ(Heard(9, Frame({KEY_CTRL, KEY_SHIFT, KEY_Z})),
              (std::vector<std::string>{"KeyTriggeredCombinedEvent: 0:0 + 35", "KeyTriggeredCombinedEvent: 0:1 + 35",
                                        "KeyTriggeredEvent: 44", "KeyTriggeredEvent: 45"}));
}

TEST_F(InputManagerTest, DoubleClickNeedsANewPressWithinAFifthOfASecond) {
    frameDelta = 0.05f;
    Frame({KEY_LMB});
    Frame({});
    const auto quick = Heard(6, Frame({KEY_LMB}));  // 0.1 s after the button was last down
    EXPECT_NE(std::find(quick.begin(), quick.end(), "MouseDoubleClickEvent: 71)"), quick.end());

    // Five empty frames and the frame of the press itself make six times 0.05 s, which is past the
    // limit of 0.2 s.
    for (int i = 0; i < 5; ++i) Frame({});  // 0.3 s
    const auto slow = Heard(6, Frame({KEY_LMB}));
    EXPECT_EQ(std::find(slow.begin(), slow.end(), "MouseDoubleClickEvent: 71)"), slow.end());

    // The button stays down from the press above. The time since it was last down is only one
    // frame here, so the missing release is what must keep a double click from being reported.
    for (int i = 0; i < 10; ++i) {
        const auto held = Heard(6, Frame({KEY_LMB}));
        EXPECT_EQ(std::find(held.begin(), held.end(), "MouseDoubleClickEvent: 71)"), held.end());
    }
}

TEST_F(InputManagerTest, ReceiversFollowTheRunMode) {
    World().Systems().Mode().Pause();
    const auto paused = Frame({KEY_ESCAPE});
    EXPECT_EQ(Heard(8, paused), (std::vector<std::string>{"KeyTriggeredEvent: 40"}));
    EXPECT_TRUE(Heard(7, paused).empty());
    EXPECT_EQ(Heard(19, paused), (std::vector<std::string>{"KeyTriggeredEvent: 40"}));
    // Held keys while paused reach physics only.
    const auto pausedHeld = Frame({KEY_ESCAPE});
    // The whole log is compared, so this also shows that none of the other listeners heard the
    // held key.
    EXPECT_EQ(pausedHeld, (std::vector<std::string>{"9:KeyPressEvent: 40 with 1 repeats."}));

    World().Systems().Mode().Stop();  // stopped: menus and camera hear held keys too
    const auto stoppedHeld = Frame({KEY_ESCAPE});
    EXPECT_EQ(stoppedHeld, (std::vector<std::string>{"8:KeyPressEvent: 40 with 1 repeats.",
                                                     "9:KeyPressEvent: 40 with 1 repeats.",
                                                     "19:KeyPressEvent: 40 with 1 repeats."}));
}

TEST_F(InputManagerTest, UnfocusedWindowFreezesTheKeys) {
    Frame({KEY_D});
    appState.windowFocused = false;
    // D is up on the device, but the stored key state does not move and no release is sent yet.
    EXPECT_TRUE(Frame({}).empty());
    // W goes down and up again without focus, so it is never reported, not even once focus is
    // back.
    EXPECT_TRUE(Frame({KEY_W}).empty());
    appState.windowFocused = true;
    // D was still down when focus left; its release shows on the first focused frame.
    EXPECT_EQ(Heard(7, Frame({})), (std::vector<std::string>{"KeyReleasedEvent: 13"}));
}

// What the game does not own (the editor has it) reaches only the editor's listeners: the
// editor (24), and while stopped its picking (6) and camera (19); never the player (7),
// the menus (8) or physics (9).
TEST_F(InputManagerTest, InputTheGameDoesNotOwnReachesOnlyTheEditorsListeners) {
    // Only this test listens as 24; TearDown removes it with the rest.
    EventDispatcher::Instance().AddListener(24, [this](Event& e) { log.push_back("24:" + e.ToString()); });
    input.gameHasKeys = false;
    const auto typed = Frame({KEY_D});
    EXPECT_EQ(typed, (std::vector<std::string>{"24:KeyTriggeredEvent: 13"}));
    EXPECT_TRUE(Frame({KEY_D}).empty()) << "a held key reaches nobody while the game runs";
    // IsDown tells the state of the key whoever owns it, while GameHolds also needs the game to
    // own it.
    EXPECT_FALSE(input.GameHolds(KEY_D));
    EXPECT_TRUE(input.IsDown(KEY_D));

    input.gameHasKeys = true;
    input.gameHasMouse = false;
    // Releases D, so that the next frame's log holds nothing but the mouse button.
    Frame({});
    EXPECT_EQ(Frame({KEY_LMB}), (std::vector<std::string>{"24:KeyTriggeredEvent: 71"}));
    // The mouse button comes up in this frame too, but the player hears nothing of it because the
    // mouse is still not the game's.
    EXPECT_EQ(Heard(7, Frame({KEY_A})), (std::vector<std::string>{"KeyTriggeredEvent: 10"})) << "keys are the game's";

    World().Systems().Mode().Stop();
    input.gameHasKeys = false;
    Frame({});
    const auto stopped = Frame({KEY_LEFT});
    EXPECT_TRUE(Heard(7, stopped).empty());
    EXPECT_TRUE(Heard(8, stopped).empty());
    EXPECT_TRUE(Heard(9, stopped).empty());
    EXPECT_FALSE(Heard(24, stopped).empty());
    EXPECT_FALSE(Heard(19, stopped).empty());
    // For a held key only the camera is left: the editor hears the trigger but not the presses
    // that follow.
    EXPECT_EQ(Frame({KEY_LEFT}), (std::vector<std::string>{"19:KeyPressEvent: 36 with 1 repeats."}));
}

// A rebound action's game key follows the key bound to it, and no longer its own; a key
// bound to an action still holds itself (the menus and the editor keep it); the gamepad keeps
// its mapping.
TEST_F(InputManagerTest, BoundKeysHoldTheirActionsGameKeys) {
    input.bindings.Bind(KeyAction::Jump, KEY_W);
    // W sends both its own key (32) and the jump's game key, KEY_SPACE (48).
    EXPECT_EQ(Heard(7, Frame({KEY_W})), (std::vector<std::string>{"KeyTriggeredEvent: 32", "KeyTriggeredEvent: 48"}));
    Frame({});
    EXPECT_TRUE(Heard(7, Frame({KEY_SPACE})).empty()) << "Space is no longer bound";
    // The physical key is still seen although it no longer holds any game key.
    EXPECT_EQ(input.KeyboardKeyTriggered(), std::optional<int>(KEY_SPACE)) << "what a rebinding screen sees";
    Frame({});
    EXPECT_EQ(input.KeyboardKeyTriggered(), std::nullopt);

    // A key another action holds is handed over: that action takes the old key.
    input.bindings.Bind(KeyAction::RunRight, KEY_W);
    // RunRight was on D and takes W from Jump, so Jump gets D in exchange and no key serves two
    // actions.
    EXPECT_EQ(input.bindings.KeyOf(KeyAction::Jump), KEY_D);
    // D now gives only the jump (48). Its own value, 13, is the game key of RunRight, which
    // follows W.
    EXPECT_EQ(Heard(7, Frame({KEY_D})), (std::vector<std::string>{"KeyTriggeredEvent: 48"}));
}

TEST(KeyBindings, NamesReadBackAndOnlyBindableKeysHaveThem) {
    for (int key = 0; key < KEY_COUNT; ++key) {
        const char* name = KeyName(key);
        // A key has a name exactly when it can be bound, and each name must read back to the same
        // key.
        EXPECT_EQ(IsBindableKey(key), name != nullptr);
        if (name) EXPECT_EQ(KeyFromName(name), std::optional<int>(key)) << name;
    }
    for (int key : std::initializer_list<int>{KEY_A, KEY_Z, KEY_0, KEY_SPACE, KEY_ESCAPE, KEY_LEFT, KEY_ENTER}) EXPECT_TRUE(IsBindableKey(key));
    // The last two values lie just outside the key range and must be answered with false like the
    // others.
    for (int key : std::initializer_list<int>{KEY_F1, KEY_F11, KEY_LMB, KEY_RMB, KEY_SHIFT, KEY_CTRL, KEY_NONE, KEY_NUM0, -1, KEY_COUNT})
        EXPECT_FALSE(IsBindableKey(key)) << key;
    EXPECT_EQ(KeyFromName("space"), std::optional<int>(KEY_SPACE));
    EXPECT_EQ(KeyFromName("F1"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
    EXPECT_TRUE(KeyBindings{}.Valid());
    KeyBindings twice;
    // Bind swaps keys and so keeps them distinct; writing the array directly gets round that, and
    // Valid has to notice the duplicate.
    twice.keys[0] = twice.keys[1];
    EXPECT_FALSE(twice.Valid());
}
