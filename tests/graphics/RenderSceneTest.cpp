// What the renderer decides without drawing: textures, culling, draw order, light indices
// and the screen fade's start. Runs headless: no OpenGL context exists here.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <fstream>
#include <vector>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Screenshot.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/SpriteParts.h"
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/TransformBounds.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "game/DebugDrawSystem.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

class RenderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::SetUpTestWorld();
        appState.aspectRatio = 720.f / 1280.f;
        UpdateProjection(appState, 1.f);  // view: x in [-1000, 1000], y in [-562.5, 562.5]
        CameraState::Instance().position = {0.f, 0.f};
        graphics = World().GetSystem<GraphicsSystem>();
    }

    Entity MakeSprite(glm::vec2 position, glm::vec2 scale, int z = 0, float rotation = 0.f) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        transform.scale = scale;
        transform.z = z;
        transform.rotation = rotation;
        world.AddComponent(entity, transform);
        world.AddComponent(entity, SpriteComponent{});
        return entity;
    }

    std::vector<Entity> DrawOrder() {
        graphics->BuildDrawOrder();
        std::vector<Entity> order;
        for (const auto& entry : graphics->DrawOrder()) order.push_back(entry.second);
        return order;
    }

    std::shared_ptr<GraphicsSystem> graphics;
};

TEST_F(RenderSceneTest, TextureRequestsDecodeOnceAndKeyOnTheExactPath) {
    TextureManager& textures = TextureManager::Instance();
    const size_t before = textures.DecodeCount();
    const Texture first = textures.GetTexture("Resources/Assets/GemSheet.png");
    const Texture again = textures.GetTexture("Resources/Assets/GemSheet.png");
    EXPECT_EQ(textures.DecodeCount(), before + 1);
    EXPECT_EQ(first.width, 128);
    EXPECT_EQ(first.height, 32);
    EXPECT_EQ(again.width, 128);

    // Another spelling of the same file is another entry; backslashes still open it.
    const Texture backslashed = textures.GetTexture("Resources\\Assets\\GemSheet.png");
    EXPECT_EQ(textures.DecodeCount(), before + 2);
    EXPECT_EQ(backslashed.width, 128);
    textures.GetTexture("Resources/Assets/gemsheet.png");
    EXPECT_EQ(textures.DecodeCount(), before + 3);
    EXPECT_TRUE(textures.IsCached("Resources/Assets/gemsheet.png"));
}

TEST_F(RenderSceneTest, UnreadableImagesGetThePlaceholder) {
    const std::string corrupt = testing::TempDir() + "corrupt.png";
    std::ofstream(corrupt, std::ios::binary) << "\x89PNG\r\n\x1a\nthis is not an image";
    const std::string empty = testing::TempDir() + "empty.png";
    std::ofstream(empty, std::ios::binary).flush();
    for (const std::string& path : {std::string("Resources/Assets/NoSuchImage.png"), corrupt, empty}) {
        const Texture texture = TextureManager::Instance().GetTexture(path);
        EXPECT_EQ(texture.width, TextureManager::FALLBACK_SIZE) << path;
        EXPECT_EQ(texture.height, TextureManager::FALLBACK_SIZE) << path;
        EXPECT_TRUE(TextureManager::Instance().IsCached(path)) << path;
    }
    std::remove(corrupt.c_str());
    std::remove(empty.c_str());
}

