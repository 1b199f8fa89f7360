// The settings file: any bytes are refused with a reason or read; what is read writes back
// into a text that reads into the same settings, and its keys are bindable and distinct.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "game/Settings.h"

using namespace Vantor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsParse parse = ParseSettings(std::string(reinterpret_cast<const char*>(data), size));
    if (!parse.settings) {
        if (parse.problem == SettingsProblem::None || parse.message.empty()) std::abort();
        return 0;
    }
    if (!parse.settings->keys.Valid()) std::abort();
    const SettingsParse again = ParseSettings(SettingsText(*parse.settings));
    if (!again.settings || !(*again.settings == *parse.settings)) std::abort();
    return 0;
}
