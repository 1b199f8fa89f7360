// Pixel tests of the lights, the text, the debug outlines, the screen fade and screenshots.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include <stb/stb_image.h>

#include "GlScene.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/Screenshot.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/TextComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/DebugDrawSystem.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

// Renders small scenes in a real GL context and checks the pixels that come out, along with a few
// renderer counters, shader uniforms and console messages. A test builds entities in the fixture's
// world, draws a number of frames with Render and reads the returned picture at world positions,
// which are mapped to pixels through the camera. Several expected values depend on the exact frame
// count, because lights act one frame late and a fade moves one step per frame. The view is 2000
// world units wide, so x runs from -1000 to 1000 while the camera stands at the origin.
const glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.f};

// Adds a light builder and a bounding box search to the scene fixture. Googletest constructs a new
// fixture object for each test, so members set in one test do not carry over to the next.
class OverlayPassTest : public GlScene {
protected:
    // Returns the entity so that a test can check its id. The light's position comes from the
    // transform, and fields not set here keep the component's defaults.
    Entity MakeLight(glm::vec2 position, float radius) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        world.AddComponent(entity, transform);
        LightComponent light;
        light.radius = radius;
        light.specularFactor = 0.f;
        world.AddComponent(entity, light);
        return entity;
    }

    // The pixel box holding every pixel brighter than `threshold`.
    static std::pair<glm::ivec2, glm::ivec2> LitBox(const Picture& picture, int threshold) {
        // The corners start inverted, beyond the opposite edges, so the first lit pixel replaces
        // both. A picture with no lit pixel returns them unchanged, which is why tests for an
        // empty picture compare the high corner with (-1, -1).
        glm::ivec2 low{WIDTH, HEIGHT}, high{-1, -1};
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (picture.AtPixel({x, y}).Brightness() > threshold) {
                    // The corners grow per axis and both are inclusive: lit pixels (3, 7) and (5,
                    // 2) give low (3, 2) and high (5, 7).
                    low = glm::min(low, glm::ivec2(x, y));
                    high = glm::max(high, glm::ivec2(x, y));
                }
        return {low, high};
    }
};

TEST_F(OverlayPassTest, ALightBrightensNearbySpritesOnly) {
    // The sprite is larger than the view, so every sampled point lies on it. Mid grey, about 128 a
    // channel, leaves room to get brighter, where white would already be at the limit.
    MakeSprite({0.f, 0.f}, {2000.f, 1200.f}, 0, GREY);
    MakeLight({-500.f, 0.f}, 400.f);
    const Picture picture = Render(3);  // lights set in one frame shade the next
    const Rgb lit = picture.At({-500.f, 0.f});
    // This point is 350 units from the light, still inside its radius of 400, while the far point
    // is 1000 units away. The brightness must therefore fall from lit to edge to far, with far
    // left at the plain sprite colour.
    const Rgb edge = picture.At({-500.f, 350.f});
    const Rgb far = picture.At({500.f, 0.f});
    EXPECT_TRUE(far.Near({128, 128, 128}, 3)) << far;
    EXPECT_GT(lit.Brightness(), 3 * 200) << lit;
    EXPECT_GT(edge.Brightness(), far.Brightness()) << edge;
    EXPECT_LT(edge.Brightness(), lit.Brightness()) << edge;
}