// What a decoded image tells the renderer about its texels: whether all are opaque, the
// boxes of texture coordinates outside which no filtered sample meets a visible one (the
// cells of a 32 x 32 grid, here one texel each, that hold a visible texel or lie within two
// texels of one, runs of them merged; unbounded where they reach the image's edge), and the
// boxes inside which every filtered sample meets only opaque texels (cells whose texels
// within two texels, inside the image, are all opaque).
TEST_F(RenderSceneTest, ImagesKnowTheirOpacityAndThePartsWithVisibleTexels) {
    constexpr float OPEN = Texture::UNBOUNDED;
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> alphas;  // row by row from the top
        bool opaque;
        std::vector<UvBox> parts;
        std::vector<UvBox> opaqueParts;
    };
    std::vector<int> leftOpaque;  // 12 x 1: columns 0 to 7 opaque, the rest half transparent
    for (int x = 0; x < 12; ++x) leftOpaque.push_back(x < 8 ? 255 : 128);
    const Case cases[] = {
        {"all opaque", 2, 2, {255, 255, 255, 255}, true, {{-OPEN, -OPEN, OPEN, OPEN}}, {{-OPEN, -OPEN, OPEN, OPEN}}},
        {"half alpha everywhere", 2, 1, {128, 128}, false, {{-OPEN, -OPEN, OPEN, OPEN}}, {}},
        // One visible texel at column 3, row 2 from the top (row 1 from the bottom) of 8 x 4.
        {"one texel inside", 8, 4,
         {0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 9, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0},
         false, {{1.f / 8, -OPEN, 6.f / 8, OPEN}}, {}},
        {"visible along the left edge", 8, 2, {255, 0, 0, 0, 0, 0, 0, 0,  255, 255, 0, 0, 0, 0, 0, 0}, false,
         {{-OPEN, -OPEN, 4.f / 8, OPEN}}, {}},
        {"visible at both ends", 16, 1, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, false,
         {{-OPEN, -OPEN, 3.f / 16, OPEN}, {13.f / 16, -OPEN, OPEN, OPEN}}, {}},
        // Opaque up to column 8: cells 0 to 5 see no other texel within two.
        {"opaque on the left", 12, 1, leftOpaque, false, {{-OPEN, -OPEN, OPEN, OPEN}}, {{-OPEN, -OPEN, 6.f / 12, OPEN}}},
        {"nothing visible", 2, 2, {0, 0, 0, 0}, false, {}, {}},
    };
    const auto expectBoxes = [](const std::vector<UvBox>* found, const std::vector<UvBox>& expected, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(found || expected.empty());
        ASSERT_EQ(found ? found->size() : 0u, expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const UvBox& part = (*found)[i];
            EXPECT_FLOAT_EQ(part.minU, expected[i].minU) << "part " << i;
            EXPECT_FLOAT_EQ(part.minV, expected[i].minV) << "part " << i;
            EXPECT_FLOAT_EQ(part.maxU, expected[i].maxU) << "part " << i;
            EXPECT_FLOAT_EQ(part.maxV, expected[i].maxV) << "part " << i;
        }
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<unsigned char> rgba;
        for (const int alpha : test.alphas) rgba.insert(rgba.end(), {200, 100, 50, static_cast<unsigned char>(alpha)});
        const std::string path = testing::TempDir() + "coverage-" + std::to_string(&test - cases) + ".png";
        ASSERT_NE(stbi_write_png(path.c_str(), test.width, test.height, 4, rgba.data(), test.width * 4), 0);
        const Texture texture = TextureManager::Instance().GetTexture(path);
        EXPECT_EQ(texture.opaque, test.opaque);
        ASSERT_TRUE(texture.visibleParts);
        expectBoxes(texture.visibleParts.get(), test.parts, "visible parts");
        expectBoxes(texture.opaqueParts.get(), test.opaqueParts, "opaque parts");
        std::remove(path.c_str());
    }
    // The placeholder of an unreadable image is an opaque checker.
    EXPECT_TRUE(TextureManager::Instance().GetTexture("Resources/Assets/NoSuchImage.png").opaque);
}

