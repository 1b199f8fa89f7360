// Which entity a click picks, and who hears of it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "editor/PickingSystem.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/CursorComponent.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {
namespace {

// Places sprites in a view of known size and checks which one a click finds and which listeners
// are told. Click and DoubleClick set the cursor in world coordinates and send an event to
// PICKING_SYSTEM alone; each EntPickedEvent that comes out is kept in heard, in order of arrival,
// with the listener that received it. PickAt leaves the events aside and asks the system directly,
// so the tests of who wins do not depend on who hears of it.
struct Heard {
    int listener;
    Entity entity;
};

class PickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpTestWorld();
        // The half sizes and the camera must be set before the rectangle is computed from them.
        // With the camera at the origin the view runs from -1000 to 1000 in x and from -562.5 to
        // 562.5 in y.
        appState.viewHalfWidth = 1000.f;
        appState.viewHalfHeight = 562.5f;
        CameraState::Instance().position = {0.f, 0.f};
        ViewArea::Instance().bounds = ComputeViewRectangle();
        picking = World().GetSystem<PickingSystem>().get();
        // Only picking speaks here; recorders stand in for the menus and the editor.
        EventDispatcher& dispatcher = EventDispatcher::Instance();
        dispatcher.ClearListeners();
        // Must follow ClearListeners, which would otherwise drop the picking system's own
        // registration too.
        picking->Init();
        for (int listener : {MENU_CONTROLLER_SYSTEM, EDITOR_SYSTEM})
            dispatcher.AddListener(listener, [this, listener](Event& event) {
                // Listeners receive the base Event, so the cast picks out the one kind that
                // matters and lets others pass unrecorded.
                if (auto* picked = dynamic_cast<EntPickedEvent*>(&event)) heard.push_back({listener, picked->entity});
            });
    }

    // A 100 x 100 sprite at `at`; `ui` gives it a UI element shown or hidden.
    static Entity Make(glm::vec2 at, int z, std::optional<bool> ui = std::nullopt) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = at;
        // The scale is the full size around the centre, so a sprite at x = 40 covers -10 to 90.
        transform.scale = {100.f, 100.f};
        transform.z = z;
        world.AddComponent(entity, transform);
        if (ui) {
            UIComponent element;
            element.uiActive = *ui;
            world.AddComponent(entity, element);
        }
        return entity;
    }

    void Click(glm::vec2 at) {
        // The event carries only the key, so the cursor has to be in place before it is sent.
        ViewArea::Instance().cursorWorld = at;
        SendEvent(KeyTriggeredEvent(KEY_LMB), {PICKING_SYSTEM});
    }
    void DoubleClick(glm::vec2 at) {
        ViewArea::Instance().cursorWorld = at;
        SendEvent(MouseDoubleClickEvent(KEY_LMB), {PICKING_SYSTEM});
    }
    // With false as the last argument, sprites without a UI element can be picked too.
    Entity PickAt(glm::vec2 at) const { return picking->Pick(at, ViewArea::Instance().bounds, false); }

    PickingSystem* picking = nullptr;
    std::vector<Heard> heard;
};

TEST_F(PickingTest, TheTopmostOfOverlappingSpritesIsPickedAndTiesGoToTheLaterEntity) {
    const Entity high = Make({0.f, 0.f}, 5);
    Make({20.f, 0.f}, 3);  // created later, but lower
    // The point lies in both sprites, one covering -50 to 50 and the other -30 to 70, so depth
    // decides and 5 beats 3.
    EXPECT_EQ(PickAt({10.f, 0.f}), high);
    const Entity tie = Make({40.f, 0.f}, 5);
    EXPECT_EQ(PickAt({30.f, 0.f}), tie);
    // Edges count as inside.
    EXPECT_EQ(PickAt({90.f, 50.f}), tie);
    EXPECT_EQ(PickAt({90.1f, 50.f}), NO_ENTITY);
}

