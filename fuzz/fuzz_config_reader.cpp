// The start-up configuration file.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/serialization/ConfigFile.h"

using namespace Vantor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fuzzing::ScratchFolder scratch;
    Fuzzing::SilenceDiagnostics();
    scratch.Run([&] {
        // Written first because ReadConfig takes a path, not bytes. Nothing is checked afterwards,
        // so an input fails only by crashing, hanging or tripping a sanitizer.
        Fuzzing::WriteFile("Resources/Config.json", data, size);
        AppConfig config;
        ReadConfig("Resources/Config.json", config);
    });
    return 0;
}