// Images larger than the 32 x 32 grid (cells of several texels, the last one narrower) with
// opaque, translucent and clear patches: each cell of the grid lies in a visible part exactly
// when a visible texel is within two texels of it, and in an opaque part exactly when every
// texel within two of it (inside the image) is opaque, as counted texel by texel here.
TEST_F(RenderSceneTest, CoverageOfLargerImagesMatchesATexelByTexelCount) {
    struct Patch {
        int x0, y0, x1, y1, alpha;
    };
    struct Case {
        int width, height;
        std::vector<Patch> patches;  // later patches over earlier ones; rows from the bottom
    };
    const Case cases[] = {
        {100, 37, {{5, 3, 60, 30, 255}, {40, 10, 41, 11, 0}, {70, 0, 100, 37, 90}}},
        {70, 300, {{0, 0, 70, 300, 255}, {10, 100, 12, 101, 254}, {33, 200, 70, 260, 0}}},
        {257, 65, {{128, 1, 129, 2, 1}, {200, 30, 257, 65, 255}}},
        {33, 33, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
        std::vector<int> alpha(static_cast<size_t>(test.width * test.height), 0);
        for (const Patch& patch : test.patches)
            for (int y = patch.y0; y < patch.y1; ++y)
                for (int x = patch.x0; x < patch.x1; ++x) alpha[static_cast<size_t>(y * test.width + x)] = patch.alpha;
        // The file's rows run from the top; the decoded image's from the bottom.
        std::vector<unsigned char> rgba;
        for (int row = test.height - 1; row >= 0; --row)
            for (int x = 0; x < test.width; ++x)
                rgba.insert(rgba.end(), {10, 20, 30, static_cast<unsigned char>(alpha[static_cast<size_t>(row * test.width + x)])});
        const std::string path = testing::TempDir() + "coverage-large-" + std::to_string(&test - cases) + ".png";
        ASSERT_NE(stbi_write_png(path.c_str(), test.width, test.height, 4, rgba.data(), test.width * 4), 0);
        const Texture texture = TextureManager::Instance().GetTexture(path);
        std::remove(path.c_str());
        ASSERT_TRUE(texture.visibleParts && texture.opaqueParts);

        const int cellWidth = (test.width + 31) / 32, cellHeight = (test.height + 31) / 32;
        const auto inside = [](const std::vector<UvBox>& parts, float u, float v) {
            return std::any_of(parts.begin(), parts.end(), [&](const UvBox& box) {
                return box.minU <= u && u <= box.maxU && box.minV <= v && v <= box.maxV;
            });
        };
        bool allOpaque = true;
        for (const int value : alpha) allOpaque = allOpaque && value == 255;
        EXPECT_EQ(texture.opaque, allOpaque);
        for (int y0 = 0; y0 < test.height; y0 += cellHeight)
            for (int x0 = 0; x0 < test.width; x0 += cellWidth) {
                const int x1 = std::min(test.width, x0 + cellWidth), y1 = std::min(test.height, y0 + cellHeight);
                bool visible = false, opaque = true;
                for (int y = std::max(0, y0 - 2); y < std::min(test.height, y1 + 2); ++y)
                    for (int x = std::max(0, x0 - 2); x < std::min(test.width, x1 + 2); ++x) {
                        visible = visible || alpha[static_cast<size_t>(y * test.width + x)] != 0;
                        opaque = opaque && alpha[static_cast<size_t>(y * test.width + x)] == 255;
                    }
                const float u = (x0 + x1) * 0.5f / test.width, v = (y0 + y1) * 0.5f / test.height;
                EXPECT_EQ(inside(*texture.visibleParts, u, v), visible) << "cell at texel " << x0 << ", " << y0;
                EXPECT_EQ(inside(*texture.opaqueParts, u, v), opaque) << "cell at texel " << x0 << ", " << y0;
            }
    }
}

TEST_F(RenderSceneTest, AFontThatCannotBeReadLeavesTheGlyphTableEmpty) {
    const std::string garbage = testing::TempDir() + "garbage.ttf";
    std::ofstream(garbage, std::ios::binary) << "not a font";
    FontSystem fonts;
    EXPECT_FALSE(fonts.LoadFont("Resources/Fonts/NoSuchFont.ttf", 48));
    EXPECT_FALSE(fonts.LoadFont(garbage, 48));
    EXPECT_TRUE(fonts.glyphs.empty());
    std::remove(garbage.c_str());
}

TEST_F(RenderSceneTest, ReadingASpriteLeavesItsImageForItsFirstDraw) {
    TextureManager& textures = TextureManager::Instance();
    textures.Release();
    SpriteComponent sprite;
    sprite.Deserialize("Resources/Assets/Crate.png;1;1;1;1;");
    EXPECT_FALSE(textures.IsCached("Resources/Assets/Crate.png"));
    LoadMissingTexture(sprite);  // what the renderer does first for each sprite it draws
    EXPECT_TRUE(textures.IsCached("Resources/Assets/Crate.png"));
    EXPECT_EQ(sprite.texture.width, 32);
    EXPECT_EQ(sprite.texture.array, 0u);  // placed in an array at the first draw with a context
}

TEST_F(RenderSceneTest, CullingKeepsBoxesThatTouchTheView) {
    const Entity touchingRight = MakeSprite({1050.f, 0.f}, {100.f, 100.f});
    MakeSprite({1050.01f, 0.f}, {100.f, 100.f});  // just beyond the right edge
    const Entity touchingTop = MakeSprite({0.f, 612.5f}, {100.f, 100.f});
    MakeSprite({0.f, -700.f}, {100.f, 100.f});  // below the view
    EXPECT_EQ(DrawOrder(), (std::vector<Entity>{touchingRight, touchingTop}));
    EXPECT_EQ(ViewArea::Instance().bounds.max, glm::vec2(1000.f, 562.5f));
}

TEST_F(RenderSceneTest, CullingFollowsTheCamera) {
    CameraState::Instance().position = {3000.f, 0.f};
    MakeSprite({0.f, 0.f}, {100.f, 100.f});  // now out of view
    const Entity nearCamera = MakeSprite({3000.f, 0.f}, {100.f, 100.f});
    EXPECT_EQ(DrawOrder(), std::vector<Entity>{nearCamera});
}

TEST_F(RenderSceneTest, PlayersTileMapsAndUIAreNeverCulled) {
    const Entity player = MakeSprite({5000.f, 0.f}, {10.f, 10.f});
    World().AddComponent(player, PlayerControllerComponent{});
    const Entity tiles = MakeSprite({5000.f, 0.f}, {10.f, 10.f});
    World().AddComponent(tiles, TileMapComponent{});
    const Entity ui = MakeSprite({5000.f, 0.f}, {10.f, 10.f});
    World().AddComponent(ui, UIComponent{});
    EXPECT_EQ(DrawOrder(), (std::vector<Entity>{player, tiles, ui}));
}

TEST_F(RenderSceneTest, DrawOrderIsByZThenByEntity) {
    const Entity front = MakeSprite({0.f, 0.f}, {10.f, 10.f}, 5);
    const Entity backA = MakeSprite({0.f, 0.f}, {10.f, 10.f}, -3);
    const Entity middle = MakeSprite({0.f, 0.f}, {10.f, 10.f}, 0);
    const Entity backB = MakeSprite({0.f, 0.f}, {10.f, 10.f}, -3);
    EXPECT_EQ(DrawOrder(), (std::vector<Entity>{backA, backB, middle, front}));
}

TEST_F(RenderSceneTest, RotatedBoundsUseASquareOnTheLargerSignedScale) {
    struct Case {
        glm::vec2 scale;
        float rotation;
        glm::vec2 half;
    };
    const Case cases[] = {
        {{100.f, 40.f}, 0.f, {50.f, 20.f}},
        {{100.f, 40.f}, 0.0001f, {50.f, 20.f}},
        {{100.f, 40.f}, 0.5f, {50.f, 50.f}},
        {{-100.f, 40.f}, 0.5f, {20.f, 20.f}},  // 40 is the larger signed value
        {{-100.f, -40.f}, -1.f, {20.f, 20.f}},
        {{-100.f, 40.f}, 0.f, {50.f, 20.f}},
    };
    for (const Case& c : cases) {
        TransformComponent transform;
        transform.position = {10.f, -10.f};
        transform.scale = c.scale;
        transform.rotation = c.rotation;
        UpdateTransformBounds(transform);
        EXPECT_EQ(transform.bounds.min, transform.position - c.half) << c.scale.x << " " << c.rotation;
        EXPECT_EQ(transform.bounds.max, transform.position + c.half) << c.scale.x << " " << c.rotation;
    }
}

TEST_F(RenderSceneTest, AScreenshotWithoutAWindowFailsAndWritesNothing) {
    const std::string path = testing::TempDir() + "headless-shot.png";
    EXPECT_FALSE(CaptureScreenshot(path));
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(RenderSceneTest, F3AloneSwitchesDebugDrawing) {
    auto debug = World().GetSystem<DebugDrawSystem>();
    ASSERT_FALSE(debug->debugEnabled);
    SendEvent(KeyTriggeredEvent(KEY_F3), {DEBUG_DRAW_SYSTEM});
    EXPECT_TRUE(debug->debugEnabled);
    SendEvent(KeyTriggeredCombinedEvent(KEY_F3, 0), {DEBUG_DRAW_SYSTEM});  // Ctrl+F3
    SendEvent(KeyTriggeredEvent(KEY_F5), {DEBUG_DRAW_SYSTEM});
    SendEvent(KeyPressEvent(KEY_F3, 2), {DEBUG_DRAW_SYSTEM});
    EXPECT_TRUE(debug->debugEnabled);
    SendEvent(KeyTriggeredEvent(KEY_F3), {DEBUG_DRAW_SYSTEM});
    EXPECT_FALSE(debug->debugEnabled);
}

TEST_F(RenderSceneTest, ScreenFadeEventsAndFacing) {
    SendEvent(FadeEvent(NO_ENTITY, 0.f, true), {GRAPHICS_SYSTEM});
    EXPECT_TRUE(graphics->screenFade.active);
    EXPECT_TRUE(graphics->screenFade.fadingOut);
    EXPECT_TRUE(graphics->screenFade.transition);
    EXPECT_FLOAT_EQ(graphics->screenFade.velocity, 1.f);  // 0 means 1
    EXPECT_FLOAT_EQ(graphics->screenFade.factor, 1.f);

    SendEvent(FadeEvent(NO_ENTITY, 0.5f, false), {GRAPHICS_SYSTEM});
    EXPECT_FLOAT_EQ(graphics->screenFade.velocity, 0.5f);
    EXPECT_FALSE(graphics->screenFade.transition);

    graphics->screenFade.active = false;
    SendEvent(FadeEvent(3, 2.f, true), {GRAPHICS_SYSTEM});  // an entity's fade is not the screen's
    EXPECT_FALSE(graphics->screenFade.active);

    SendEvent(EntMoveEvent(0, true, {-1.f, 0.f}), {PHYSICS_SYSTEM, GRAPHICS_SYSTEM});
    EXPECT_FLOAT_EQ(ControlledCharacter::Instance().facing, -1.f);
}

}  // namespace
