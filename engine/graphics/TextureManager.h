#pragma once
// Process-wide texture cache keyed by the exact path string.
//
// Images are decoded by ReadImageFile (four channels, flipped so row 0 is the bottom) on the
// first request. The image goes into an array texture layer at once when a context is current
// and its decoded pixels are then freed; a level loaded without one (tests, tools) keeps the
// pixels until the first request made with a context, which the renderer makes when it first
// draws the sprite.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantor {

// Texture coordinates from (minU, minV) to (maxU, maxV).
struct UvBox {
    float minU = 0.f, minV = 0.f, maxU = 1.f, maxV = 1.f;
};

struct Texture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The image is layer `layer` of the array texture `array` (0 until created), which holds
    // images of one size and filter only: sprites of different images then share one draw,
    // and each layer samples clamped to its own edges. The image has no texture of its own.
    std::uint32_t array = 0;
    std::uint32_t layer = 0;
    // Whether every texel is fully opaque: a sprite of it drawn with an opaque colour hides
    // whatever was drawn there before.
    bool opaque = false;
    // Disjoint boxes of texture coordinates outside which no sample, filtering included,
    // meets a texel with any alpha: a draw may leave the rest of a sprite out. A side that
    // reaches the image's edge is unbounded, as sampling clamps there. Null stands for the
    // whole image; an empty list for an image with no visible texel.
    std::shared_ptr<const std::vector<UvBox>> visibleParts;
    // Disjoint boxes of texture coordinates inside which every sample, filtering included,
    // meets only fully opaque texels: a sprite drawn with an opaque colour hides whatever was
    // drawn before under these parts. Null or empty where no part is known to be opaque.
    std::shared_ptr<const std::vector<UvBox>> opaqueParts;

    static constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();
};

class TextureManager {
public:
    static TextureManager& Instance();

    // The texture for `path`, decoding the file on the first request. A missing, damaged or
    // oversized file (larger than the driver's texture limit or MAX_IMAGE_PIXELS) gives a
    // message naming it and a small magenta-and-black checker in its place.
    Texture GetTexture(const std::string& path);

    // Deletes every texture and array texture made so far (when a context is current) and
    // empties the cache: the next request for a path decodes the file again. Textures held
    // by sprites are dead after this.
    void Release();
    // Forgets every image whose path is not in `keep` (a level change passes the paths the
    // new level's sprites use): its array layer is free for the next image of its size and
    // filter, and an array left with no image is deleted. The images in `keep` stay as they
    // are, not read again. Textures held for a forgotten path are dead after this.
    void ReleaseExcept(const std::set<std::string>& keep);

    // A plain 2D texture of the image at `path` for the editor's image widgets (the sprites'
    // array textures cannot be shown there), made on the first request; the placeholder's
    // checker when the file cannot be read. 0 while no context is current.
    std::uint32_t GetPreviewTexture(const std::string& path);

    // Reads the cached image at `path` again, for a file changed on disk: the texture keeps its
    // array layer when the new image has the old size (every holder then shows the new pixels
    // at once), and takes a new layer otherwise (the old one is given back to its array); the
    // editor's preview of it is replaced too. Holders see the new size, opacity and visible
    // parts once they ask for the texture again (the renderer does so for every sprite after a
    // reload). False, with a message naming the file on standard error, when the file does
    // not read: the old texture stays. False without a message when the path was never loaded.
    bool Reload(const std::string& path);
    // Number of successful reloads so far: holders of textures compare it to know when to ask again.
    std::size_t ReloadCount() const { return reloadCount; }
    // Every image path loaded so far (sprite textures and previews), each once.
    std::vector<std::string> LoadedPaths() const;

    bool IsCached(const std::string& path) const { return cache.count(path) != 0; }
    // Number of files decoded so far (a cached path is never read again).
    std::size_t DecodeCount() const { return decodeCount; }

    // Side of the checker that stands in for an image that cannot be read.
    static constexpr int FALLBACK_SIZE = 2;

private:
    struct Entry {
        Texture texture;
        std::vector<unsigned char> pixels;  // kept only until the texture is created
        bool fallback = false;
    };

    Entry Decode(const std::string& path);
    // Fills `entry` from the file; false, with why in `reason`, when it cannot be read.
    static bool DecodeFile(const std::string& path, Entry& entry, std::string& reason);
    // Puts the decoded pixels of `entry` in place of `old`'s texture (same layer when sizes match).
    void Replace(Entry& old, Entry& fresh);
    // Makes (or remakes, keeping its name) the preview texture `name` from the entry's pixels.
    static void FillPreview(std::uint32_t name, const Entry& entry);
    // Sets the texture's opacity and visible parts from its decoded pixels.
    static void MeasureCoverage(Entry& entry);
    void Upload(Entry& entry);
    // Copies the entry's pixels into a free layer of an array of its size and filter.
    void PlaceInArray(Entry& entry);
    // Gives the texture's layer back to its array; deletes the array once none is in use.
    void FreeLayer(const Texture& texture);
    // Layers for the next array of this size and filter: the first is small, later ones double.
    std::uint32_t NextArrayLayers(std::int32_t width, std::int32_t height, bool nearest) const;

    // An array texture of `capacity` layers of one size and filter, `used` of them filled.
    struct LayerArray {
        std::uint32_t name = 0;
        std::int32_t width = 0, height = 0;
        bool nearest = false;
        std::uint32_t used = 0, capacity = 0;
        std::vector<std::uint32_t> freeLayers;  // layers below `used` given back, filled first
    };
    std::vector<LayerArray> arrays;
    std::map<std::string, Entry> cache;
    std::map<std::string, std::uint32_t> previews;
    std::size_t decodeCount = 0;
    std::size_t reloadCount = 0;
};

// Path as written in data ("Resources\Assets\a.png") turned into one the file system opens.
std::string ToFilePath(const std::string& path);

}  // namespace Vantor
