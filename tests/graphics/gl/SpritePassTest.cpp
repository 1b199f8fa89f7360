// Pixel tests of the object and foreground passes: depth order, UI, mirroring, textures.
#include <stb/stb_image_write.h>

#include <random>
#include <utility>

#include "GlScene.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/FadeSystem.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/MaskingSystem.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/PlayerControllerComponent.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

const glm::vec4 RED{1.f, 0.f, 0.f, 1.f};
const glm::vec4 GREEN{0.f, 1.f, 0.f, 1.f};
const glm::vec4 BLUE{0.f, 0.f, 1.f, 1.f};
const Rgb BLACK{0, 0, 0};

// A PNG in the test's temporary folder, given row by row from the top.
std::string WriteImage(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
    return path;
}

// A one-pixel image of `colour` (red, green, blue bytes).
std::string WriteColourImage(const std::string& name, Rgb colour) {
    return WriteImage(name, 1, 1,
                      {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                       static_cast<unsigned char>(colour.b), 255});
}

class SpritePassTest : public GlScene {
protected:
    // The picture drawn in batches, then the same frame drawn plainly: every sprite whole,
    // one draw each, nothing left out, the lit program over the whole view.
    std::pair<Picture, Picture> RenderBatchedAndSingle() {
        Picture batched = Render();
        batchedDraws = graphics->lastFrameTimes.objectDraws;
        graphics->spriteMode = SpriteRenderer::Mode::Plain;
        Picture single = Render(1);
        graphics->spriteMode = SpriteRenderer::Mode::Batched;
        return {std::move(batched), std::move(single)};
    }
    std::uint32_t batchedDraws = 0;
};

TEST_F(SpritePassTest, HigherZCoversLowerAndEqualZGoesByEntity) {
    // Left pair: the first entity has the higher z. Right pair: equal z.
    MakeSprite({-300.f, 0.f}, {200.f, 200.f}, 5, RED);
    MakeSprite({-300.f, 0.f}, {200.f, 200.f}, 0, BLUE);
    MakeSprite({300.f, 0.f}, {200.f, 200.f}, 2, RED);
    MakeSprite({300.f, 0.f}, {200.f, 200.f}, 2, BLUE);
    const Picture picture = Render();
    EXPECT_TRUE(picture.At({-300.f, 0.f}).Near(ToRgb(RED))) << picture.At({-300.f, 0.f});
    EXPECT_TRUE(picture.At({300.f, 0.f}).Near(ToRgb(BLUE))) << picture.At({300.f, 0.f});
    EXPECT_TRUE(picture.At({0.f, 0.f}).Near(BLACK));
}

TEST_F(SpritePassTest, SpritesAreDrawnAtTheirTransformAndScale) {
    MakeSprite({200.f, -100.f}, {400.f, 100.f}, 0, GREEN);
    const Picture picture = Render();
    for (glm::vec2 inside : {glm::vec2{10.f, -140.f}, glm::vec2{390.f, -60.f}})
        EXPECT_TRUE(picture.At(inside).Near(ToRgb(GREEN))) << inside.x << ", " << inside.y;
    for (glm::vec2 outside : {glm::vec2{-10.f, -100.f}, glm::vec2{410.f, -100.f}, glm::vec2{200.f, -160.f}})
        EXPECT_TRUE(picture.At(outside).Near(BLACK)) << outside.x << ", " << outside.y;
}

// The world follows the camera in the same frame: a sprite is drawn under this frame's
// camera, not the one of the frame before.
TEST_F(SpritePassTest, TheWorldIsDrawnWithThisFramesCamera) {
    MakeSprite({0.f, 0.f}, {100.f, 100.f}, 0, GREEN);
    Render();
    CameraState::Instance().position = {400.f, 0.f};
    const Picture moved = Render(1);
    // Picture::At maps through the current camera: the sprite sits at world (0, 0) on it.
    EXPECT_TRUE(moved.At({0.f, 0.f}).Near(ToRgb(GREEN))) << moved.At({0.f, 0.f});
    EXPECT_TRUE(moved.At({400.f, 0.f}).Near(BLACK)) << moved.At({400.f, 0.f});
}

