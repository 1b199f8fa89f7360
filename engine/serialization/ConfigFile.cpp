#include "ConfigFile.h"

namespace Vantor {

// Placeholder until the configuration reader lands.
bool ReadConfig(const std::string&, AppConfig&) { return false; }

}  // namespace Vantor
