#include "Screenshot.h"

namespace Vantor {

// Placeholder until the renderer lands.
bool CaptureScreenshot(const std::string&) { return false; }

}  // namespace Vantor
