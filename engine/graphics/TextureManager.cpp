#include "TextureManager.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include <GL/glew.h>

#include "GlContext.h"
#include "ImageFile.h"

namespace Vantor {

namespace {

constexpr unsigned char OPAQUE_ALPHA = 255;
// The first array of a size class has FIRST_ARRAY_LAYERS layers; each later one of the class
// doubles the last one's layers, up to as many as fit in ARRAY_BYTES (at least one, at most
// MAX_ARRAY_LAYERS). A class of few images then holds little unused storage, and a class of
// many still shares few arrays (and so few draws). Arrays never grow: sprites keep their name.
constexpr std::uint32_t FIRST_ARRAY_LAYERS = 4;
constexpr std::size_t ARRAY_BYTES = 4u << 20;
constexpr std::uint32_t MAX_ARRAY_LAYERS = 64;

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
    if (std::string reason; !DecodeFile(path, entry, reason)) {
        std::cerr << "Texture \"" << path << "\" " << reason << "; showing the missing-image checker\n";
        entry.fallback = true;
        entry.texture.width = FALLBACK_SIZE;
        entry.texture.height = FALLBACK_SIZE;
        entry.pixels = CheckerPixels();
    }
    MeasureCoverage(entry);
    return entry;
}

namespace {

// The image is seen as a grid of up to PART_CELLS x PART_CELLS cells. A cell is needed when
// a visible texel lies in it or within FILTER_REACH texels of it, and opaque when every texel
// within FILTER_REACH of it is opaque (sampling clamps at the image's edge, so only texels of
// the image count). A linearly filtered sample at texel coordinate x (u times the width)
// blends the texels floor(x - 0.5) and the one after it, so it meets no texel farther than
// 1.5 away; the reach keeps half a texel more for rounding. Runs of chosen cells in a row of
// cells make boxes, and boxes of equal runs in consecutive rows merge.
constexpr int PART_CELLS = 32;
constexpr int FILTER_REACH = 2;

struct CellBox {
    int x0, x1, y0, y1;  // texel bounds, x1 and y1 excluded
};

struct CellGrid {
    int width, height, cellWidth, cellHeight, columns, rows;

