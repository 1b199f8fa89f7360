#include "TextureManager.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

#include <GL/glew.h>
#include <stb/stb_image.h>

#include "GlContext.h"

namespace Vantor {

namespace {

// Images larger than this on either side are refused rather than risking a huge allocation.
constexpr int MAX_IMAGE_SIDE = 16384;
constexpr unsigned char OPAQUE_ALPHA = 255;
// The first array of a size class has FIRST_ARRAY_LAYERS layers; each later one of the class
// doubles the last one's layers, up to as many as fit in ARRAY_BYTES (at least one, at most
// MAX_ARRAY_LAYERS). A class of few images then holds little unused storage, and a class of
// many still shares few arrays (and so few draws). Arrays never grow: sprites keep their name.
constexpr std::uint32_t FIRST_ARRAY_LAYERS = 4;
constexpr std::size_t ARRAY_BYTES = 4u << 20;
constexpr std::uint32_t MAX_ARRAY_LAYERS = 64;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int ReadCallback(void* user, char* data, int size) {
    return static_cast<int>(std::fread(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(user)));
}
void SkipCallback(void* user, int n) { std::fseek(static_cast<std::FILE*>(user), n, SEEK_CUR); }
int EofCallback(void* user) { return std::feof(static_cast<std::FILE*>(user)); }

const stbi_io_callbacks FILE_CALLBACKS{ReadCallback, SkipCallback, EofCallback};

std::vector<unsigned char> CheckerPixels() {
    // Magenta and black: the usual sign of a texture that is missing.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < TextureManager::FALLBACK_SIZE; ++y)
        for (int x = 0; x < TextureManager::FALLBACK_SIZE; ++x) {
            const bool magenta = (x + y) % 2 == 0;
            pixels.insert(pixels.end(), {static_cast<unsigned char>(magenta ? 255 : 0), 0,
                                         static_cast<unsigned char>(magenta ? 255 : 0), 255});
        }
    return pixels;
}

}  // namespace

std::string ToFilePath(const std::string& path) {
    std::string filePath = path;
    std::replace(filePath.begin(), filePath.end(), '\\', '/');
    return filePath;
}

TextureManager& TextureManager::Instance() {
    static TextureManager manager;
    return manager;
}

TextureManager::Entry TextureManager::Decode(const std::string& path) {
    ++decodeCount;
    Entry entry;
    if (!DecodeFile(path, entry)) {
        entry.fallback = true;
        entry.texture.width = FALLBACK_SIZE;
        entry.texture.height = FALLBACK_SIZE;
        entry.pixels = CheckerPixels();
    }
    MeasureCoverage(entry);
    return entry;
}

// A linearly filtered sample at texel coordinate x (u times the width) blends the texels
// floor(x - 0.5) and the one after it, so it meets no visible texel below first - 0.5 or
// from last + 1.5 on; the window keeps half a texel more on each side for rounding.
void TextureManager::MeasureCoverage(Entry& entry) {
    Texture& texture = entry.texture;
    const int width = texture.width, height = texture.height;
    int firstX = width, lastX = -1, firstY = height, lastY = -1;
    bool opaque = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char alpha = entry.pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
            opaque = opaque && alpha == OPAQUE_ALPHA;
            if (alpha == 0) continue;
            firstX = std::min(firstX, x);
            lastX = std::max(lastX, x);
            firstY = std::min(firstY, y);
            lastY = std::max(lastY, y);
        }
    texture.opaque = opaque;
    if (lastX < 0) {
        texture.minU = texture.minV = 1.f;
        texture.maxU = texture.maxV = 0.f;
        return;
    }
    const auto low = [](int first, int size) {
        return first == 0 ? -Texture::INFINITY_UV : static_cast<float>(first - 1) / static_cast<float>(size);
    };
    const auto high = [](int last, int size) {
        return last == size - 1 ? Texture::INFINITY_UV : static_cast<float>(last + 2) / static_cast<float>(size);
    };
    texture.minU = low(firstX, width);
    texture.maxU = high(lastX, width);
    texture.minV = low(firstY, height);
    texture.maxV = high(lastY, height);
}

bool TextureManager::DecodeFile(const std::string& path, Entry& entry) {
    File file(std::fopen(ToFilePath(path).c_str(), "rb"));
    if (!file) {
        std::cerr << "Texture \"" << path << "\" could not be opened; showing a placeholder\n";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_callbacks(&FILE_CALLBACKS, file.get(), &width, &height, &channels)) {
        std::cerr << "Texture \"" << path << "\" is not an image stb_image can read (" << stbi_failure_reason()
                  << "); showing a placeholder\n";
        return false;
    }
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
        std::cerr << "Texture \"" << path << "\" is " << width << " x " << height << " pixels, more than "
                  << MAX_IMAGE_SIDE << " on a side; showing a placeholder\n";
        return false;
    }
    std::rewind(file.get());
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load_from_callbacks(&FILE_CALLBACKS, file.get(), &width, &height, &channels, 4);
    if (!pixels) {
        std::cerr << "Texture \"" << path << "\" could not be decoded (" << stbi_failure_reason()
                  << "); showing a placeholder\n";
        return false;
    }
    entry.texture.width = width;
    entry.texture.height = height;
    entry.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

void TextureManager::Upload(Entry& entry) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    PlaceInArray(entry);
    entry.pixels.clear();
    entry.pixels.shrink_to_fit();
}

std::uint32_t TextureManager::NextArrayLayers(std::int32_t width, std::int32_t height, bool nearest) const {
    const std::size_t layerBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    const auto most = static_cast<std::uint32_t>(std::clamp<std::size_t>(ARRAY_BYTES / layerBytes, 1, MAX_ARRAY_LAYERS));
    std::uint32_t layers = FIRST_ARRAY_LAYERS / 2;
    for (const LayerArray& array : arrays)
        if (array.width == width && array.height == height && array.nearest == nearest) layers = array.capacity;
    return std::min(layers * 2, most);
}

void TextureManager::PlaceInArray(Entry& entry) {
    const Texture& image = entry.texture;
    auto free = std::find_if(arrays.begin(), arrays.end(), [&](const LayerArray& array) {
        return array.width == image.width && array.height == image.height && array.nearest == entry.fallback &&
               array.used < array.capacity;
    });
    const GLint filter = entry.fallback ? GL_NEAREST : GL_LINEAR;
    if (free == arrays.end()) {
        LayerArray array;
        array.width = image.width;
        array.height = image.height;
        array.nearest = entry.fallback;
        array.capacity = NextArrayLayers(image.width, image.height, entry.fallback);
        glGenTextures(1, &array.name);
        glBindTexture(GL_TEXTURE_2D_ARRAY, array.name);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, image.width, image.height, static_cast<GLsizei>(array.capacity), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, filter);
        free = arrays.insert(arrays.end(), array);
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, free->name);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(free->used), image.width, image.height, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, entry.pixels.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    entry.texture.array = free->name;
    entry.texture.layer = free->used++;
}

void TextureManager::Release() {
    if (GlReady()) {
        for (const LayerArray& array : arrays) glDeleteTextures(1, &array.name);
    }
    cache.clear();
    arrays.clear();
}

Texture TextureManager::GetTexture(const std::string& path) {
    auto found = cache.find(path);
    if (found == cache.end()) found = cache.emplace(path, Decode(path)).first;
    Entry& entry = found->second;
    if (entry.texture.array == 0 && GlReady()) Upload(entry);
    return entry.texture;
}


}  // namespace Vantor
