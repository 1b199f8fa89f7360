// Images and shader files read again after they changed on disk: sprites show the new pixels
// (in the same layer when the size stays, in another when it changes), and a file that does
// not read keeps what was loaded, with one message naming it.
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "GlScene.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/FileText.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

namespace fs = std::filesystem;

const glm::vec4 WHITE{1.f, 1.f, 1.f, 1.f};
const Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255};

// Writes a `width` x `height` PNG of one colour at `path`.
void WriteImage(const std::string& path, int width, int height, Rgb colour) {
    std::vector<unsigned char> rgba;
    for (int texel = 0; texel < width * height; ++texel)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                                 static_cast<unsigned char>(colour.b), 255});
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class AssetReloadTest : public GlScene {
protected:
    void SetUp() override {
        GlScene::SetUp();
        folder = fs::path(::testing::TempDir()) / ("vantor-assetreload-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        ShaderManager::Instance().basePath = "Resources/Shaders/";
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(AssetReloadTest, AChangedImageShowsInEverySpriteAndABrokenOneKeepsTheOld) {
    const std::string image = (folder / "swatch.png").string();
    WriteImage(image, 1, 1, RED);
    MakeSprite({-300.f, 0.f}, {200.f, 200.f}, 0, WHITE, image);
    MakeSprite({300.f, 0.f}, {200.f, 200.f}, 0, WHITE, image);
    Picture picture = Render();
    ASSERT_TRUE(picture.At({-300.f, 0.f}).Near(RED)) << picture.At({-300.f, 0.f});
    TextureManager& textures = TextureManager::Instance();
    const Texture before = textures.GetTexture(image);

    WriteImage(image, 1, 1, GREEN);  // same size: same layer, new pixels
    ASSERT_TRUE(textures.Reload(image));
    EXPECT_EQ(textures.GetTexture(image).array, before.array);
    EXPECT_EQ(textures.GetTexture(image).layer, before.layer);
    picture = Render();
    for (float x : {-300.f, 300.f}) EXPECT_TRUE(picture.At({x, 0.f}).Near(GREEN)) << x << ": " << picture.At({x, 0.f});

    WriteImage(image, 2, 3, BLUE);  // another size: another layer, which every sprite follows
    ASSERT_TRUE(textures.Reload(image));
    EXPECT_EQ(textures.GetTexture(image).width, 2);
    EXPECT_EQ(textures.GetTexture(image).height, 3);
    picture = Render();
    for (float x : {-300.f, 300.f}) EXPECT_TRUE(picture.At({x, 0.f}).Near(BLUE)) << x << ": " << picture.At({x, 0.f});

    std::ofstream(image, std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n broken";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(textures.Reload(image));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(said, "\n"), 1u) << said;
    EXPECT_EQ(Count(said, image), 1u) << said;
    EXPECT_EQ(textures.GetTexture(image).width, 2) << "the old image stays";
    picture = Render();
    EXPECT_TRUE(picture.At({-300.f, 0.f}).Near(BLUE)) << picture.At({-300.f, 0.f});

    EXPECT_FALSE(textures.Reload((folder / "never-loaded.png").string()));
}

// A fragment shader edited on disk: an error keeps the old program and reports the log with
// the file; working code replaces the program's code under the same name.
// Forgetting the images a scene no longer uses gives their layers back: the next image of
// that size and filter fills the freed layer and draws its own pixels, the kept images are
// neither read again nor moved, and an array left with no image is deleted.
TEST_F(AssetReloadTest, ForgottenImagesGiveTheirLayersBackAndEmptyArraysGo) {
    TextureManager& textures = TextureManager::Instance();
    const std::string kept = (folder / "kept.png").string(), left = (folder / "left.png").string();
    const std::string next = (folder / "next.png").string(), lone = (folder / "lone.png").string();
    WriteImage(kept, 3, 5, RED);
    WriteImage(left, 3, 5, GREEN);
    WriteImage(next, 3, 5, BLUE);
    WriteImage(lone, 7, 1, GREEN);
    const Texture keptTexture = textures.GetTexture(kept), leftTexture = textures.GetTexture(left);
    const Texture loneTexture = textures.GetTexture(lone);
    ASSERT_EQ(keptTexture.array, leftTexture.array);
    ASSERT_TRUE(glIsTexture(loneTexture.array));
    const std::size_t decodes = textures.DecodeCount();

    textures.ReleaseExcept({kept});
    EXPECT_TRUE(textures.IsCached(kept));
    EXPECT_FALSE(textures.IsCached(left));
    EXPECT_FALSE(textures.IsCached(lone));
    EXPECT_FALSE(glIsTexture(loneTexture.array)) << "the array of the 7 x 1 images holds none now";
    const Texture again = textures.GetTexture(kept);
    EXPECT_EQ(again.array, keptTexture.array);
    EXPECT_EQ(again.layer, keptTexture.layer);
    const Texture nextTexture = textures.GetTexture(next);
    EXPECT_EQ(nextTexture.array, leftTexture.array);
    EXPECT_EQ(nextTexture.layer, leftTexture.layer);
    EXPECT_EQ(textures.DecodeCount(), decodes + 1);

    MakeSprite({-300.f, 0.f}, {200.f, 200.f}, 0, WHITE, kept);
    MakeSprite({300.f, 0.f}, {200.f, 200.f}, 0, WHITE, next);
    const Picture picture = Render();
    EXPECT_TRUE(picture.At({-300.f, 0.f}).Near(RED)) << picture.At({-300.f, 0.f});
    EXPECT_TRUE(picture.At({300.f, 0.f}).Near(BLUE)) << picture.At({300.f, 0.f});
}

TEST_F(AssetReloadTest, AChangedShaderIsBuiltAgainAndABrokenOneKeepsTheOldProgram) {
    ShaderManager& shaders = ShaderManager::Instance();
    fs::copy(fs::path("Resources/Shaders"), folder / "Shaders");
    shaders.basePath = (folder / "Shaders").string() + "/";
    const std::string fragment = shaders.basePath + "fragmentShader.txt";
    const std::string source = ReadAll(fragment);
    const std::string red = (folder / "red.png").string();
    WriteImage(red, 1, 1, RED);
    MakeSprite({0.f, 0.f}, {200.f, 200.f}, 0, WHITE, red);
    ASSERT_TRUE(Render().At({0.f, 0.f}).Near(RED));
    const std::uint32_t program = shaders.GetShader("Unlit Object Shader");

    std::ofstream(fragment, std::ios::trunc) << "#version 330 core\nvoid main() { this is not glsl }\n";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(shaders.Reload(fragment), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(fragment + " does not compile"), std::string::npos) << said;
    EXPECT_NE(said.find("stays as it was"), std::string::npos) << said;
    EXPECT_EQ(shaders.GetShader("Unlit Object Shader"), program);
    EXPECT_TRUE(Render().At({0.f, 0.f}).Near(RED)) << "the old program still draws";

    // The same code with red and blue swapped, lit and unlit.
    std::string swapped = source;
    const std::pair<std::string, std::string> edits[] = {
        {"FragColor = texture(spriteTextures, vec3(texCoord, spriteLayer)) * spriteColour;",
         "FragColor = (texture(spriteTextures, vec3(texCoord, spriteLayer)) * spriteColour).bgra;"},
        {"FragColor = vec4(base.rgb * (1.0 + glow) + highlight * base.a, base.a);",
         "FragColor = vec4(base.rgb * (1.0 + glow) + highlight * base.a, base.a).bgra;"}};
    for (const auto& [from, to] : edits) {
        const auto at = swapped.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        swapped.replace(at, from.size(), to);
    }
    std::ofstream(fragment, std::ios::trunc) << swapped;
    EXPECT_EQ(shaders.Reload(fragment), 3) << "the object, foreground and unlit programs read it";
    EXPECT_EQ(shaders.GetShader("Unlit Object Shader"), program);
    const Rgb shown = Render().At({0.f, 0.f});
    EXPECT_TRUE(shown.Near(BLUE)) << shown;
}

}  // namespace