// Places lights among plain entities and reads the uniforms back from the program, so the test
// pins the order in which the shader receives them, not a picture.
TEST_F(OverlayPassTest, LightIndicesRunBackwardsOverTheEntities) {
    EcsWorld& world = World();
    std::vector<Entity> lights;
    for (int i = 0; i < 13; ++i) {
        if (i == 4 || i == 9 || i == 12) {
            // Position and radius both derive from the loop index, so a uniform value tells which
            // entity it came from: 900 can only be entity 9.
            lights.push_back(MakeLight({static_cast<float>(i), 0.f}, 100.f * static_cast<float>(i)));
        } else {
            world.CreateEntity();
        }
    }
    // The expected uniforms below rest on these ids, so the test stops here if the world numbers
    // its entities differently.
    ASSERT_EQ(lights, (std::vector<Entity>{4, 9, 12}));
    Render(1);
    const GLuint program = graphics->GetObjectProgram();
    const auto value = [&](const std::string& name) {
        // If the uniform does not exist, its location is -1 and GL writes nothing, so the result
        // stays -1 and matches no radius.
        float result = -1.f;
        glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &result);
        return result;
    };
    GLint count = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "numLights"), &count);
    EXPECT_EQ(count, 3);
    EXPECT_FLOAT_EQ(value("light[2].radius"), 400.f);  // entity 4
    EXPECT_FLOAT_EQ(value("light[1].radius"), 900.f);  // entity 9
    EXPECT_FLOAT_EQ(value("light[0].radius"), 1200.f);  // entity 12
    float position[3] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "light[0].position"), position);
    // The transform holds two coordinates; the third, 1, is the height the renderer gives the
    // light.
    EXPECT_EQ(glm::vec3(position[0], position[1], position[2]), glm::vec3(12.f, 0.f, 1.f));
}

TEST_F(OverlayPassTest, LightsFarOutsideTheViewAreSwitchedOff) {
    MakeSprite({0.f, 0.f}, {2000.f, 1200.f}, 0, GREY);
    // Radius large enough to reach into the view from 250 units beyond its right edge.
    MakeLight({1250.f, 0.f}, 800.f);
    Picture picture = Render(3);
    // The sampled point is 350 units from the light, well within its radius of 800, so it would be
    // brighter than plain grey if the light were sent.
    EXPECT_TRUE(picture.At({900.f, 0.f}).Near({128, 128, 128}, 3)) << picture.At({900.f, 0.f});

    // The view now ends at x 1100. The light and the sampled point keep their world positions, so
    // the change in brightness comes from the distance to the view's edge alone. Three frames are
    // drawn again because of the lights' delay.
    CameraState::Instance().position.x = 100.f;  // now 150 units beyond the edge: sent in full
    picture = Render(3);
    EXPECT_GT(picture.At({900.f, 0.f}).Brightness(), 3 * 140) << picture.At({900.f, 0.f});
}

// The scene has no sprite, so a light alone has nothing to shine on and whatever appears at its
// position is the marker.
TEST_F(OverlayPassTest, LightMarkersShowOnlyWhileStopped) {
    MakeLight({0.f, 200.f}, 100.f);
    World().Systems().Mode().Run();
    EXPECT_TRUE(Render().At({0.f, 200.f}).Near({0, 0, 0}));
    World().Systems().Mode().Stop();
    EXPECT_GT(Render().At({0.f, 200.f}).Brightness(), 3 * 150);
}

TEST_F(OverlayPassTest, TextAppearsFromItsPenPositionWithGlyphSpacing) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    TransformComponent transform;
    transform.position = {-400.f, -50.f};
    transform.scale = {2.f, 2.f};
    world.AddComponent(entity, transform);
    TextComponent text;
    // The first four fields are the colour, the last of them alpha, and the text follows.
    text.Deserialize("1;1;1;1;HIH;");
    world.AddComponent(entity, text);
    const Picture picture = Render();

    // Where the glyph metrics put the ink of "HIH".
    auto& glyphs = world.GetSystem<FontSystem>()->glyphs;
    // Indexing adds an empty glyph when the character is missing, so a font that did not load
    // shows up as a width of 0, which the next check catches before any position is computed from
    // it.
    const Glyph h = glyphs['H'], i = glyphs['I'];
    ASSERT_GT(h.size.x, 0) << "the font did not load";
    const float scale = 2.f;
    const float penAfterHI = transform.position.x + static_cast<float>((h.advance >> 6) + (i.advance >> 6)) * scale;
    // The transform's y is the baseline. The bearing reaches from it up to the top of the glyph,
    // so the height less the bearing is what hangs below it.
    const glm::vec2 inkLow{transform.position.x + static_cast<float>(h.bearing.x) * scale,
                           transform.position.y - static_cast<float>(h.size.y - h.bearing.y) * scale};
    const glm::vec2 inkHigh{penAfterHI + static_cast<float>(h.bearing.x + h.size.x) * scale,
                            transform.position.y + static_cast<float>(h.bearing.y) * scale};
    // The threshold, about 100 a channel, leaves out the faint pixels of smoothed glyph edges, and
    // the two-pixel tolerance below takes up the rounding.
    const auto [low, high] = LitBox(picture, 300);
    const glm::ivec2 expectedLow = Picture::ToPixel(inkLow), expectedHigh = Picture::ToPixel(inkHigh);
    EXPECT_NEAR(low.x, expectedLow.x, 2);
    EXPECT_NEAR(low.y, expectedLow.y, 2);
    EXPECT_NEAR(high.x, expectedHigh.x, 2);
    EXPECT_NEAR(high.y, expectedHigh.y, 2);
}

