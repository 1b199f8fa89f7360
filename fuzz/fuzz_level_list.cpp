// The level list: whatever loads is written back and must read back the same.
#include <cstdint>

#include "FuzzSupport.h"

using namespace Vantor;

namespace {
void LoadSaveLoad(const std::uint8_t* data, std::size_t size) {
    Fuzzing::WriteFile(LEVEL_LIST_PATH, data, size);
    SceneManager& scene = SceneManager::Instance();
    scene.levels.clear();
    if (!scene.objectFactory.LoadLevelList(LEVEL_LIST_PATH)) {
        if (!scene.levels.empty()) __builtin_trap();  // a refused list adds nothing
        return;
    }
    const std::vector<std::string> loaded = scene.levels;
    if (!scene.objectFactory.SaveLevelList()) __builtin_trap();
    scene.levels.clear();
    if (!scene.objectFactory.LoadLevelList(LEVEL_LIST_PATH) || scene.levels != loaded) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fuzzing::ScratchFolder scratch;
    Fuzzing::SilenceDiagnostics();
    scratch.Run([&] { LoadSaveLoad(data, size); });
    return 0;
}
