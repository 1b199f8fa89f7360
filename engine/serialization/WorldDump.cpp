#include "WorldDump.h"

namespace Vantor {

// Placeholder until the dump writer lands.
bool WriteWorldDump(const std::string&, int) { return false; }

}  // namespace Vantor