TEST_F(OverlayPassTest, TextWithoutAlphaOrGlyphsLeavesNoInk) {
    EcsWorld& world = World();
    // The first body has letters but alpha 0; the second is opaque but consists of control
    // characters without a picture.
    for (const char* body : {"1;1;1;0;Hidden;", "1;1;1;1;\x01\x02\x03;"}) {
        const Entity entity = world.CreateEntity();
        world.AddComponent(entity, TransformComponent{});
        TextComponent text;
        text.Deserialize(body);
        world.AddComponent(entity, text);
    }
    const auto [low, high] = LitBox(Render(), 30);
    EXPECT_EQ(high, glm::ivec2(-1, -1));
    // Unlike indexing, at() adds no entry, so the one found here was made while the text was
    // drawn. Its advance of 0 means the pen did not move.
    EXPECT_EQ(world.GetSystem<FontSystem>()->glyphs.at('\x02').advance, 0u);  // a zero entry was added
}

TEST_F(OverlayPassTest, DebugOutlinesUseTheColourOfTheColliderState) {
    EcsWorld& world = World();
    world.CreateEntity();  // entity 0 is never outlined; keep the boxes off it
    // The bounds are written straight into the component in world units, 100 to each side of the
    // centre, together with the state and the hit flag that select the colour.
    const auto makeBox = [&](glm::vec2 centre, ColliderState state, bool collided) {
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = centre;
        world.AddComponent(entity, transform);
        RigidbodyComponent body;
        body.isStatic = true;
        world.AddComponent(entity, body);
        world.AddComponent(entity, ColliderComponent{});
        BoxCollider2DComponent box;
        box.state = state;
        box.collided = collided;
        box.aabb.min = centre - glm::vec2(100.f);
        box.aabb.max = centre + glm::vec2(100.f);
        world.AddComponent(entity, box);
    };
    // Edges on pixel centres (half a pixel is 0.78125 units), so each line covers whole pixels.
    const float centres[] = {-600.78125f, -200.78125f, 200.78125f, 600.78125f};
    // The left edge of the first box is at -700.78125. That is 299.21875 units from the view's
    // left side, and at 0.64 pixels a unit it falls on 191.5, the centre of pixel 191.
    makeBox({centres[0], 0.f}, TRIGGER, true);
    makeBox({centres[1], 0.f}, AWAKE, true);
    makeBox({centres[2], 0.f}, TRIGGER, false);
    makeBox({centres[3], 0.f}, AWAKE, false);
    world.GetSystem<DebugDrawSystem>()->debugEnabled = true;
    const Picture picture = Render();

    // The order matches the makeBox calls above, since the loop pairs box k with colour k.
    const glm::vec4 expected[] = {DebugDrawSystem::TRIGGER_HIT, DebugDrawSystem::SOLID_HIT, DebugDrawSystem::TRIGGER_IDLE,
                                  DebugDrawSystem::SOLID_IDLE};
    for (int k = 0; k < 4; ++k) {
        // The brightest pixel across the left edge of the box, a line one pixel wide.
        const glm::ivec2 edge = Picture::ToPixel({centres[k] - 100.f, 0.f});
        Rgb best;
        for (int dx = -2; dx <= 2; ++dx)
            if (picture.AtPixel(edge + glm::ivec2(dx, 0)).Brightness() > best.Brightness())
                best = picture.AtPixel(edge + glm::ivec2(dx, 0));
        EXPECT_TRUE(best.Near(ToRgb(expected[k]), 40)) << k << ": " << best;
        EXPECT_TRUE(picture.At({centres[k], 0.f}).Near({0, 0, 0})) << k;  // outlines only
    }
}

