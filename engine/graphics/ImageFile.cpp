/*
 * Turns the bytes of a picture file into bottom-up RGBA pixels, or into a short phrase saying why
 * it was refused. ReadImageFile loads the file under a size limit and hands it to DecodeImage,
 * which picks a decoder by the leading bytes: libpng for a PNG, stb_image for the rest. Both
 * decoders read the dimensions first and pass them through the same size check before they decode
 * pixels. The caller's image is written only after a decode has succeeded, so a failure leaves it
 * as it was.
 */
#include "ImageFile.h"

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <memory>

#include <png.h>
#include <stb/stb_image.h>

namespace Vantor {

namespace {

constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int RGBA = 4;

// Empty means the size is acceptable. Zero and negative sides go first, so the casts to size_t
// below can't turn a negative into a huge number. The product limit is inclusive: 16384 x 1024 is
// exactly 16777216 pixels and passes, 16384 x 1025 doesn't.
std::string SizeProblem(int width, int height, int maxSide) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) return "has no pixels (" + size + ")";
    if (width > maxSide || height > maxSide)
        return "is " + size + ", more than the " + std::to_string(maxSide) + " pixels a side textures may have";
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > MAX_IMAGE_PIXELS)
        return "is " + size + ", more than the " + std::to_string(MAX_IMAGE_PIXELS) + " pixels a picture may have";
    return {};
}

// What libpng's callbacks reach: the bytes being read and the first problem met. Lives on
// the heap so nothing the error jump skips over needs destroying.
struct PngRead {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    std::string problem;
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    // Compared by subtraction because offset never passes size, whereas offset + length could
    // overflow. png_error doesn't return, so the copy runs only when enough bytes remain.
    if (length > read->size - read->offset) png_error(png, "the file ends early");
    std::memcpy(out, read->data + read->offset, length);
    read->offset += length;
}

// libpng requires an error handler that never returns; this one jumps to the setjmp in DecodePng.
// The first message is kept, and the temporary strings are gone before the jump, which would skip
// their destructors.
[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    if (read->problem.empty()) read->problem = std::string("is damaged (") + message + ")";
    png_longjmp(png, 1);
}

// Warnings are about chunks the picture does without; damage is an error (see the CRC action).
void PngWarned(png_structp, png_const_charp) {}

// Decodes the PNG into `read`; false with read.problem on failure.
bool DecodePng(PngRead& read, int maxSide, int& width, int& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngFailed, PngWarned);
    if (!png) {
        read.problem = "could not be read (libpng did not start)";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        read.problem = "could not be read (libpng ran out of memory)";
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng reports every error by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // A wrong checksum in any chunk, even one the picture could do without, is damage.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_read_fn(png, &read, ReadPngBytes);
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    // Checked before the pixel buffer is sized, so a small file that claims a vast picture costs
    // no memory.
    if (read.problem = SizeProblem(width, height, maxSide); !read.problem.empty()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Every colour type and depth becomes eight-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only where the picture has no alpha by now; png_set_expand has
    // already turned a transparency chunk into a real alpha channel.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image merge the passes of an interlaced picture into whole rows. Like the
    // other conversions it has to be requested before png_read_update_info, which settles the row
    // layout.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * RGBA;
    // The buffer is sized from stride, so a longer row would be written past its end. A picture 3
    // pixels wide must give 12 bytes a row.
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row size");
    read.pixels.resize(stride * static_cast<std::size_t>(height));
    read.rows.resize(static_cast<std::size_t>(height));
    // The file stores the top row first, so row 0 points at the end of the buffer. With height 3
    // and a stride of 12, rows 0, 1 and 2 start at bytes 24, 12 and 0.
    for (int row = 0; row < height; ++row)  // bottom row first
        read.rows[static_cast<std::size_t>(row)] = read.pixels.data() + stride * static_cast<std::size_t>(height - 1 - row);
    png_read_image(png, read.rows.data());
    // The chunks after the pixels are checked too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool DecodeWithStb(const unsigned char* data, std::size_t size, int maxSide, Image& image, std::string& problem) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        problem = "is too large a file";
        return false;
    }
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        problem = std::string("is not a picture that can be read (") + stbi_failure_reason() + ")";
        return false;
    }
    if (problem = SizeProblem(width, height, maxSide); !problem.empty()) return false;
    // This setting is stb_image's own state rather than an argument, so it is set before each load
    // to get the same row order as the PNG path.
    stbi_set_flip_vertically_on_load(1);
    // Asking for RGBA gives four bytes a pixel whatever the file holds; channels only reports the
    // file's own count.
    unsigned char* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, RGBA);
    if (!pixels) {
        problem = std::string("could not be decoded (") + stbi_failure_reason() + ")";
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * RGBA);
    stbi_image_free(pixels);
    return true;
}

}  // namespace

bool DecodeImage(const unsigned char* data, std::size_t size, int maxSide, Image& image, std::string& problem) {
    problem.clear();
    // The size test comes first so that memcmp never reads past a shorter buffer. A file with the
    // PNG signature that then fails is reported as damaged, not tried again with stb_image.
    if (size < sizeof PNG_SIGNATURE || std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
        return DecodeWithStb(data, size, maxSide, image, problem);
    auto read = std::make_unique<PngRead>();
    read->data = data;
    read->size = size;
    int width = 0, height = 0;
    if (!DecodePng(*read, maxSide, width, height)) {
        problem = read->problem;
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels = std::move(read->pixels);
    return true;
}

bool ReadImageFile(const std::string& path, int maxSide, Image& image, std::string& problem) {
    // Opening at the end makes tellg give the file's size, which is why seekg(0) is needed before
    // reading.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        problem = "could not be opened";
        return false;
    }
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1, caught before the cast could make it look enormous. A file of
    // exactly 67108864 bytes is still read.
    if (size < 0 || static_cast<std::size_t>(size) > MAX_IMAGE_FILE_BYTES) {
        problem = size < 0 ? "could not be read" : "is a file of more than " + std::to_string(MAX_IMAGE_FILE_BYTES) + " bytes";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        problem = "could not be read";
        return false;
    }
    return DecodeImage(bytes.data(), bytes.size(), maxSide, image, problem);
}

}  // namespace Vantor
