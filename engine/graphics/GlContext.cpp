#include "GlContext.h"

#include <GL/glew.h>
#include <GL/glx.h>

namespace Vantor {

bool GlContextCurrent() { return glXGetCurrentContext() != nullptr; }

bool GlReady() {
    // glGenerateMipmap is one of the entry points glewInit fills in; null means GLEW has not run.
    return GlContextCurrent() && glGenerateMipmap != nullptr;
}

void SetPixelsDiscarded(bool discarded) {
    if (!GlReady()) return;
    if (discarded)
        glEnable(GL_RASTERIZER_DISCARD);
    else
        glDisable(GL_RASTERIZER_DISCARD);
}

}  // namespace Vantor
