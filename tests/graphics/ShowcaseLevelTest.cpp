// The showcase level loads without a display: every sprite's image reads as a real picture,
// and the renderer would draw all of it from the start position.
#include <gtest/gtest.h>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TextForm.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/AnimationSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/UIComponent.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

// Loads one level file through SceneManager into a fresh test world, then checks the result from
// the stored data inwards: entity count, images, named entities and, last, the renderer's draw
// list. Entities are looked up by their hierarchy name; the first match wins, and NO_ENTITY comes
// back when no active entity has it. The steps depend on each other: animation state is checked
// only after the level start call, and the draw list only after the projection is set.
Entity FindByName(const std::string& name) {
    for (Entity entity : World().GetActiveEntities())
        if (World().GetHierarchyInfo(entity).name == name) return entity;
    return NO_ENTITY;
}

TEST(ShowcaseLevelTest, LoadsHeadlessWithEveryImageAndEveryKindOfDrawing) {
    Testing::SetUpTestWorld();
    // Must be cleared before LoadLevel, since the flag concerns what happens on load.
    PlayerStatus::Instance().fadeInOnLoad = false;  // the level's own drawing, no black overlay on it
    ASSERT_TRUE(SceneManager::Instance().LoadLevel("Showcase.json"));
    EXPECT_EQ(TextForm::TakeError(), "");
    EcsWorld& world = World();
    ASSERT_EQ(world.GetActiveEntities().size(), 17u);

    size_t sprites = 0;
    for (Entity entity : world.GetActiveEntities()) {
        if (!world.HasComponent<SpriteComponent>(entity)) continue;
        ++sprites;
        const auto& sprite = world.GetComponent<SpriteComponent>(entity);
        // An unreadable image is replaced by a placeholder exactly FALLBACK_SIZE wide, so only a
        // wider texture proves that the file was decoded.
        EXPECT_GT(TextureManager::Instance().GetTexture(sprite.texturePath).width, TextureManager::FALLBACK_SIZE)
            << sprite.texturePath << " is not a real image";
    }

    const Entity gem = FindByName("Gem");
    ASSERT_NE(gem, NO_ENTITY);
    // The sheet's 4 frames lie side by side, so one frame covers 1 / 4 = 0.25 of the image's
    // width.
    world.GetSystem<AnimationSystem>()->StartLevel();
    EXPECT_EQ(world.GetComponent<AnimationComponent>(gem).frames, 4);
    EXPECT_FLOAT_EQ(world.GetComponent<SpriteComponent>(gem).uvScale.x, 0.25f);

    const Entity light = FindByName("Gem Light");
    ASSERT_NE(light, NO_ENTITY);
    EXPECT_FLOAT_EQ(world.GetComponent<LightComponent>(light).radius, 380.f);
    EXPECT_TRUE(world.GetComponent<UIComponent>(FindByName("Title Panel")).uiActive);
    EXPECT_EQ(world.GetComponent<TextComponent>(FindByName("Title")).text, "Vantor renderer showcase");
    EXPECT_GT(world.GetComponent<TransformComponent>(FindByName("Crate Front")).z,
              world.GetComponent<TransformComponent>(FindByName("Crate Back")).z);

    // The ratio is height over width. Culling works from the projected view, so this has to be in
    // place before the draw order is built.
    appState.aspectRatio = 9.f / 16.f;
    UpdateProjection(appState, 1.f);
    auto graphics = world.GetSystem<GraphicsSystem>();
    graphics->BuildDrawOrder();
    EXPECT_EQ(sprites, 15u);
    // 15 of the 17 entities carry a sprite; a smaller draw list would mean that one of them was
    // culled.
    EXPECT_EQ(graphics->DrawOrder().size(), sprites);  // all of it is in view
}

}  // namespace
