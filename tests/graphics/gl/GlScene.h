#pragma once
// A hidden 1280 x 720 window with its OpenGL context, a registered world whose rendering
// systems were initialised with that context, and helpers to place sprites and read back
// the picture of the last frame. The camera sits at the origin with zoom 1, so the view spans
// x -1000..1000 and y -562.5..562.5 world units.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"
#include "game/DebugDrawSystem.h"
#include "platform/Window.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr const char* WHITE_IMAGE = "Resources/Assets/DefaultSprite.png";

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(Rgb other, int tolerance = 6) const {
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance && std::abs(b - other.b) <= tolerance;
    }
    int Brightness() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb ToRgb(glm::vec3 colour) {
    return {static_cast<int>(std::lround(colour.r * 255)), static_cast<int>(std::lround(colour.g * 255)),
            static_cast<int>(std::lround(colour.b * 255))};
}

// A picture of the last frame, addressed in world coordinates: whatever its size, it shows
// the camera's view.
class Picture {
public:
    // The off-screen picture held by `texture`, at the texture's size.
    explicit Picture(std::uint32_t texture) {
        // llvmpipe may still be drawing into the texture; reading it does not wait for that.
        glFinish();
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.x);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.y);
        pixels.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!pixels.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The window's back buffer: what the next swap shows.
    static Picture OfWindow() {
        Picture picture({WIDTH, HEIGHT});
        glFinish();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, picture.pixels.data());
        return picture;
    }

    // The pixel of a picture of `size` pixels (the window's by default) that shows `world`.
    static glm::ivec2 ToPixel(glm::vec2 world, glm::ivec2 size = {WIDTH, HEIGHT}) {
        const CameraState& camera = CameraState::Instance();
        const glm::vec2 local = world - camera.position;
        return {static_cast<int>(std::floor((local.x / (2 * appState.viewHalfWidth) + 0.5f) * size.x)),
                static_cast<int>(std::floor((local.y / (2 * appState.viewHalfHeight) + 0.5f) * size.y))};
    }

    glm::ivec2 Size() const { return size; }

    Rgb AtPixel(glm::ivec2 pixel) const {
        if (pixel.x < 0 || pixel.y < 0 || pixel.x >= size.x || pixel.y >= size.y) return {-1, -1, -1};
        const size_t index = (static_cast<size_t>(pixel.y) * static_cast<size_t>(size.x) + static_cast<size_t>(pixel.x)) * 3;
        return {pixels[index], pixels[index + 1], pixels[index + 2]};
    }
    Rgb At(glm::vec2 world) const { return AtPixel(ToPixel(world, size)); }

    size_t CountNonBlack() const {
        size_t lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 3) lit += pixels[i] || pixels[i + 1] || pixels[i + 2];
        return lit;
    }

    // Number of pixels whose colour differs from `other`'s, within the `region` pixels at the
    // bottom left (the whole picture by default). A pixel only one of them has differs.
    size_t CountDifferences(const Picture& other, glm::ivec2 region = {0, 0}) const {
        if (region.x <= 0 || region.y <= 0) region = glm::max(size, other.size);
        size_t differences = 0;
        for (int y = 0; y < region.y; ++y)
            for (int x = 0; x < region.x; ++x) {
                const Rgb a = AtPixel({x, y}), b = other.AtPixel({x, y});
                differences += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        return differences;
    }

private:
    explicit Picture(glm::ivec2 pictureSize)
        : size(pictureSize), pixels(static_cast<size_t>(pictureSize.x) * static_cast<size_t>(pictureSize.y) * 3) {}

    glm::ivec2 size{0, 0};
    std::vector<unsigned char> pixels;
};

class GlScene : public ::testing::Test {
protected:
    void SetUp() override {
        static std::unique_ptr<Window> window = [] {
            AppConfig config;
            config.title = "render tests";
            config.width = WIDTH;
            config.height = HEIGHT;
            return Window::Create(config);
        }();
        ASSERT_NE(window, nullptr) << "no OpenGL window: run under xvfb-run";
        glViewport(0, 0, WIDTH, HEIGHT);
        SetUpTestWorld();
        appState.aspectRatio = static_cast<float>(HEIGHT) / WIDTH;
        UpdateProjection(appState, 1.f);
        CameraState::Instance() = CameraState{};
        frameDelta = FIXED_DT;
        graphics = World().GetSystem<GraphicsSystem>();
        ASSERT_TRUE(graphics->IsReady());
        // Tests in one process share the systems; start each without a screen fade.
        graphics->screenFade.active = false;
        graphics->offscreenWanted = false;
        graphics->offscreenSize = {0, 0};
        ControlledCharacter::Instance().facing = 1.f;
        World().GetSystem<DebugDrawSystem>()->debugEnabled = false;
    }

    Entity MakeSprite(glm::vec2 position, glm::vec2 scale, int z, glm::vec4 colour,
                      const std::string& image = WHITE_IMAGE) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        transform.scale = scale;
        transform.z = z;
        world.AddComponent(entity, transform);
        SpriteComponent sprite;
        sprite.texturePath = image;
        sprite.texture = TextureManager::Instance().GetTexture(image);
        sprite.colour = colour;
        world.AddComponent(entity, sprite);
        return entity;
    }

    // Draws `frames` frames (the first one also writes the matrices the next one uses) and
    // gives the last one's picture: the off-screen one when it was drawn there, else the window's.
    Picture Render(int frames = 2) {
        for (int i = 0; i < frames; ++i) graphics->Update();
        return graphics->lastFrameTimes.offscreen ? Picture(graphics->GetFrameTexture()) : Picture::OfWindow();
    }

    std::shared_ptr<GraphicsSystem> graphics;
};

}  // namespace Vantor::Testing