TEST_F(OverlayPassTest, CirclesAndVelocitiesAreOutlinedToo) {
    EcsWorld& world = World();
    world.CreateEntity();
    const Entity entity = world.CreateEntity();
    TransformComponent transform;
    // This x falls on a pixel centre, 447.5, so the vertical velocity line is drawn at full
    // strength and its colour can be compared without scaling.
    transform.position = {-300.78125f, -200.f};
    world.AddComponent(entity, transform);
    RigidbodyComponent body;
    body.velocity = {0.f, 1000.f};  // drawn 300 units long
    world.AddComponent(entity, body);
    world.AddComponent(entity, ColliderComponent{});
    CircleCollider2DComponent circle;
    circle.circle.center = {300.f, 0.f};
    circle.circle.radius = 150.f;
    world.AddComponent(entity, circle);
    world.GetSystem<DebugDrawSystem>()->debugEnabled = true;
    const Picture picture = Render();

    // Searches the 5 by 5 pixels around the point, so a line that lands up to two pixels off is
    // still found.
    const auto brightestNear = [&](glm::vec2 point) {
        Rgb best;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Rgb c = picture.AtPixel(Picture::ToPixel(point) + glm::ivec2(dx, dy));
                if (c.Brightness() > best.Brightness()) best = c;
            }
        return best;
    };
    // Smoothed lines between pixel centres are dimmer: compare the hue at full brightness.
    const auto hue = [](Rgb c) {
        // Dividing by the largest channel keeps the ratios: (100, 50, 0) becomes (1, 0.5, 0). The
        // 1 in the list prevents a division by zero on a black pixel.
        const float top = static_cast<float>(std::max({c.r, c.g, c.b, 1}));
        return ToRgb(glm::vec3(c.r, c.g, c.b) / top);
    };
    const Rgb orange = ToRgb(DebugDrawSystem::SOLID_IDLE);
    for (glm::vec2 onCircle : {glm::vec2{450.f, 0.f}, glm::vec2{300.f, 150.f}, glm::vec2{150.f, 0.f}}) {
        const Rgb found = brightestNear(onCircle);
        // The brightness is checked as well as the hue, because scaling would turn even a nearly
        // black pixel into a full colour.
        EXPECT_GT(found.Brightness(), 120) << onCircle.x << ", " << onCircle.y;
        EXPECT_TRUE(hue(found).Near(orange, 30)) << onCircle.x << ", " << onCircle.y << ": " << found;
    }
    // The line runs from y -200 to 100, so y -50 is its middle and y 150 lies 50 units past its
    // end.
    EXPECT_TRUE(brightestNear({-300.78125f, -50.f}).Near(orange, 30)) << brightestNear({-300.78125f, -50.f});
    EXPECT_TRUE(brightestNear({-300.78125f, 150.f}).Near({0, 0, 0})) << "the velocity line is 0.3 s long";
}

// Gives an entity the same kinds of component that produce a box outline when debugging is
// enabled, but leaves the flag alone, so a single lit pixel fails the test.
TEST_F(OverlayPassTest, DebugOutlinesAreOffByDefault) {
    EcsWorld& world = World();
    world.CreateEntity();
    const Entity entity = world.CreateEntity();
    world.AddComponent(entity, TransformComponent{});
    world.AddComponent(entity, RigidbodyComponent{});
    world.AddComponent(entity, ColliderComponent{});
    BoxCollider2DComponent box;
    box.aabb.min = glm::vec2(-100.f);
    box.aabb.max = glm::vec2(100.f);
    world.AddComponent(entity, box);
    const auto [low, high] = LitBox(Render(), 30);
    EXPECT_EQ(high, glm::ivec2(-1, -1));
}

