/*
 * Checks how events travel from DispatchEvent to the listeners named in their receivers, and what
 * text, category and type each event reports. Listeners are registered under an integer id and
 * called synchronously, so a shared log of strings is enough to show who heard what and in which
 * order. The event text tests need no dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"

using namespace Vantor;

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher.ClearListeners(); }
    // The dispatcher is shared by the whole process and the callbacks capture this fixture, so
    // they must be gone before it is destroyed.
    void TearDown() override { dispatcher.ClearListeners(); }

    EventDispatcher& dispatcher = EventDispatcher::Instance();
    std::vector<std::string> log;
};

// Listeners are added as 9, 7, 3 and receivers named as 9, 7, yet delivery runs 7, 9; listener 3
// is not addressed and hears nothing.
TEST_F(EventDispatcherTest, DeliversInAscendingIdOrderToAddressedListenersOnly) {
    for (int id : {9, 7, 3})
        dispatcher.AddListener(id, [this, id](Event& e) { log.push_back(std::to_string(id) + e.GetEventName()); });
    ResetGameEvent event;
    event.receivers = MakeReceivers({9, 7});
    dispatcher.DispatchEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"7EvResetGame", "9EvResetGame"}));
}

TEST_F(EventDispatcherTest, NestedDispatchCompletesBeforeTheOuterWalkGoesOn) {
    dispatcher.AddListener(1, [this](Event& e) {
        log.push_back(std::string("1:") + e.GetEventName());
        // Without this test the inner event, which also reaches listener 1, would dispatch itself
        // without end.
        if (e.GetEventType() == EV_RESET_GAME) {
            CameraShakeEvent inner(2.f);
            inner.receivers = MakeReceivers({1, 2});
            dispatcher.DispatchEvent(inner);
        }
    });
    dispatcher.AddListener(2, [this](Event& e) { log.push_back(std::string("2:") + e.GetEventName()); });
    ResetGameEvent outer;
    outer.receivers = MakeReceivers({1, 2});
    dispatcher.DispatchEvent(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"1:EvResetGame", "1:EvCameraShake", "2:EvCameraShake", "2:EvResetGame"}));
}

// The first callback stays in place; to replace it, the listeners have to be cleared first.
TEST_F(EventDispatcherTest, SecondRegistrationForAnIdIsIgnored) {
    dispatcher.AddListener(9, [this](Event&) { log.push_back("first"); });
    dispatcher.AddListener(9, [this](Event&) { log.push_back("second"); });
    ResetGameEvent event;
    event.receivers = MakeReceivers({9});
    dispatcher.DispatchEvent(event);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(EventDispatcherTest, EventWithoutReceiversReachesNobody) {
    dispatcher.AddListener(5, [this](Event&) { log.push_back("heard"); });
    EntChangeStateEvent event(3);
    // Only id 29 is addressed and nobody listens there, so the listener on 5 must not be called in
    // its stead.
    event.receivers = MakeReceivers({29});
    dispatcher.DispatchEvent(event);
    EXPECT_TRUE(log.empty());
}

TEST(EventText, KeyEventsPrintTheirPayload) {
    EXPECT_EQ(KeyPressEvent(10, 3).ToString(), "KeyPressEvent: 10 with 3 repeats.");
    // The key is the first argument but is printed last, after the modifier.
    EXPECT_EQ(KeyTriggeredCombinedEvent(12, 1).ToString(), "KeyTriggeredCombinedEvent: 0:1 + 12");
    EXPECT_EQ(KeyReleaseEvent(4).ToString(), "KeyReleasedEvent: 4");
    EXPECT_EQ(KeyReleasedCombinedEvent(4, 2).ToString(), "KeyReleaseEvent: 2 + 4");
    EXPECT_EQ(KeyPressCombinedEvent(5, 1, 0).ToString(), "KeyPressCombinedEvent: 0 + 5 with 1 repeats.");
    EXPECT_EQ(MouseDoubleClickEvent(71).ToString(), "MouseDoubleClickEvent: 71)");
    EXPECT_EQ(ResetGameEvent().ToString(), "EvResetGame");
}

// Pins the numeric values, so renumbering a type or category shows up here. Categories combine as
// bits: 38 is the 6 of a plain key press plus 32.
TEST(EventText, CategoriesTypesAndNames) {
    struct Row {
        const Event& event;
        int category;
        int type;
        const char* name;
    };
    // Row keeps only a reference, so the events are named locals that outlive the table.
    const KeyPressEvent press(1, 1);
    const KeyTriggeredCombinedEvent combined(1, 0);
    const MouseDoubleClickEvent doubleClick(71);
    const ParentSetEvent parentSet(1, 2);
    const ChildTransformEvent childTransform(2, true);
    const EditorPasteObjectEvent paste;
    const ChangeVFXEvent vfx;
    for (const Row& row : {Row{press, 6, 9, "EvKeyPressed"}, Row{combined, 38, 11, "EvKeyTriggered"},
                           Row{doubleClick, 8, 17, "EvMouseDoubleClick"}, Row{parentSet, 32768, 42, "EvParentSet"},
                           Row{childTransform, 65536, 47, "EvChildTransformUpdate"},
                           Row{paste, 131072, 52, "EvEditorPasteObject"}, Row{vfx, 0, 41, "EvVFXChange"}}) {
        EXPECT_EQ(row.event.GetEventCat(), row.category) << row.name;
        EXPECT_EQ(row.event.GetEventType(), row.type) << row.name;
        EXPECT_STREQ(row.event.GetEventName(), row.name);
    }
}
