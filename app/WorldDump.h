#pragma once
// Writes the state of the world as one JSON object, for automated runs (--dump).
#include <string>

namespace Vantor {

// Returns false, with a message, when the file cannot be written.
bool WriteWorldDump(const std::string& path, int frame);

}  // namespace Vantor
