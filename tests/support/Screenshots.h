#pragma once
// Comparing the game's --screenshot pictures.
#include <cstdlib>
#include <filesystem>

#include <stb/stb_image.h>

namespace Vantor::Testing {

// Mean absolute difference of the RGB values of two screenshots inside the rectangle from
// (x0, y0) to (x1, y1), exclusive; -1 when either does not read or their sizes differ.
inline double RegionDifference(const std::filesystem::path& a, const std::filesystem::path& b, int x0, int y0, int x1,
                               int y1) {
    int width = 0, height = 0, channels = 0, widthB = 0, heightB = 0;
    unsigned char* first = stbi_load(a.c_str(), &width, &height, &channels, 3);
    unsigned char* second = stbi_load(b.c_str(), &widthB, &heightB, &channels, 3);
    double total = 0.0;
    int count = 0;
    if (first && second && width == widthB && height == heightB) {
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x)
                for (int c = 0; c < 3; ++c, ++count) {
                    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3 + c;
                    total += std::abs(static_cast<int>(first[at]) - static_cast<int>(second[at]));
                }
    }
    stbi_image_free(first);
    stbi_image_free(second);
    return count > 0 ? total / count : -1.0;
}

}  // namespace Vantor::Testing