TEST_F(OverlayPassTest, ScreenFadeWithVelocityZeroFadesAtVelocityOne) {
    MakeSprite({0.f, 0.f}, {400.f, 400.f}, 0, glm::vec4(1.f));
    Render(1);
    // The event carries velocity 0 and no transition; the velocity must then act as 1, which is
    // the speed the numbers below assume.
    SendEvent(FadeEvent(NO_ENTITY, 0.f, false), {GRAPHICS_SYSTEM});
    // One visible sprite: one fade step of 1/60 per frame, so after 30 frames the last
    // sprite was drawn at alpha 1 - 29/60.
    const Picture half = Render(30);
    // 1 - 29/60 is about 0.517, which gives a red value of 132.
    EXPECT_NEAR(half.At({0.f, 0.f}).r, std::lround(255 * (1.f - 29.f / 60.f)), 3);
    // Down past 0, then back up to full.
    Render(35);
    // After 65 steps in all the factor has passed 0, reached after about 60, and is rising again.
    // The 70 frames that follow are more than the 60 or so needed to get back to 1.
    EXPECT_FALSE(graphics->screenFade.fadingOut);
    EXPECT_TRUE(graphics->screenFade.active);
    const Picture back = Render(70);
    EXPECT_FALSE(graphics->screenFade.active);
    EXPECT_TRUE(back.At({0.f, 0.f}).Near({255, 255, 255}));
    EXPECT_FALSE(World().Systems().TransitionPending());
}

// The fade steps once a frame however many sprites and UI elements a frame draws, and every
// one of them is drawn at the same faded alpha, in batches.
TEST_F(OverlayPassTest, ScreenFadeStepsOncePerFrameWhateverIsDrawn) {
    for (int i = 0; i < 40; ++i)
        MakeSprite({-900.f + 45.f * static_cast<float>(i), 0.f}, {40.f, 40.f}, 0, glm::vec4(1.f));
    // The UI element is drawn in a pass of its own, so it would show a different brightness if
    // that pass stepped the fade again.
    const Entity ui = MakeSprite({0.f, 300.f}, {100.f, 100.f}, 0, glm::vec4(1.f));
    UIComponent element;
    element.uiActive = true;
    World().AddComponent(ui, element);
    Render(1);
    SendEvent(FadeEvent(NO_ENTITY, 3.f, false), {GRAPHICS_SYSTEM});
    const Picture faded = Render(10);
    // Ten frames drawn, each at the factor before its step: the last at 1 - 9 x 3/60.
    EXPECT_NEAR(graphics->screenFade.factor, 1.f - 10.f * 3.f * FIXED_DT, 1e-5f);
    // At velocity 3 a step is 0.05, so the tenth frame is drawn at 0.55, a red value of 140, while
    // the stored factor has already moved on to 0.5.
    const long expected = std::lround(255 * (1.f - 9.f * 3.f * FIXED_DT));
    // The first and last of the 40 sprites, the last at -900 + 45 x 39 = 855, and the UI element.
    for (const glm::vec2 at : {glm::vec2{-900.f, 0.f}, glm::vec2{855.f, 0.f}, glm::vec2{0.f, 300.f}})
        EXPECT_NEAR(faded.At(at).r, expected, 3) << at.x << ", " << at.y;
    // At most two draws for 40 sprites shows that the fade does not break up the batch.
    EXPECT_LT(graphics->lastFrameTimes.objectDraws, 3u);
}

TEST_F(OverlayPassTest, TransitionFadeOutRequestsTheLevelChange) {
    MakeSprite({0.f, 0.f}, {400.f, 400.f}, 0, glm::vec4(1.f));
    int resets = 0;
    SystemManager& systems = World().Systems();
    systems.transitionHooks.resetRunState = [&] { ++resets; };
    Render(1);
    SendEvent(FadeEvent(NO_ENTITY, 1.7f, true), {GRAPHICS_SYSTEM});
    int frames = 0;
    // Frames are drawn one at a time to find the exact one that requests the change. The limit
    // ends the loop if the request never comes.
    while (!systems.TransitionPending() && frames < 200) {
        graphics->Update();
        ++frames;
    }
    // Alpha falls by 1.7/60 per draw: below 0 after 36 draws, noticed on the next.
    EXPECT_EQ(frames, 37);
    EXPECT_TRUE(systems.TransitionRepeats());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(graphics->screenFade.transition);
    // While the change is pending the screen keeps its last, faded colour.
    EXPECT_LT(Render(5).At({0.f, 0.f}).Brightness(), 3 * 10);
}

