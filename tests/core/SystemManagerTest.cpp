/*
 * Registers a probe for each system id, runs whole frames through the manager and reads from one
 * shared list which systems ran, in what order and at which step index. The number of fixed steps,
 * the run mode, the editor switch and a pending transition decide what a frame runs, and the tests
 * set these by hand before calling Update. Level loads go through a hook that only notes the name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppState.h"
#include "engine/core/SystemManager.h"

using namespace Vantor;

namespace {

// Global because the manager creates the probes itself and gives them no way back to the fixture;
// SetUp empties it for each test.
std::vector<std::string> calls;

// Records each update as "<id>" or, inside the fixed steps, "<id>@<stepIndex>".
template <int ID>
class Probe : public System {
public:
    Probe() : System(ID) {}
    void Init() override {}
    void Shutdown() override {}
    void Update() override { calls.push_back(std::to_string(ID) + "@" + std::to_string(stepIndex)); }
};

// The comma fold registers from left to right, so the ids arrive as 0, 1, 2 and so on. The order
// matters: the manager stops the program when a system's position differs from its id.
template <int... IDS>
void RegisterProbes(SystemManager& manager, std::integer_sequence<int, IDS...>) {
    (manager.RegisterSystem<Probe<IDS>>(), ...);
}

// The "@" ends the id, so counting "2" does not take in "23@0".
int Count(const std::string& prefix) {
    int n = 0;
    for (const auto& call : calls) n += call.rfind(prefix + "@", 0) == 0;
    return n;
}

class SystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        RegisterProbes(manager, std::make_integer_sequence<int, SYSTEM_COUNT>{});
        manager.Mode().Run();
        manager.transitionHooks.loadLevel = [this](const std::string& name) { loads.push_back(name); };
        appState.frameSteps = 1;
        stepIndex = 0;
        frameDelta = 0.1f;
    }

    SystemManager manager;
    std::vector<std::string> loads;
};

}  // namespace

TEST_F(SystemManagerTest, FixedStepSystemsRunOncePerStepAndTheRestOncePerFrame) {
    appState.frameSteps = 3;
    manager.Update();
    EXPECT_EQ(Count("23"), 3);
    EXPECT_EQ(Count("13"), 1);
    EXPECT_EQ(Count("0"), 1);
    EXPECT_EQ(calls[7], "23@0");  // after the seven per-frame systems
    // Step indexes start at 0, so the third step of this frame is "@2".
    EXPECT_NE(std::find(calls.begin(), calls.end(), "9@2"), calls.end());
    EXPECT_EQ(Count("24"), 0);  // the editor only runs when enabled
}

TEST_F(SystemManagerTest, PerFrameOrderAroundTheSteps) {
    manager.editorEnabled = true;
    manager.Update();
    // The step index is 0 before and during the single step and stays at 1 after it, which is how
    // the list tells the systems after the steps from those before.
    const std::vector<std::string> expected = {"0@0", "1@0", "2@0", "7@0", "5@0", "6@0", "8@0",
                                               "23@0", "3@0", "4@0", "14@0", "16@0", "21@0", "9@0", "11@0", "19@0",
                                               "13@1", "15@1", "18@1", "20@1", "22@1", "24@1"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SystemManagerTest, StoppedGameSkipsScriptsAndSimulationButKeepsTheRest) {
    manager.Mode().Stop();
    manager.Update();
    for (const char* skipped : {"1", "2", "7", "3", "4", "14", "21", "9"}) EXPECT_EQ(Count(skipped), 0) << skipped;
    for (const char* kept : {"23", "16", "11", "19", "13"}) EXPECT_EQ(Count(kept), 1) << kept;
}

TEST_F(SystemManagerTest, ZeroStepFrameStillRunsPerFrameSystems) {
    appState.frameSteps = 0;
    manager.Update();
    EXPECT_EQ(Count("23"), 0);
    EXPECT_EQ(Count("1"), 1);
    EXPECT_EQ(Count("13"), 1);
}

TEST_F(SystemManagerTest, StepWhilePausedRunsOnlyPhysics) {
    manager.Mode().Run();
    manager.Mode().Pause();
    manager.Mode().SetStepCount(5);
    manager.Mode().RequestSteps();
    appState.frameSteps = 2;
    manager.Update();
    // Five requested steps times the two fixed steps of this frame make ten physics updates. The
    // total below is also ten, so no other system ran.
    EXPECT_EQ(Count("9"), 10);
    EXPECT_EQ(calls.size(), 10u);
    EXPECT_FALSE(manager.Mode().StepRequested());
    EXPECT_EQ(manager.Mode().StepsRemaining(), 0);
}

TEST_F(SystemManagerTest, TransitionCountsDownThenLoadsInTheSixthFrame) {
    // At 0.1 s a frame the delay of 0.5 s takes five frames to run down, and the load comes in the
    // sixth.
    manager.RequestTransition("Level 2.json", 0.5f, false);
    for (int frame = 1; frame <= 5; ++frame) {
        manager.Update();
        EXPECT_TRUE(loads.empty()) << frame;
    }
    // The systems stand still during the countdown too, not only in the frame that loads.
    EXPECT_TRUE(calls.empty());
    manager.Update();
    EXPECT_EQ(loads, (std::vector<std::string>{"Level 2.json"}));
    EXPECT_FALSE(manager.TransitionPending());
    EXPECT_TRUE(calls.empty());  // nothing else runs in a loading frame
    manager.Update();
    EXPECT_FALSE(calls.empty());
}

TEST_F(SystemManagerTest, RepeatedTransitionLoadsTwiceKeepingTheFadeIn) {
    bool fadeIn = true;
    manager.transitionHooks.getFadeInOnLoad = [&] { return fadeIn; };
    manager.transitionHooks.setFadeInOnLoad = [&](bool value) { fadeIn = value; };
    manager.transitionHooks.loadLevel = [&](const std::string& name) {
        loads.push_back(name);
        fadeIn = false;  // the load consumes the flag
    };
    manager.RequestTransition("Level 3.json", 0.f, true);
    manager.Update();
    // The load set the flag to false, so the manager must have put it back for the second load to
    // fade in as well.
    EXPECT_TRUE(fadeIn);
    EXPECT_TRUE(manager.TransitionPending());
    // The second load is the last one, so this time the flag stays consumed.
    manager.Update();
    EXPECT_EQ(loads, (std::vector<std::string>{"Level 3.json", "Level 3.json"}));
    EXPECT_FALSE(manager.TransitionPending());
    EXPECT_FALSE(fadeIn);
}
