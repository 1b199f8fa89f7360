/*
 * Copies the viewport's area of the back buffer into memory, encodes it there as PNG and writes
 * the result in one go. Call it after drawing and before the buffers are swapped, as a swap leaves
 * the back buffer undefined.
 */
#include "Screenshot.h"

#include <iostream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include "engine/core/AtomicFile.h"
#include "engine/graphics/GlContext.h"

namespace Vantor {

bool CaptureScreenshot(const std::string& path) {
    if (!GlReady()) {
        std::cerr << "Screenshot: no OpenGL context to read " << path << " from\n";
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    if (width <= 0 || height <= 0) {
        std::cerr << "Screenshot: the window has no size\n";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows without padding, to match the buffer's size: at the default alignment of 4, a width of
    // 101 would take 304 bytes per row instead of 303.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    std::string png;
    // Appends, because the encoder may deliver its output in several pieces.
    const auto append = [](void* target, void* data, int size) {
        static_cast<std::string*>(target)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    stbi_flip_vertically_on_write(1);  // OpenGL rows start at the bottom
    const bool encoded = stbi_write_png_to_func(append, &png, width, height, 3, pixels.data(), width * 3) != 0;
    // The flip setting is global to the library, so it is put back for other writers.
    stbi_flip_vertically_on_write(0);
    // Replaced atomically, so a failed write leaves no torn file.
    if (!encoded || !WriteFileAtomically(path, png)) {
        std::cerr << "Screenshot: could not write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace Vantor