TEST_F(OverlayPassTest, ShaderErrorsAreReportedWithTheirSource) {
    const std::string folder = ::testing::TempDir();
    for (const char* name : {"vertexShader.txt", "fragmentShader.txt"}) {
        // The stream closes at the end of each pass of the loop, so both files are fully written
        // before the shaders are loaded.
        std::ofstream file(folder + name);
        file << "#version 330 core\nvoid main() { this is not glsl; }\n";
    }
    ShaderManager shaders;  // a table of its own, so the running programs stay intact
    shaders.basePath = folder;
    ::testing::internal::CaptureStdout();
    shaders.LoadShaders();
    const std::uint32_t program = shaders.GetShader("Object Shader");
    shaders.GetShader("Missing Shader");
    // This also ends the capture, so messages from the checks below reach the console again.
    const std::string output = ::testing::internal::GetCapturedStdout();
    // A program id is handed out even though its shaders failed to compile, so a nonzero id is no
    // sign of success; the printed error is.
    EXPECT_NE(program, 0u);
    EXPECT_NE(output.find("Error: Failed to compile shader:#version 330 core\nvoid main() { this is not glsl; }\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Shader Missing Shader not found!"), std::string::npos);
    // Only two files were written to the folder, so the other shader files the manager looks for
    // are missing and must be named with their full path.
    EXPECT_NE(output.find("Error: Could not open shader file " + folder + "vertexLightShader.txt"), std::string::npos);
}

TEST_F(OverlayPassTest, TheOffScreenPictureFollowsTheWindowSize) {
    graphics->offscreenWanted = true;
    MakeSprite({0.f, 0.f}, {400.f, 400.f}, 0, glm::vec4(1.f));
    // Asks GL for the width of the texture's base level, so the check sees the storage really
    // allocated, not a size the renderer remembers.
    const auto frameWidth = [&] {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, graphics->GetFrameTexture());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glBindTexture(GL_TEXTURE_2D, 0);
        return width;
    };
    Render(1);
    EXPECT_EQ(frameWidth(), WIDTH);
    glViewport(0, 0, 640, 360);  // what the window does on a size change
    Render(1);
    EXPECT_EQ(frameWidth(), 640);
    // The full size is restored before the picture is sampled, because world positions are mapped
    // to pixels for WIDTH by HEIGHT.
    glViewport(0, 0, WIDTH, HEIGHT);
    EXPECT_TRUE(Render(1).At({0.f, 0.f}).Near({255, 255, 255}));
}

TEST_F(OverlayPassTest, ScreenshotWritesTheWindowPicture) {
    Window::Main()->Show();
    MakeSprite({-500.f, 0.f}, {200.f, 200.f}, 0, {1.f, 0.f, 0.f, 1.f});
    Render();
    const std::string path = ::testing::TempDir() + "shot.png";
    ASSERT_TRUE(CaptureScreenshot(path));
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three bytes a pixel whatever the file holds; channels receives
    // the file's own count. The result is null if the file cannot be read.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    // World (-500, 0) is a quarter across and half way down; PNG rows start at the top.
    const glm::ivec2 pixel = Picture::ToPixel({-500.f, 0.f});
    // Picture rows count from the bottom, so row 0 there is row HEIGHT - 1 in the file. The row
    // times the width plus the column counts pixels, and the factor 3 turns that into bytes.
    const unsigned char* at = pixels + ((HEIGHT - 1 - pixel.y) * WIDTH + pixel.x) * 3;
    EXPECT_GT(at[0], 240);
    EXPECT_LT(at[1] + at[2], 15);
    stbi_image_free(pixels);
    std::remove(path.c_str());

    // A path that cannot be written must come back as a false result.
    EXPECT_FALSE(CaptureScreenshot("/nonexistent-folder/shot.png"));
}

}  // namespace
