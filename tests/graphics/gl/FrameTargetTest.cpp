// Where a frame is drawn (straight into the window, or into the off-screen picture at the
// size it is shown) and the release of the renderer's OpenGL objects at shutdown.
#include <algorithm>
#include <random>

#include "GlScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/UIComponent.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

class FrameTargetTest : public GlScene {
protected:
    // Overlapping translucent sprites, a UI element and a line of text: every pass that
    // blends draws something.
    void MakeScene() {
        MakeSprite({0.f, 0.f}, {2000.f, 1200.f}, 0, {0.2f, 0.3f, 0.4f, 1.f});
        MakeSprite({-300.f, 0.f}, {500.f, 500.f}, 1, {1.f, 0.f, 0.f, 0.6f});
        MakeSprite({-100.f, 100.f}, {500.f, 300.f}, 2, {0.f, 1.f, 0.5f, 0.35f});
        const Entity ui = MakeSprite({400.f, -300.f}, {300.f, 100.f}, 3, {1.f, 1.f, 0.f, 0.8f});
        UIComponent element;
        element.uiActive = true;
        World().AddComponent(ui, element);
        EcsWorld& world = World();
        const Entity label = world.CreateEntity();
        TransformComponent transform;
        transform.position = {-900.f, 400.f};
        transform.scale = {2.f, 2.f};
        world.AddComponent(label, transform);
        TextComponent text;
        text.text = "Frame 42";
        text.textColour = {1.f, 1.f, 1.f, 0.9f};
        world.AddComponent(label, text);
    }

    // Renders two frames, starting a screen fade first when `fade` is set, and gives the
    // frame's picture. The fade restarts each time, so both paths see the same fade steps.
    Picture RenderWith(bool offscreenWanted, bool fade) {
        graphics->offscreenWanted = offscreenWanted;
        graphics->screenFade.active = false;
        if (fade) SendEvent(FadeEvent(NO_ENTITY, 3.f, false), {GRAPHICS_SYSTEM});
        return Render(2);
    }