TEST_F(SpritePassTest, UIDrawsOverTheWorldAndInactiveUINotAtAll) {
    EcsWorld& world = World();
    const Entity shown = MakeSprite({-300.f, 0.f}, {200.f, 200.f}, -100, RED);
    UIComponent active;
    active.uiActive = true;
    world.AddComponent(shown, active);
    MakeSprite({-300.f, 0.f}, {200.f, 200.f}, 100, GREEN);

    const Entity hidden = MakeSprite({300.f, 0.f}, {200.f, 200.f}, 100, BLUE);
    world.AddComponent(hidden, UIComponent{});  // uiActive defaults to false
    MakeSprite({300.f, 0.f}, {200.f, 200.f}, 0, GREEN);
    const Entity hiddenAlone = MakeSprite({0.f, 300.f}, {100.f, 100.f}, 0, BLUE);
    world.AddComponent(hiddenAlone, UIComponent{});

    const Picture picture = Render();
    EXPECT_TRUE(picture.At({-300.f, 0.f}).Near(ToRgb(RED))) << picture.At({-300.f, 0.f});
    EXPECT_TRUE(picture.At({300.f, 0.f}).Near(ToRgb(GREEN))) << picture.At({300.f, 0.f});
    EXPECT_TRUE(picture.At({0.f, 300.f}).Near(BLACK)) << picture.At({0.f, 300.f});
}

TEST_F(SpritePassTest, InactiveSpritesAreNotDrawn) {
    const Entity entity = MakeSprite({0.f, 0.f}, {200.f, 200.f}, 0, RED);
    World().GetComponent<SpriteComponent>(entity).active = false;
    EXPECT_TRUE(Render().At({0.f, 0.f}).Near(BLACK));
}

