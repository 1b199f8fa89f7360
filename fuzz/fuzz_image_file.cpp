// Picture files, as the texture cache reads them: a PNG through libpng with every checksum
// checked, anything else through stb_image. A picture that decodes has exactly its pixels,
// within the size limits; one that does not says why.
#include <cstdint>
#include <string>

#include "engine/graphics/ImageFile.h"

using namespace Vantor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A small side limit too, as a driver with small textures has.
    for (const int maxSide : {MAX_IMAGE_SIDE, 64}) {
        Image image;
        std::string problem;
        if (!DecodeImage(data, size, maxSide, image, problem)) {
            if (problem.empty() || !image.pixels.empty()) __builtin_trap();
            continue;
        }
        if (image.width <= 0 || image.height <= 0 || image.width > maxSide || image.height > maxSide ||
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) > MAX_IMAGE_PIXELS ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
            __builtin_trap();
    }
    return 0;
}
