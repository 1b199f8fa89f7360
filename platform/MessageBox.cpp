/*
 * Writes a failure to standard error and flushes it before the optional SDL box, which blocks
 * until dismissed, so the text is out already.
 */
#include "MessageBox.h"

#include <cstdio>

#include <SDL.h>

namespace Vantor {

namespace {
bool boxesShown = true;
}

void SetMessageBoxesShown(bool shown) { boxesShown = shown; }

void MessageBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (boxesShown) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace Vantor
