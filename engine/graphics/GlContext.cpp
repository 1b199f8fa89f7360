#include "GlContext.h"

#include <GL/glew.h>
#include <GL/glx.h>

namespace Vantor {

bool GlContextCurrent() { return glXGetCurrentContext() != nullptr; }

bool GlReady() {
    // glGenerateMipmap is one of the entry points glewInit fills in; null means GLEW has not run.
    return GlContextCurrent() && glGenerateMipmap != nullptr;
}

}  // namespace Vantor