TEST_F(PickingTest, NegativeDepthsTheCrosshairAndHiddenUIElementsAreNeverPicked) {
    Make({0.f, 0.f}, -1);
    EXPECT_EQ(PickAt({0.f, 0.f}), NO_ENTITY);
    const Entity world = Make({0.f, 0.f}, 2);
    const Entity hiddenButton = Make({0.f, 0.f}, 50, false);
    const Entity crosshair = Make({0.f, 0.f}, 200, true);
    // Shown and at depth 200, this entity would win every pick; its CursorComponent alone keeps it
    // out.
    World().AddComponent(crosshair, CursorComponent{});
    EXPECT_EQ(PickAt({0.f, 0.f}), world);
    World().GetComponent<UIComponent>(hiddenButton).uiActive = true;
    // The same button at depth 50 wins as soon as it is shown, while the crosshair above it is
    // still passed over.
    EXPECT_EQ(PickAt({0.f, 0.f}), hiddenButton);
}

TEST_F(PickingTest, AChildStandsForItsParentAndNothingOutsideTheViewIsPicked) {
    const Entity parent = Make({0.f, 0.f}, 1);
    const Entity child = Make({300.f, 0.f}, 1);
    World().GetHierarchyInfo(child).parent = parent;
    // The parent reaches only to x = 50, so the click hits the child alone and the answer is still
    // the parent.
    EXPECT_EQ(PickAt({300.f, 0.f}), parent);
    // An entity whose centre lies outside the view, and a cursor outside it.
    Make({1040.f, 0.f}, 9);
    // The sprite covers 990 to 1090, so the cursor at 995 is over it and inside the view, yet its
    // centre at 1040 is beyond the edge at 1000.
    EXPECT_EQ(PickAt({995.f, 0.f}), NO_ENTITY);
    EXPECT_EQ(PickAt({1200.f, 0.f}), NO_ENTITY);
}

// The recorder is never emptied here, so the sizes add up: one for the first click, one more while
// the game runs, then two once it is stopped, with the menus told before the editor.
TEST_F(PickingTest, LeftClicksReachTheMenusAndTheEditorOnlyWhileItEditsAStoppedGame) {
    const Entity button = Make({0.f, 0.f}, 4, true);
    Click({0.f, 0.f});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].listener, MENU_CONTROLLER_SYSTEM);
    EXPECT_EQ(heard[0].entity, button);
    SystemManager& systems = World().Systems();
    systems.editorEnabled = true;
    Click({0.f, 0.f});  // still running: the editor stays out
    EXPECT_EQ(heard.size(), 2u);
    systems.Mode().Stop();
    Click({0.f, 0.f});
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2].listener, MENU_CONTROLLER_SYSTEM);
    EXPECT_EQ(heard[3].listener, EDITOR_SYSTEM);
    Click({500.f, 300.f});  // nothing there
    // A click on nothing sends no event at all, so listeners never have to handle an empty pick
    // from it.
    EXPECT_EQ(heard.size(), 4u);
}

// The plain sprite lies higher, at 9 against 1, and would win a single click; a double click looks
// only at UI elements and so finds the button. The menus hear nothing of it.
TEST_F(PickingTest, DoubleClicksPickVisibleUIElementsForTheEditorOnly) {
    const Entity sprite = Make({0.f, 0.f}, 9);
    const Entity button = Make({0.f, 0.f}, 1, true);
    DoubleClick({0.f, 0.f});
    EXPECT_TRUE(heard.empty());  // editor off
    World().Systems().editorEnabled = true;
    World().Systems().Mode().Stop();
    DoubleClick({0.f, 0.f});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].listener, EDITOR_SYSTEM);
    EXPECT_EQ(heard[0].entity, button);
    EXPECT_NE(heard[0].entity, sprite);
    // The view rectangle is taken from the camera at the double click.
    CameraState::Instance().position = {5000.f, 0.f};
    // The test moves only the camera and leaves the stored bounds as they were. The double click
    // computes them anew, so the left edge becomes 5000 - 1000 = 4000 and the button at 0 is no
    // longer in view.
    DoubleClick({0.f, 0.f});
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(ViewArea::Instance().bounds.min.x, 4000.f);
}

}  // namespace
}  // namespace Vantor::Testing