TEST_F(SpritePassTest, FacingMirrorsOnlyPlayerSprites) {
    // Left half red, right half blue.
    const std::string image = WriteImage("halves.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    const Entity player = MakeSprite({-300.f, 0.f}, {200.f, 200.f}, 0, glm::vec4(1.f), image);
    World().AddComponent(player, PlayerControllerComponent{});
    MakeSprite({300.f, 0.f}, {200.f, 200.f}, 0, glm::vec4(1.f), image);

    ControlledCharacter::Instance().facing = 1.f;
    Picture picture = Render();
    EXPECT_TRUE(picture.At({-350.f, 0.f}).Near(ToRgb(RED))) << picture.At({-350.f, 0.f});

    ControlledCharacter::Instance().facing = -1.f;
    picture = Render(1);
    EXPECT_TRUE(picture.At({-350.f, 0.f}).Near(ToRgb(BLUE))) << picture.At({-350.f, 0.f});
    EXPECT_TRUE(picture.At({-250.f, 0.f}).Near(ToRgb(RED))) << picture.At({-250.f, 0.f});
    EXPECT_TRUE(picture.At({250.f, 0.f}).Near(ToRgb(RED))) << picture.At({250.f, 0.f});
    EXPECT_TRUE(picture.At({350.f, 0.f}).Near(ToRgb(BLUE))) << picture.At({350.f, 0.f});
}

// Reading a sprite decodes nothing: its image is read at the sprite's first draw, and an
// image whose sprites are out of view or switched off is not read at all.
TEST_F(SpritePassTest, AnImageIsReadAtItsSpritesFirstDrawAndNotForSpritesNeverShown) {
    const std::string image = WriteImage("green.png", 1, 1, {0, 255, 0, 255});
    const std::string farAway = WriteImage("far-away.png", 1, 1, {255, 0, 0, 255});
    const std::string switchedOff = WriteImage("switched-off.png", 1, 1, {0, 0, 255, 255});
    const Entity entity = MakeSprite({0.f, 0.f}, {200.f, 200.f}, 0, glm::vec4(1.f));
    const Entity distant = MakeSprite({5000.f, 0.f}, {200.f, 200.f}, 0, glm::vec4(1.f));
    const Entity off = MakeSprite({300.f, 0.f}, {200.f, 200.f}, 1, glm::vec4(1.f));
    for (const auto& [sprite, path] : {std::pair{entity, image}, std::pair{distant, farAway}, std::pair{off, switchedOff}})
        World().GetComponent<SpriteComponent>(sprite).Deserialize(path + ";1;1;1;1;");
    World().GetComponent<SpriteComponent>(off).active = false;
    TextureManager& textures = TextureManager::Instance();
    EXPECT_FALSE(textures.IsCached(image));
    const Picture picture = Render();
    EXPECT_TRUE(picture.At({0.f, 0.f}).Near(ToRgb(GREEN))) << picture.At({0.f, 0.f});
    EXPECT_NE(World().GetComponent<SpriteComponent>(entity).texture.array, 0u);
    EXPECT_EQ(textures.GetTexture(image).array, World().GetComponent<SpriteComponent>(entity).texture.array);
    EXPECT_FALSE(textures.IsCached(farAway));
    EXPECT_FALSE(textures.IsCached(switchedOff));
}

TEST_F(SpritePassTest, MissingImagesShowThePlaceholder) {
    MakeSprite({0.f, 0.f}, {400.f, 400.f}, 0, glm::vec4(1.f), "Resources/Assets/NotThere.png");
    const Picture picture = Render();
    // The 2 x 2 checker: magenta in the bottom-left quarter, black beside it.
    EXPECT_TRUE(picture.At({-100.f, -100.f}).Near({255, 0, 255})) << picture.At({-100.f, -100.f});
    EXPECT_TRUE(picture.At({100.f, -100.f}).Near(BLACK)) << picture.At({100.f, -100.f});
}

TEST_F(SpritePassTest, TileMapsDrawEachTileAtItsWorldPosition) {
    // Left half red, right half blue: two atlas cells of half the width.
    const std::string image = WriteImage("atlas.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    // The entity itself stands far outside the view; tiles are placed in world units.
    const Entity entity = MakeSprite({5000.f, 5000.f}, {100.f, 100.f}, 0, glm::vec4(1.f), image);
    TileMapComponent tileMap;
    tileMap.tileUVSize = {0.5f, 1.f};
    tileMap.tiles.push_back(Tile{-200.f, 0.f, 0.f, 0.f, 0.5f, 1.f});
    tileMap.tiles.push_back(Tile{200.f, 0.f, 0.5f, 0.f, 1.f, 1.f});
    World().AddComponent(entity, tileMap);
    const Picture picture = Render();
    EXPECT_TRUE(picture.At({-200.f, 0.f}).Near(ToRgb(RED), 12)) << picture.At({-200.f, 0.f});
    EXPECT_TRUE(picture.At({200.f, 0.f}).Near(ToRgb(BLUE), 12)) << picture.At({200.f, 0.f});
    EXPECT_TRUE(picture.At({-200.f, 70.f}).Near(BLACK)) << picture.At({-200.f, 70.f});  // tiles take the transform's size
}

TEST_F(SpritePassTest, TilesOutsideTheViewAreLeftOutAndOnesAcrossItsEdgeDrawn) {
    const Entity entity = MakeSprite({0.f, 0.f}, {100.f, 100.f}, 0, glm::vec4(1.f), WriteColourImage("red.png", {255, 0, 0}));
    TileMapComponent tileMap;
    tileMap.tileUVSize = {1.f, 1.f};
    // In view; centre beyond the right edge (x 1000) with its left half inside; far away.
    for (float x : {0.f, 1030.f, 5000.f}) tileMap.tiles.push_back(Tile{x, 0.f, 0.f, 0.f, 1.f, 1.f});
    World().AddComponent(entity, tileMap);
    auto [batched, single] = RenderBatchedAndSingle();
    EXPECT_EQ(graphics->lastFrameTimes.objectDraws, 2u) << "one draw a tile in sight";
    for (const Picture* picture : {&batched, &single}) {
        EXPECT_TRUE(picture->At({0.f, 0.f}).Near(ToRgb(RED), 12)) << picture->At({0.f, 0.f});
        EXPECT_TRUE(picture->At({990.f, 0.f}).Near(ToRgb(RED), 12)) << picture->At({990.f, 0.f});
    }
}

// Sprites that share a texture are drawn in batches; drawn one by one they give the same
// picture.
TEST_F(SpritePassTest, BatchedAndSingleDrawsGiveTheSamePicture) {
    EcsWorld& world = World();
    const std::string halves = WriteImage("mixed-halves.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    const std::string images[] = {WHITE_IMAGE, halves, "Resources/Assets/Crate.png"};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-900.f, 900.f), y(-500.f, 500.f), size(30.f, 250.f), unit(0.f, 1.f);
    for (int i = 0; i < 300; ++i) {
        const glm::vec4 colour{unit(random), unit(random), unit(random), 0.3f + 0.7f * unit(random)};
        // Runs of neighbours share an image, with changes in between.
        const Entity entity = MakeSprite({x(random), y(random)}, glm::vec2(size(random), size(random)),
                                         static_cast<int>(unit(random) * 6), colour, images[(i / 7) % 3]);
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        if (i % 11 == 0) world.GetComponent<TransformComponent>(entity).rotation = unit(random) * 3.f;
        if (i % 13 == 0) sprite.uvScale = {0.5f, 1.f};
        if (i % 17 == 0) sprite.uvOffset = {0.5f, 0.f};
        if (i % 19 == 0) sprite.active = false;
        if (i % 23 == 0) world.AddComponent(entity, PlayerControllerComponent{});
        if (i % 29 == 0) {
            UIComponent ui;
            ui.uiActive = true;
            world.AddComponent(entity, ui);
        }
    }
    const Entity tiles = MakeSprite({0.f, 0.f}, {120.f, 120.f}, 3, glm::vec4(1.f), halves);
    TileMapComponent tileMap;
    tileMap.tileUVSize = {0.5f, 1.f};
    tileMap.tiles = {Tile{-300.f, 200.f, 0.f, 0.f, 0.5f, 1.f}, Tile{300.f, -200.f, 0.5f, 0.f, 1.f, 1.f}};
    world.AddComponent(tiles, tileMap);
    ControlledCharacter::Instance().facing = -1.f;

    const auto [batched, single] = RenderBatchedAndSingle();
    EXPECT_EQ(batched.CountDifferences(single), 0u);
    EXPECT_GT(batched.CountNonBlack(), static_cast<size_t>(WIDTH * HEIGHT / 2));  // the scene is busy
}

TEST_F(SpritePassTest, AnimationWindowSelectsTheFrame) {
    // Four one-pixel frames: red, green, blue, white.
    const std::string image = WriteImage("frames.png", 4, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    const Entity entity = MakeSprite({0.f, 0.f}, {200.f, 200.f}, 0, glm::vec4(1.f), image);
    auto& sprite = World().GetComponent<SpriteComponent>(entity);
    sprite.uvScale = {0.25f, 1.f};
    sprite.uvOffset = {0.5f, 0.f};
    EXPECT_TRUE(Render().At({0.f, 0.f}).Near(ToRgb(BLUE), 12));
}

// Images of several sizes (so several array textures) and several images of one size (so
// several layers of one array), lit and unlit, with fading and masked sprites: the batched
// picture equals the single-draw picture pixel for pixel, in far fewer draws.
TEST_F(SpritePassTest, BatchesSpanningTexturesGiveTheSinglePicture) {
    EcsWorld& world = World();
    const std::string images[] = {
        WHITE_IMAGE,
        "Resources/Assets/Crate.png",
        "Resources/Assets/Bricks.png",  // Crate's size
        WriteImage("span-halves.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}),
        WriteImage("span-other-halves.png", 2, 1, {0, 255, 0, 255, 255, 255, 0, 128}),
        "Resources/Assets/GemSheet.png",
    };
    for (const bool withLight : {false, true}) {
        SCOPED_TRACE(withLight ? "with a light" : "without lights");
        SetUpTestWorld();
        std::mt19937 random(11);
        std::uniform_real_distribution<float> x(-900.f, 900.f), y(-500.f, 500.f), size(30.f, 250.f), unit(0.f, 1.f);
        std::uniform_int_distribution<size_t> pick(0, std::size(images) - 1);
        for (int i = 0; i < 400; ++i) {
            const glm::vec4 colour{unit(random), unit(random), unit(random), 0.3f + 0.7f * unit(random)};
            // Few depths, so long runs of equal z mix every image.
            const Entity entity = MakeSprite({x(random), y(random)}, glm::vec2(size(random), size(random)),
                                             static_cast<int>(unit(random) * 3), colour, images[pick(random)]);
            if (i % 5 == 0) world.GetComponent<TransformComponent>(entity).rotation = unit(random) * 3.f;
            if (i % 7 == 0) world.GetComponent<SpriteComponent>(entity).uvScale = {0.5f, 1.f};
            if (i % 9 == 0) {
                FadeComponent fade;
                fade.fadingIn = i % 2 == 0;
                world.AddComponent(entity, fade);
            }
            if (i % 10 == 0) {
                MaskingComponent mask;
                mask.maskSizeX = 4;
                mask.maskVelocity = 0.1f;
                mask.maskLooping = true;
                world.AddComponent(entity, mask);
            }
        }
        if (withLight) {
            const Entity light = world.CreateEntity();
            TransformComponent transform;
            transform.position = {100.f, 50.f};
            world.AddComponent(light, transform);
            LightComponent lamp;
            lamp.radius = 600.f;
            world.AddComponent(light, lamp);
        }
        for (int step = 0; step < 3; ++step) {
            world.GetSystem<FadeSystem>()->Update();
            world.GetSystem<MaskingSystem>()->Update();
        }
        const auto [batched, single] = RenderBatchedAndSingle();
        EXPECT_EQ(batched.CountDifferences(single), 0u);
        EXPECT_GT(batched.CountNonBlack(), static_cast<size_t>(WIDTH * HEIGHT / 2));
        // Fewer draws than runs of one image in the draw order: batches span images.
        std::uint32_t imageRuns = 0;
        const std::string* previous = nullptr;
        for (const auto& [z, entity] : graphics->DrawOrder()) {
            const std::string& path = world.GetComponent<SpriteComponent>(entity).texturePath;
            imageRuns += !previous || *previous != path;
            previous = &path;
        }
        EXPECT_LT(batchedDraws, imageRuns * 9 / 10);
        // Drawn plainly, every sprite with a visible texel in its window takes a draw of its own.
        EXPECT_EQ(graphics->lastFrameTimes.objectDraws + graphics->lastFrameTimes.skippedSprites, 400u);
    }
}

// A lit frame is drawn unlit and only the box around the lights again with them: the
// picture must be the one the lit program gives when it draws every sprite, wherever the
// lights stand, however far they reach, however the camera is rolled and whatever size the
// picture is drawn at.
TEST_F(SpritePassTest, LitBoxRedrawGivesThePictureOfTheLitProgram) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> lights;  // x, y, radius
        float roll;
        bool boxed;  // whether the lights leave part of the view to the unlit draw
        glm::ivec2 offscreen{0, 0};  // the off-screen picture's size; none for the window
    };
    const Case cases[] = {
        {"one small light", {{-300.f, 100.f, 150.f}}, 0.f, true},
        {"a light across the left edge", {{-980.f, -200.f, 250.f}}, 0.f, true},
        {"two lights far apart", {{-500.f, -300.f, 120.f}, {600.f, 250.f, 200.f}}, 0.f, true},
        {"a rolled camera", {{200.f, 0.f, 180.f}}, 0.3f, true},
        {"a light over the whole view", {{0.f, 0.f, 3000.f}}, 0.f, false},
        {"two lights, off-screen at 700 x 300", {{-500.f, -300.f, 120.f}, {600.f, 250.f, 200.f}}, 0.f, true, {700, 300}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetUpTestWorld();
        graphics = World().GetSystem<GraphicsSystem>();
        graphics->offscreenWanted = test.offscreen.x > 0;
        graphics->offscreenSize = test.offscreen;
        CameraState::Instance().shakeRoll = test.roll;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> x(-1000.f, 1000.f), y(-560.f, 560.f), size(40.f, 400.f), unit(0.f, 1.f);
        for (int i = 0; i < 120; ++i) {
            const glm::vec4 colour{unit(random), unit(random), unit(random), 0.4f + 0.6f * unit(random)};
            MakeSprite({x(random), y(random)}, glm::vec2(size(random), size(random)), static_cast<int>(unit(random) * 4),
                       colour, "Resources/Assets/Crate.png");
        }
        std::vector<Entity> lights;
        for (const glm::vec3& spot : test.lights) {
            const Entity light = World().CreateEntity();
            lights.push_back(light);
            TransformComponent transform;
            transform.position = glm::vec2(spot);
            World().AddComponent(light, transform);
            LightComponent lamp;
            lamp.radius = spot.z;
            World().AddComponent(light, lamp);
        }
        Render();
        EXPECT_EQ(graphics->lastFrameTimes.litBoxDraws > 0, test.boxed);
        const auto [boxed, single] = RenderBatchedAndSingle();
        if (test.offscreen.x > 0) EXPECT_EQ(boxed.Size(), test.offscreen);
        EXPECT_EQ(boxed.CountDifferences(single), 0u);
        // The lights did brighten the picture.
        for (Entity light : lights) World().GetComponent<LightComponent>(light).radius = 0.f;
        EXPECT_GT(boxed.CountDifferences(Render(3)), 0u);
    }
    CameraState::Instance().shakeRoll = 0.f;
}

// Sprites of equal z overlap in a row, each covering part of the one before: every visible
// strip must show the entity created later, whichever images alternate.
TEST_F(SpritePassTest, InterleavedTexturesAtEqualZKeepEntityOrder) {
    struct Case {
        const char* name;
        std::string first, second;
        Rgb firstColour, secondColour;
    };
    const Case cases[] = {
        {"one size", WriteColourImage("order-red.png", {255, 0, 0}), WriteColourImage("order-blue.png", {0, 0, 255}),
         {255, 0, 0}, {0, 0, 255}},
        {"two sizes", WriteColourImage("order-green.png", {0, 255, 0}), WHITE_IMAGE, {0, 255, 0}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpTestWorld();
        for (int i = 0; i < 8; ++i)
            MakeSprite({-400.f + 100.f * static_cast<float>(i), 0.f}, {200.f, 200.f}, 4, glm::vec4(1.f),
                       i % 2 ? c.second : c.first);
        const Picture picture = Render();
        for (int i = 0; i < 8; ++i) {
            // The right half of sprite i is covered by sprite i + 1 except for the last one.
            const glm::vec2 strip{-400.f + 100.f * static_cast<float>(i) - 50.f, 0.f};
            const Rgb expected = i % 2 ? c.secondColour : c.firstColour;
            EXPECT_TRUE(picture.At(strip).Near(expected)) << "sprite " << i << ": " << picture.At(strip);
        }
    }
}

TEST_F(SpritePassTest, ASpriteWhoseTextureLoadsLateJoinsItsPlaceInTheBatch) {
    const std::string red = WriteColourImage("late-red.png", {255, 0, 0});
    const std::string late = WriteColourImage("late-green.png", {0, 255, 0});
    MakeSprite({-100.f, 0.f}, {300.f, 300.f}, 1, glm::vec4(1.f), red);
    const Entity entity = MakeSprite({0.f, 0.f}, {300.f, 300.f}, 1, glm::vec4(1.f), late);
    World().GetComponent<SpriteComponent>(entity).texture = Texture{};  // as reading a sprite leaves it
    MakeSprite({100.f, 0.f}, {300.f, 300.f}, 1, glm::vec4(1.f), red);
    const Picture picture = Render();
    EXPECT_TRUE(picture.At({-200.f, 0.f}).Near({255, 0, 0})) << picture.At({-200.f, 0.f});
    EXPECT_TRUE(picture.At({-100.f, 0.f}).Near({0, 255, 0})) << picture.At({-100.f, 0.f});  // over the first
    EXPECT_TRUE(picture.At({25.f, 0.f}).Near({255, 0, 0})) << picture.At({25.f, 0.f});     // under the last
    EXPECT_NE(World().GetComponent<SpriteComponent>(entity).texture.array, 0u);
}

// UI elements come after every world sprite whatever their z, and take nothing of the world
// batch they sit in the middle of (and give it nothing).
TEST_F(SpritePassTest, UIAndWorldSpritesNeverShareADraw) {
    EcsWorld& world = World();
    MakeSprite({-300.f, 0.f}, {200.f, 200.f}, 0, {1.f, 0.f, 0.f, 1.f});
    const Entity ui = MakeSprite({0.f, 0.f}, {200.f, 200.f}, 0, {0.f, 1.f, 0.f, 1.f});
    UIComponent active;
    active.uiActive = true;
    world.AddComponent(ui, active);
    const Entity hiddenUi = MakeSprite({300.f, 200.f}, {100.f, 100.f}, 0, {1.f, 1.f, 0.f, 1.f});
    world.AddComponent(hiddenUi, UIComponent{});
    MakeSprite({0.f, 0.f}, {200.f, 200.f}, 5, {0.f, 0.f, 1.f, 1.f});  // over the UI in z only
    MakeSprite({300.f, 0.f}, {200.f, 200.f}, 0, {1.f, 1.f, 1.f, 1.f});
    const Picture picture = Render();
    EXPECT_TRUE(picture.At({-300.f, 0.f}).Near({255, 0, 0})) << picture.At({-300.f, 0.f});
    EXPECT_TRUE(picture.At({0.f, 0.f}).Near({0, 255, 0})) << picture.At({0.f, 0.f});
    EXPECT_TRUE(picture.At({300.f, 0.f}).Near({255, 255, 255})) << picture.At({300.f, 0.f});
    EXPECT_TRUE(picture.At({300.f, 200.f}).Near(BLACK)) << picture.At({300.f, 200.f});
    EXPECT_EQ(graphics->lastFrameTimes.objectDraws, 1u);  // the three world sprites
}

// More images of one size than one array texture holds: the run continues in later arrays
// (a draw each), and every sprite still shows its own image in entity order.
TEST_F(SpritePassTest, MoreImagesInARunThanOneBatchHolds) {
    constexpr int COUNT = 80;  // more layers than an array of one-pixel images has
    std::vector<Rgb> colours;
    for (int i = 0; i < COUNT; ++i) {
        const Rgb colour{(i * 37) % 256, (i * 91 + 40) % 256, 255 - (i * 53) % 256};
        colours.push_back(colour);
        // Each sprite overlaps its left neighbour by half, all at one z.
        MakeSprite({-960.f + 24.f * static_cast<float>(i), 0.f}, {48.f, 200.f}, 2, glm::vec4(1.f),
                   WriteColourImage("many-" + std::to_string(i) + ".png", colour));
    }
    const auto [batched, single] = RenderBatchedAndSingle();
    EXPECT_GE(batchedDraws, 2u);
    EXPECT_LT(batchedDraws, static_cast<std::uint32_t>(COUNT));
    EXPECT_EQ(batched.CountDifferences(single), 0u);
    for (int i = 0; i < COUNT; ++i) {
        // The visible left half of sprite i (its right half lies under sprite i + 1).
        const glm::vec2 point{-960.f + 24.f * static_cast<float>(i) - 12.f, 0.f};
        EXPECT_TRUE(batched.At(point).Near(colours[static_cast<size_t>(i)], 2)) << "sprite " << i << ": " << batched.At(point);
    }
}

}  // namespace

// The batched pass leaves out sprites that change no pixel: those wholly inside opaque
// sprites drawn after them (one or several side by side), and those whose colour filter has
// no alpha. Whatever it leaves out, its picture is the one drawing every sprite gives.
TEST_F(SpritePassTest, SpritesThatChangeNoPixelAreLeftOutOfTheSamePicture) {
    struct Cover {
        glm::vec2 position, scale;
        int z;
        float alpha, rotation;
    };
    struct Case {
        const char* name;
        glm::vec2 hiddenScale;
        float hiddenAlpha;
        std::vector<Cover> covers;
        std::uint32_t skipped;
    };
    const Case cases[] = {
        {"inside one cover", {200.f, 200.f}, 1.f, {{{0.f, 0.f}, {400.f, 400.f}, 1, 1.f, 0.f}}, 1},
        {"inside two covers side by side", {300.f, 300.f}, 1.f,
         {{{-100.f, 0.f}, {200.f, 400.f}, 1, 1.f, 0.f}, {{100.f, 0.f}, {200.f, 400.f}, 2, 1.f, 0.f}}, 1},
        {"sticking out between them", {300.f, 300.f}, 1.f,
         {{{-120.f, 0.f}, {200.f, 400.f}, 1, 1.f, 0.f}, {{120.f, 0.f}, {200.f, 400.f}, 2, 1.f, 0.f}}, 0},
        {"larger than the cover", {500.f, 300.f}, 1.f, {{{0.f, 0.f}, {400.f, 400.f}, 1, 1.f, 0.f}}, 0},
        {"under a translucent cover", {200.f, 200.f}, 1.f, {{{0.f, 0.f}, {400.f, 400.f}, 1, 0.9f, 0.f}}, 0},
        {"over the cover", {200.f, 200.f}, 1.f, {{{0.f, 0.f}, {400.f, 400.f}, -1, 1.f, 0.f}}, 0},
        {"under a rotated cover", {100.f, 100.f}, 1.f, {{{0.f, 0.f}, {400.f, 400.f}, 1, 1.f, 0.3f}}, 0},
        {"with a colour filter of no alpha", {200.f, 200.f}, 0.f, {}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetUpTestWorld();
        graphics = World().GetSystem<GraphicsSystem>();
        MakeSprite({0.f, 0.f}, test.hiddenScale, 0, {1.f, 0.f, 0.f, test.hiddenAlpha});
        for (const Cover& cover : test.covers) {
            const Entity entity = MakeSprite(cover.position, cover.scale, cover.z, {0.f, 0.4f, 1.f, cover.alpha},
                                             "Resources/Assets/Crate.png");
            World().GetComponent<TransformComponent>(entity).rotation = cover.rotation;
        }
        const auto [batched, single] = RenderBatchedAndSingle();
        Render();
        EXPECT_EQ(graphics->lastFrameTimes.skippedSprites, test.skipped);
        EXPECT_EQ(batched.CountDifferences(single), 0u);
        if (!test.covers.empty()) EXPECT_GT(batched.CountNonBlack(), 0u);
    }
}

// An image's transparent margins are not rasterised: a large sprite of a small visible
// centre costs the fragments of that centre, and shows the same picture as drawn whole.
TEST_F(SpritePassTest, TransparentMarginsOfAnImageAreNotRasterised) {
    // 16 x 16, visible only in the 4 x 4 texels at its centre.
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool centre = x >= 6 && x < 10 && y >= 6 && y < 10;
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<unsigned char>(centre ? 255 : 0)});
        }
    const std::string image = WriteImage("margins.png", 16, 16, rgba);
    graphics->offscreenWanted = true;
    MakeSprite({100.f, 50.f}, {800.f, 800.f}, 0, GREEN, image);
    const auto [batched, single] = RenderBatchedAndSingle();
    EXPECT_EQ(batched.CountDifferences(single), 0u);
    EXPECT_TRUE(batched.At({100.f, 50.f}).Near(ToRgb(GREEN))) << batched.At({100.f, 50.f});
    EXPECT_TRUE(batched.At({100.f + 150.f, 50.f}).Near(BLACK)) << batched.At({250.f, 50.f});

    graphics->offscreenWanted = false;  // counted in the window, as the game draws alone
    Render();
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    graphics->Update();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    // The whole quad covers 800 x 800 world units, 512 x 512 pixels; the image's cells of
    // 2 x 2 texels that lie within two texels of the visible ones span texels 4 to 11,
    // 8 of its 16 a side.
    const double pixelsPerUnit = WIDTH / 2000.0;
    const double wholeQuad = std::pow(800.0 * pixelsPerUnit, 2.0);
    const double kept = std::pow(800.0 * 8.0 / 16.0 * pixelsPerUnit, 2.0);
    EXPECT_GT(samples, 0u);
    EXPECT_LE(samples, static_cast<GLuint>(kept * 1.05));
    EXPECT_LT(samples, static_cast<GLuint>(wholeQuad / 3));
}

// Parts of a sprite that opaque parts of sprites drawn after it hide are not rasterised:
// a backdrop over the whole view under an image opaque on its left and translucent on its
// right (and under a mirrored character, which cuts nothing) costs about the pixels shown,
// and shows the picture that drawing every sprite whole gives.
TEST_F(SpritePassTest, PartsHiddenUnderOpaqueTexelsAreNotRasterised) {
    // 32 x 8: columns 0 to 23 opaque, the rest half transparent.
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) rgba.insert(rgba.end(), {40, 200, 90, static_cast<unsigned char>(x < 24 ? 255 : 128)});
    const std::string image = WriteImage("left-opaque.png", 32, 8, rgba);
    graphics->offscreenWanted = true;
    MakeSprite({0.f, 0.f}, {2000.f, 1125.f}, 0, {0.9f, 0.3f, 0.2f, 1.f}, "Resources/Assets/Crate.png");
    MakeSprite({-100.f, 0.f}, {1280.f, 800.f}, 1, glm::vec4(1.f), image);
    const Entity character = MakeSprite({500.f, 200.f}, {300.f, 300.f}, 2, glm::vec4(1.f), image);
    World().AddComponent(character, PlayerControllerComponent{});
    ControlledCharacter::Instance().facing = -1.f;
    const auto [batched, single] = RenderBatchedAndSingle();
    EXPECT_EQ(batched.CountDifferences(single), 0u);
    EXPECT_TRUE(batched.At({-300.f, 0.f}).Near({40, 200, 90})) << batched.At({-300.f, 0.f});

    graphics->offscreenWanted = false;  // counted in the window, as the game draws alone
    Render();
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    graphics->Update();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    // The cover's opaque cells (texels 0 to 21 of 32: all within two texels are opaque) hide
    // 22/32 of 1280 x 800 world units, 0.64 pixels a unit; cuts stay a pixel inside them.
    const double pixelsPerUnit = WIDTH / 2000.0;
    const double everything = WIDTH * HEIGHT + std::pow(pixelsPerUnit, 2.0) * (1280.0 * 800.0 + 300.0 * 300.0);
    const double margins = 2.0 / pixelsPerUnit;
    const double hidden = std::pow(pixelsPerUnit, 2.0) * (1280.0 * 22.0 / 32.0 - margins) * (800.0 - margins);
    EXPECT_LE(samples, static_cast<GLuint>(everything - 0.95 * hidden));
    EXPECT_GE(samples, static_cast<GLuint>(0.995 * (everything - hidden)));
}