    CellGrid(int imageWidth, int imageHeight)
        : width(imageWidth), height(imageHeight), cellWidth((imageWidth + PART_CELLS - 1) / PART_CELLS),
          cellHeight((imageHeight + PART_CELLS - 1) / PART_CELLS), columns((imageWidth + cellWidth - 1) / cellWidth),
          rows((imageHeight + cellHeight - 1) / cellHeight) {}
};

// Each cell widened by FILTER_REACH on both sides (within the image) is what decides it.
// The widened bounds of every cell along an axis cut it into bands; the texels are counted
// per pair of bands in one pass, and a cell's counts are the sum over the bands its widened
// box spans (read from a table of sums over the few bands).
struct Bands {
    std::vector<int> cuts;               // from 0 to the image's size, ascending, each once
    std::vector<std::uint32_t> bandOf;   // the band of each texel
    std::vector<std::uint32_t> first;    // the first band of each cell's widened box
    std::vector<std::uint32_t> end;      // one after its last band
};

Bands MakeBands(int size, int cell, int cells) {
    Bands bands;
    const auto low = [&](int index) { return std::clamp(index * cell - FILTER_REACH, 0, size); };
    const auto high = [&](int index) { return std::clamp((index + 1) * cell + FILTER_REACH, 0, size); };
    bands.cuts = {0, size};
    for (int index = 0; index < cells; ++index) bands.cuts.insert(bands.cuts.end(), {low(index), high(index)});
    std::sort(bands.cuts.begin(), bands.cuts.end());
    bands.cuts.erase(std::unique(bands.cuts.begin(), bands.cuts.end()), bands.cuts.end());
    const auto cutIndex = [&](int at) {
        return static_cast<std::uint32_t>(std::lower_bound(bands.cuts.begin(), bands.cuts.end(), at) - bands.cuts.begin());
    };
    bands.bandOf.resize(static_cast<size_t>(size));
    for (std::uint32_t band = 0; band + 1 < bands.cuts.size(); ++band)
        std::fill(bands.bandOf.begin() + bands.cuts[band], bands.bandOf.begin() + bands.cuts[band + 1], band);
    for (int index = 0; index < cells; ++index) {
        bands.first.push_back(cutIndex(low(index)));
        bands.end.push_back(cutIndex(high(index)));
    }
    return bands;
}

// The cells with a visible texel within their widened box (`needed`) and those whose widened
// box holds only opaque texels (`opaque`).
struct CellCoverage {
    std::vector<bool> needed, opaque;
    bool allOpaque = true;
};

CellCoverage MeasureCells(const std::vector<unsigned char>& pixels, const CellGrid& grid) {
    const Bands across = MakeBands(grid.width, grid.cellWidth, grid.columns);
    const Bands down = MakeBands(grid.height, grid.cellHeight, grid.rows);
    const size_t bandsAcross = across.cuts.size() - 1, bandsDown = down.cuts.size() - 1;
    // Visible and not fully opaque texels per band pair, kept as sums from the origin.
    const size_t stride = bandsAcross + 1;
    std::vector<std::uint32_t> visible(stride * (bandsDown + 1), 0), clear(stride * (bandsDown + 1), 0);
    const unsigned char* alpha = pixels.data() + 3;
    for (int y = 0; y < grid.height; ++y) {
        const size_t row = (down.bandOf[static_cast<size_t>(y)] + 1) * stride + 1;
        for (int x = 0; x < grid.width; ++x, alpha += 4) {
            const size_t band = row + across.bandOf[static_cast<size_t>(x)];
            visible[band] += *alpha != 0;
            clear[band] += *alpha != OPAQUE_ALPHA;
        }
    }
    for (size_t y = 1; y <= bandsDown; ++y)
        for (size_t x = 1; x <= bandsAcross; ++x)
            for (std::vector<std::uint32_t>* sums : {&visible, &clear}) {
                std::vector<std::uint32_t>& s = *sums;
                s[y * stride + x] += s[(y - 1) * stride + x] + s[y * stride + x - 1] - s[(y - 1) * stride + x - 1];
            }
    const auto boxSum = [&](const std::vector<std::uint32_t>& s, size_t x0, size_t x1, size_t y0, size_t y1) {
        return s[y1 * stride + x1] - s[y0 * stride + x1] - s[y1 * stride + x0] + s[y0 * stride + x0];
    };
    CellCoverage cells;
    cells.allOpaque = clear[bandsDown * stride + bandsAcross] == 0;
    cells.needed.resize(static_cast<size_t>(grid.columns * grid.rows));
    cells.opaque.resize(cells.needed.size());
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const size_t x0 = across.first[static_cast<size_t>(column)], x1 = across.end[static_cast<size_t>(column)];
            const size_t y0 = down.first[static_cast<size_t>(row)], y1 = down.end[static_cast<size_t>(row)];
            const auto cell = static_cast<size_t>(row * grid.columns + column);
            cells.needed[cell] = boxSum(visible, x0, x1, y0, y1) != 0;
            cells.opaque[cell] = boxSum(clear, x0, x1, y0, y1) == 0;
        }
    return cells;
}

// The chosen cells as boxes: runs in each row of cells, merged with an equal run above.
std::vector<CellBox> MergeCells(const std::vector<bool>& chosen, const CellGrid& grid) {
    std::vector<CellBox> boxes;
    std::vector<CellBox> open;  // boxes that reach the previous row of cells
    for (int row = 0; row < grid.rows; ++row) {
        std::vector<CellBox> runs;
        for (int column = 0; column < grid.columns;) {
            if (!chosen[static_cast<size_t>(row * grid.columns + column)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < grid.columns && chosen[static_cast<size_t>(row * grid.columns + column)]) ++column;
            runs.push_back({first * grid.cellWidth, std::min(grid.width, column * grid.cellWidth), row * grid.cellHeight,
                            std::min(grid.height, (row + 1) * grid.cellHeight)});
        }
        std::vector<CellBox> stillOpen;
        for (CellBox& run : runs) {
            auto above = std::find_if(open.begin(), open.end(), [&](const CellBox& box) {
                return box.x0 == run.x0 && box.x1 == run.x1;
            });
            if (above != open.end()) {
                run.y0 = above->y0;
                open.erase(above);
            }
            stillOpen.push_back(run);
        }
        boxes.insert(boxes.end(), open.begin(), open.end());
        open = std::move(stillOpen);
    }
    boxes.insert(boxes.end(), open.begin(), open.end());
    return boxes;
}

float BoxEdge(int texel, int size) {
    if (texel <= 0) return -Texture::UNBOUNDED;
    if (texel >= size) return Texture::UNBOUNDED;
    return static_cast<float>(texel) / static_cast<float>(size);
}

}  // namespace

void TextureManager::MeasureCoverage(Entry& entry) {
    Texture& texture = entry.texture;
    const int width = texture.width, height = texture.height;
    const CellGrid grid(width, height);
    const CellCoverage cells = MeasureCells(entry.pixels, grid);
    texture.opaque = cells.allOpaque;
    const auto toUv = [&](const std::vector<CellBox>& boxes) {
        auto parts = std::make_shared<std::vector<UvBox>>();
        for (const CellBox& box : boxes)
            parts->push_back({BoxEdge(box.x0, width), BoxEdge(box.y0, height), BoxEdge(box.x1, width), BoxEdge(box.y1, height)});
        return parts;
    };
    texture.visibleParts = toUv(MergeCells(cells.needed, grid));
    texture.opaqueParts = toUv(MergeCells(cells.opaque, grid));
}

bool TextureManager::DecodeFile(const std::string& path, Entry& entry, std::string& reason) {
    // With a context the driver's own limit holds too: a larger texture could not be made.
    int maxSide = MAX_IMAGE_SIDE;
    if (GlReady()) {
        GLint driverLimit = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverLimit);
        if (driverLimit > 0) maxSide = std::min(maxSide, static_cast<int>(driverLimit));
    }
    Image image;
    if (!ReadImageFile(ToFilePath(path), maxSide, image, reason)) return false;
    entry.texture.width = image.width;
    entry.texture.height = image.height;
    entry.pixels = std::move(image.pixels);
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
               (array.used < array.capacity || !array.freeLayers.empty());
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
    std::uint32_t layer = free->used;
    if (free->freeLayers.empty()) {
        ++free->used;
    } else {
        layer = free->freeLayers.back();
        free->freeLayers.pop_back();
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, free->name);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(layer), image.width, image.height, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, entry.pixels.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    entry.texture.array = free->name;
    entry.texture.layer = layer;
}