    static void DrainGlErrors() {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

TEST_F(FrameTargetTest, DirectFramesShowTheSamePictureAsTheOffScreenPath) {
    Window::Main()->Show();
    MakeScene();
    struct Case {
        const char* name;
        bool fade;
        bool directExpected;
        // The viewport: smaller than the window while a resize is pending, until the window
        // fits the viewport to its new size.
        glm::ivec2 viewport;
    };
    const Case cases[] = {
        {"no fade", false, true, {WIDTH, HEIGHT}},
        {"screen fade running", true, true, {WIDTH, HEIGHT}},
        {"resize pending", false, true, {WIDTH / 2, HEIGHT / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glViewport(0, 0, c.viewport.x, c.viewport.y);
        const Picture direct = RenderWith(false, c.fade);
        EXPECT_EQ(graphics->lastFrameTimes.offscreen, !c.directExpected);
        if (c.fade) EXPECT_TRUE(graphics->screenFade.active);  // still running in the compared frame
        const Picture offscreen = RenderWith(true, c.fade);
        EXPECT_TRUE(graphics->lastFrameTimes.offscreen);
        glViewport(0, 0, WIDTH, HEIGHT);
        EXPECT_GT(direct.CountNonBlack(), static_cast<size_t>(c.viewport.x * c.viewport.y / 2));
        EXPECT_EQ(direct.CountDifferences(offscreen, c.viewport), 0u);
    }
    // The fade makes the picture differ from the plain one, so the fade case compared faded frames.
    EXPECT_GT(RenderWith(false, false).CountDifferences(RenderWith(false, true)), 0u);
}

// The editor shows the picture in a viewport of its own size: the off-screen frame is drawn
// at that size, with the same world area as the window shows (stretched when the aspects
// differ), and leaves the window's picture and viewport to the editor.
TEST_F(FrameTargetTest, AnOffScreenFrameShowsTheWindowsViewAtTheSizeAsked) {
    Window::Main()->Show();
    MakeScene();
    // Marks just inside the view's four corners: a picture showing less of the world misses
    // them, one showing more has them away from the corners.
    const glm::vec2 corners[] = {{-960.f, -530.f}, {960.f, -530.f}, {-960.f, 530.f}, {960.f, 530.f}};
    const glm::vec4 cornerColours[] = {{1.f, 0.f, 1.f, 1.f}, {0.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {1.f, .5f, 0.f, 1.f}};
    for (int k = 0; k < 4; ++k) MakeSprite(corners[k], {80.f, 60.f}, 9, cornerColours[k]);
    const Picture direct = RenderWith(false, false);
    struct Case {
        const char* name;
        glm::ivec2 asked, made;
    };
    const Case cases[] = {
        {"half the window", {WIDTH / 2, HEIGHT / 2}, {WIDTH / 2, HEIGHT / 2}},
        {"another aspect", {500, 500}, {500, 500}},
        {"no size asked: the window's", {0, 0}, {WIDTH, HEIGHT}},
    };
    const glm::vec2 inside[] = {{0.f, -450.f}, {-450.f, -150.f}, {-100.f, 150.f}, {400.f, -300.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClearColor(0.5f, 0.5f, 0.5f, 1.f);  // the editor's own picture in the window
        glClear(GL_COLOR_BUFFER_BIT);
        const Picture editor = Picture::OfWindow();
        graphics->offscreenSize = c.asked;
        const Picture offscreen = RenderWith(true, false);
        EXPECT_EQ(offscreen.Size(), c.made);
        EXPECT_EQ(graphics->FrameTextureSize(), c.made);
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(offscreen.At(corners[k]).Near(ToRgb(cornerColours[k]))) << k;
        for (glm::vec2 point : inside) EXPECT_TRUE(offscreen.At(point).Near(direct.At(point), 2)) << point.x << ", " << point.y;
        EXPECT_EQ(Picture::OfWindow().CountDifferences(editor), 0u);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(glm::ivec4(viewport[0], viewport[1], viewport[2], viewport[3]), glm::ivec4(0, 0, WIDTH, HEIGHT));
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
    }
}

TEST_F(FrameTargetTest, ADirectFrameAfterAnOffScreenOneKeepsNothingOfIt) {
    Window::Main()->Show();
    MakeScene();
    const Picture offscreen = RenderWith(true, false);
    const Entity moved = MakeSprite({600.f, 200.f}, {200.f, 200.f}, 5, {0.f, 0.f, 1.f, 1.f});
    const Picture direct = RenderWith(false, false);
    EXPECT_FALSE(graphics->lastFrameTimes.offscreen);
    World().DestroyEntity(moved);
    EXPECT_GT(direct.CountDifferences(offscreen), 0u);
    EXPECT_EQ(RenderWith(false, false).CountDifferences(offscreen), 0u);
}

// Filtered images: llvmpipe interpolates texture coordinates for the window, which it stores
// top row first, from flipped plane equations, so a filtered texel can round one level the
// other way than in the off-screen picture. Solid colours, blending and text match exactly
// (above); images differ by at most one level, in few pixels.
TEST_F(FrameTargetTest, FilteredImagesDifferByAtMostOneLevel) {
    Window::Main()->Show();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(-900.f, 900.f), y(-500.f, 500.f), size(30.f, 250.f), unit(0.f, 1.f);
    for (int i = 0; i < 200; ++i) {
        const Entity entity = MakeSprite({x(random), y(random)}, glm::vec2(size(random), size(random)), i % 4,
                                         {unit(random), unit(random), unit(random), 0.3f + 0.7f * unit(random)},
                                         "Resources/Assets/Crate.png");
        if (i % 5 == 0) World().GetComponent<TransformComponent>(entity).rotation = unit(random) * 3.f;
    }
    const Picture direct = RenderWith(false, false);
    const Picture offscreen = RenderWith(true, false);
    int largest = 0;
    for (int py = 0; py < HEIGHT; ++py)
        for (int px = 0; px < WIDTH; ++px) {
            const Rgb a = direct.AtPixel({px, py}), b = offscreen.AtPixel({px, py});
            largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(largest, 1);
    EXPECT_LT(direct.CountDifferences(offscreen), static_cast<size_t>(WIDTH * HEIGHT / 1000));
    EXPECT_GT(direct.CountNonBlack(), static_cast<size_t>(WIDTH * HEIGHT / 2));
}

// Frames drawn straight to the window need neither the off-screen picture nor the screen
// program: both are made with the first off-screen frame.
TEST_F(FrameTargetTest, TheOffScreenTargetIsMadeWithTheFirstOffScreenFrame) {
    Window::Main()->Show();
    MakeScene();
    const Picture direct = RenderWith(false, false);
    EXPECT_EQ(graphics->GetFrameTexture(), 0u);
    const Picture offscreen = RenderWith(true, false);
    ASSERT_TRUE(glIsTexture(graphics->GetFrameTexture()));
    EXPECT_EQ(offscreen.CountDifferences(direct), 0u);
}

TEST_F(FrameTargetTest, ShutdownReleasesTheGlObjectsAndInitBuildsThemAfresh) {
    Window::Main()->Show();
    MakeScene();
    const Picture before = RenderWith(true, false);  // off-screen, so the frame target exists too
    auto font = World().GetSystem<FontSystem>();
    ASSERT_TRUE(font->IsReady());
    const GLuint spriteArray = TextureManager::Instance().GetTexture(WHITE_IMAGE).array;
    const GLuint glyphTexture = font->glyphs.at('F').textureId;
    const GLuint textures[] = {spriteArray, graphics->GetFrameTexture(), glyphTexture};
    const GLuint programs[] = {graphics->GetObjectProgram(), ShaderManager::Instance().GetShader("Lighting Shader"),
                               font->program};
    const GLuint buffers[] = {graphics->GetMatricesBuffer(), font->vertexBuffer};
    const GLuint fontVertexArray = font->vertexArray;
    for (GLuint texture : textures) ASSERT_TRUE(glIsTexture(texture)) << texture;
    for (GLuint program : programs) ASSERT_TRUE(glIsProgram(program)) << program;
    for (GLuint buffer : buffers) ASSERT_TRUE(glIsBuffer(buffer)) << buffer;
    ASSERT_TRUE(glIsVertexArray(fontVertexArray));
    DrainGlErrors();

    SystemManager& systems = World().Systems();
    systems.ShutdownAll();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (GLuint texture : textures) EXPECT_FALSE(glIsTexture(texture)) << texture;
    for (GLuint program : programs) EXPECT_FALSE(glIsProgram(program)) << program;
    for (GLuint buffer : buffers) EXPECT_FALSE(glIsBuffer(buffer)) << buffer;
    EXPECT_FALSE(glIsVertexArray(fontVertexArray));
    EXPECT_FALSE(graphics->IsReady());
    EXPECT_FALSE(font->IsReady());
    EXPECT_FALSE(TextureManager::Instance().IsCached(WHITE_IMAGE));

    EventDispatcher::Instance().ClearListeners();
    systems.InitAll();
    ASSERT_TRUE(graphics->IsReady());
    ASSERT_TRUE(font->IsReady());
    // The old sprites hold the released names; a new world's sprites ask the cache again.
    World().DestroyAllEntities();
    World().ResetEntityIds();
    MakeScene();
    const Picture after = RenderWith(true, false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(after.CountNonBlack(), 0u);
    EXPECT_EQ(after.CountDifferences(before), 0u);
}

}  // namespace
