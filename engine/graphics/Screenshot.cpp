#include "Screenshot.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include <GL/glew.h>
#include <stb/stb_image_write.h>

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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    // Written beside the target and renamed over it, so a failed write leaves no torn file.
    const std::string temporary = path + ".tmp";
    stbi_flip_vertically_on_write(1);  // OpenGL rows start at the bottom
    const bool written = stbi_write_png(temporary.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
    stbi_flip_vertically_on_write(0);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::cerr << "Screenshot: could not write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace Vantor