void TextureManager::FreeLayer(const Texture& texture) {
    const auto array = std::find_if(arrays.begin(), arrays.end(),
                                    [&](const LayerArray& candidate) { return candidate.name == texture.array; });
    if (array == arrays.end()) return;
    array->freeLayers.push_back(texture.layer);
    if (array->freeLayers.size() < array->used) return;
    if (GlReady()) glDeleteTextures(1, &array->name);
    arrays.erase(array);
}

void TextureManager::ReleaseExcept(const std::set<std::string>& keep) {
    for (auto entry = cache.begin(); entry != cache.end();) {
        if (keep.count(entry->first)) {
            ++entry;
            continue;
        }
        if (entry->second.texture.array != 0) FreeLayer(entry->second.texture);
        entry = cache.erase(entry);
    }
}

void TextureManager::Release() {
    if (GlReady()) {
        for (const LayerArray& array : arrays) glDeleteTextures(1, &array.name);
        for (const auto& [path, name] : previews) glDeleteTextures(1, &name);
    }
    cache.clear();
    previews.clear();
    arrays.clear();
}

Texture TextureManager::GetTexture(const std::string& path) {
    auto found = cache.find(path);
    if (found == cache.end()) found = cache.emplace(path, Decode(path)).first;
    Entry& entry = found->second;
    if (entry.texture.array == 0 && GlReady()) Upload(entry);
    return entry.texture;
}

void TextureManager::FillPreview(std::uint32_t name, const Entry& entry) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLint filter = entry.fallback ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.texture.width, entry.texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 entry.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

std::uint32_t TextureManager::GetPreviewTexture(const std::string& path) {
    if (!GlReady()) return 0;
    if (const auto found = previews.find(path); found != previews.end()) return found->second;
    const Entry entry = Decode(path);
    GLuint name = 0;
    glGenTextures(1, &name);
    FillPreview(name, entry);
    previews.emplace(path, name);
    return name;
}

void TextureManager::Replace(Entry& old, Entry& fresh) {
    const Texture& before = old.texture;
    const bool sameLayer = before.array != 0 && GlReady() && !old.fallback &&
                           before.width == fresh.texture.width && before.height == fresh.texture.height;
    if (sameLayer) {
        fresh.texture.array = before.array;
        fresh.texture.layer = before.layer;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D_ARRAY, before.array);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(before.layer), before.width, before.height, 1,
                        GL_RGBA, GL_UNSIGNED_BYTE, fresh.pixels.data());
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
        fresh.pixels.clear();
        fresh.pixels.shrink_to_fit();
    } else if (before.array != 0 && GlReady()) {
        Upload(fresh);
        FreeLayer(before);
    }
    old = std::move(fresh);
}

bool TextureManager::Reload(const std::string& path) {
    const auto cached = cache.find(path);
    const auto preview = previews.find(path);
    if (cached == cache.end() && preview == previews.end()) return false;
    Entry fresh;
    if (std::string reason; !DecodeFile(path, fresh, reason)) {
        std::cerr << "Texture \"" << path << "\" changed on disk and " << reason << "; the old image stays\n";
        return false;
    }
    ++decodeCount;
    MeasureCoverage(fresh);
    if (preview != previews.end() && GlReady()) FillPreview(preview->second, fresh);
    if (cached != cache.end()) Replace(cached->second, fresh);
    ++reloadCount;
    return true;
}

std::vector<std::string> TextureManager::LoadedPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : cache) paths.push_back(path);
    for (const auto& [path, name] : previews)
        if (!cache.count(path)) paths.push_back(path);
    return paths;
}

}  // namespace Vantor
