#pragma once
// Saves the window's back buffer as a PNG image (--screenshot).
#include <string>

namespace Vantor {

// Returns false, with a message, when the picture cannot be read or written.
bool CaptureScreenshot(const std::string& path);

}  // namespace Vantor
