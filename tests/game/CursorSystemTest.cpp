// Where the cursor is in the world, from the window's mouse or the editor's viewport, and the
// crosshair that follows it.
#include <gtest/gtest.h>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/CursorComponent.h"
#include "game/CursorSystem.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {
namespace {

// A device with no keys down and the cursor wherever the test puts it.
class MouseAt : public InputDevice {
public:
    bool IsKeyDown(int) const override { return false; }
    glm::vec2 CursorPosition() const override { return position; }
    glm::vec2 position{0.f, 0.f};
};

class CursorSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpTestWorld();
        CameraState::Instance() = CameraState{};
        // Off the origin, so that a conversion which left out the camera's position would show.
        CameraState::Instance().position = {300.f, -100.f};
        appState.windowSize = {1280.f, 720.f};
        appState.aspectRatio = 720.f / 1280.f;
        // The aspect ratio has to be set first: at zoom 1 the view reaches 1000 units to either
        // side and 562.5 up and down.
        UpdateProjection(appState, 1.f);
        World().GetSystem<InputManager>()->SetDevice(&mouse);
        cursor = World().GetSystem<CursorSystem>().get();
        crosshair = World().CreateEntity();
        World().AddComponent(crosshair, TransformComponent{});
        World().AddComponent(crosshair, CursorComponent{});
    }
    // The mouse belongs to the fixture and dies with it, so the input manager must not keep its
    // address.
    void TearDown() override { World().GetSystem<InputManager>()->SetDevice(nullptr); }

    MouseAt mouse;
    CursorSystem* cursor = nullptr;
    Entity crosshair = NO_ENTITY;
};

// Pixel y grows downwards and world y upwards. Pixel (320, 540) is a quarter across and three
// quarters down, so x = 300 - 0.25 x 2000 = -200 and y = -100 - 0.25 x 1125 = -381.25.
TEST_F(CursorSystemTest, TheWindowsMouseGivesTheWorldPointAndTheCrosshairGoesThere) {
    struct Row {
        glm::vec2 pixel;
        glm::vec2 world;
    };
    // 2000 units across the 1280 pixels, 1125 down the 720, centred on the camera.
    for (const Row& row : {Row{{640.f, 360.f}, {300.f, -100.f}}, Row{{1280.f, 0.f}, {1300.f, 462.5f}},
                           Row{{0.f, 720.f}, {-700.f, -662.5f}}, Row{{320.f, 540.f}, {-200.f, -381.25f}}}) {
        mouse.position = row.pixel;
        cursor->Update();
        const glm::vec2 world = ViewArea::Instance().cursorWorld;
        EXPECT_NEAR(world.x, row.world.x, 0.01f) << row.pixel.x << ',' << row.pixel.y;
        EXPECT_NEAR(world.y, row.world.y, 0.01f) << row.pixel.x << ',' << row.pixel.y;
        // Exact equality holds because the crosshair takes the same computed point, not one of its
        // own.
        EXPECT_EQ(World().GetComponent<TransformComponent>(crosshair).position, world);
    }
}

TEST_F(CursorSystemTest, TheEditorsViewportCursorStandsInForTheMouseWhileEditing) {
    // The window's mouse would give (-700, 462.5) here, so the expected centre has to come from
    // the viewport cursor.
    mouse.position = {0.f, 0.f};
    ViewArea::Instance().viewportCursor = {640.f, 360.f};
    World().Systems().editorEnabled = true;
    cursor->Update();
    EXPECT_NEAR(ViewArea::Instance().cursorWorld.x, 300.f, 0.01f);
    EXPECT_NEAR(ViewArea::Instance().cursorWorld.y, -100.f, 0.01f);
    // Without a window size there is no picture to point into: the camera's position.
    World().Systems().editorEnabled = false;
    appState.windowSize = {0.f, 0.f};
    cursor->Update();
    EXPECT_EQ(ViewArea::Instance().cursorWorld, glm::vec2(300.f, -100.f));
}

}  // namespace
}  // namespace Vantor::Testing
