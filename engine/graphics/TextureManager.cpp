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
// An array texture gets as many layers as fit in this many bytes (at least one, at most
// MAX_ARRAY_LAYERS), so a size class wastes at most this much on unused layers; small images
// share few arrays, and a full array is followed by a new one of the same class.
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
    return entry;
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
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, entry.texture.width, entry.texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 entry.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The placeholder checker stays crisp; real images are filtered.
    const GLint filter = entry.fallback ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.texture.id = id;
    PlaceInArray(entry);
    entry.pixels.clear();
    entry.pixels.shrink_to_fit();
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
        const std::size_t layerBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
        array.capacity = static_cast<std::uint32_t>(std::clamp<std::size_t>(ARRAY_BYTES / layerBytes, 1, MAX_ARRAY_LAYERS));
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
        for (const auto& [path, entry] : cache)
            if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
        for (const LayerArray& array : arrays) glDeleteTextures(1, &array.name);
    }
    cache.clear();
    arrays.clear();
}

Texture TextureManager::GetTexture(const std::string& path) {
    auto found = cache.find(path);
    if (found == cache.end()) found = cache.emplace(path, Decode(path)).first;
    Entry& entry = found->second;
    if (entry.texture.id == 0 && GlReady()) Upload(entry);
    return entry.texture;
}


}  // namespace Vantor
