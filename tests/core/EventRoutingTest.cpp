// The dispatcher's listener table and the systems' places by SystemID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/SystemManager.h"

using namespace Vantor;

class EventRoutingTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher.ClearListeners(); }
    void TearDown() override { dispatcher.ClearListeners(); }

    EventDispatcher& dispatcher = EventDispatcher::Instance();
    std::vector<int> heard;
};

TEST_F(EventRoutingTest, ReachesTellsWhetherAnyAddressedIdListens) {
    dispatcher.AddListener(PHYSICS_SYSTEM, [](Event&) {});
    struct Row {
        Receivers receivers;
        bool reaches;
    };
    for (const Row& row : {Row{MakeReceivers({PHYSICS_SYSTEM}), true}, Row{MakeReceivers({GRAPHICS_SYSTEM, PHYSICS_SYSTEM}), true},
                           Row{MakeReceivers({NO_LISTENER}), false}, Row{Receivers{}, false},
                           Row{MakeReceivers({31}), false}})
        EXPECT_EQ(dispatcher.Reaches(row.receivers), row.reaches) << row.receivers;
}

// A listener registered during a dispatch is reached by the rest of that walk when its id
// lies ahead, as in an ordered walk of the table; one behind the walk is not.
TEST_F(EventRoutingTest, ListenersAddedDuringADispatchCountForTheRestOfTheWalk) {
    dispatcher.AddListener(5, [this](Event&) {
        heard.push_back(5);
        dispatcher.AddListener(2, [this](Event&) { heard.push_back(2); });
        dispatcher.AddListener(9, [this](Event&) { heard.push_back(9); });
    });
    ResetGameEvent event;
    event.receivers = MakeReceivers({2, 5, 9});
    dispatcher.DispatchEvent(event);
    EXPECT_EQ(heard, (std::vector<int>{5, 9}));
}

TEST_F(EventRoutingTest, IdsNoReceiversCanAddressAreIgnored) {
    for (int id : {-1, 32, 1000}) dispatcher.AddListener(id, [this, id](Event&) { heard.push_back(id); });
    ResetGameEvent event;
    event.receivers.set();
    dispatcher.DispatchEvent(event);
    EXPECT_TRUE(heard.empty());
}

namespace {

template <int ID>
class Placed : public System {
public:
    Placed() : System(ID) {}
    void Init() override {}
    void Update() override {}
    void Shutdown() override {}
};

}  // namespace

// The check at registration: a system out of its SystemID position is reported by name.
TEST(SystemPlaces, ASystemOutOfItsIdPositionIsReported) {
    SystemManager manager;
    manager.RegisterSystem<Placed<INPUT_MANAGER>>();
    testing::internal::CaptureStderr();
    manager.RegisterSystem<Placed<LOGIC_SYSTEM>>();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Stops in every build type, saying what to change.
    EXPECT_DEATH(manager.RegisterSystem<Placed<PHYSICS_SYSTEM>>(),
                 "has SystemID 9 but is registered at position 2: register the systems in SystemID order");
}
