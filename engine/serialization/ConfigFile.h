#pragma once
// Reads Resources/Config.json into the application's configuration.
#include <string>

#include "engine/core/AppState.h"

namespace Vantor {

// Fills `config` from the file. On a missing file, a parse error or a missing or mistyped
// key it prints a message naming the file and the key, puts defaults in place and
// returns false.
bool ReadConfig(const std::string& path, AppConfig& config);

}  // namespace Vantor
