// Prefab files: the input holds the prefab list and up to eight prefab files ("P1" ...),
// separated by NUL bytes. Every prefab that loads is instantiated.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"

using namespace Vantor;

// Runs once before the first input; the registered world is then reused, and ResetScene clears the
// scene between inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    Fuzzing::RegisterWorld();
    return 0;
}

namespace {
constexpr std::size_t MAX_FILES = 8;

void LoadAndInstantiate(const std::uint8_t* data, std::size_t size) {
    Fuzzing::ResetScene();
    std::vector<std::pair<const std::uint8_t*, std::size_t>> parts;
    std::size_t start = 0;
    // The end of the input closes the last part, so parts[0] exists even for empty input, and
    // testing i == size first avoids reading past the data. At most nine parts are kept, the list
    // and eight prefabs; the rest is ignored.
    for (std::size_t i = 0; i <= size && parts.size() <= MAX_FILES; ++i)
        if (i == size || data[i] == 0) {
            parts.emplace_back(data + start, i - start);
            start = i + 1;
        }
    Fuzzing::WriteFile(ARCHETYPE_LIST_PATH, parts[0].first, parts[0].second);
    // Prefab files this input lacks are removed, or those of an earlier input would be loaded and
    // the result would depend on run order.
    for (std::size_t file = 1; file <= MAX_FILES; ++file) {
        const std::string path = ARCHETYPES_FOLDER + "P" + std::to_string(file) + ".json";
        if (file < parts.size())
            Fuzzing::WriteFile(path, parts[file].first, parts[file].second);
        else
            std::filesystem::remove(path);
    }

    ObjectFactory& factory = SceneManager::Instance().objectFactory;
    factory.LoadArchetypes();
    // Iterates over a copy, so the loop does not depend on the factory leaving its map alone.
    const auto archetypes = factory.archetypes;
    for (const auto& entry : archetypes) {
        const std::size_t before = World().GetActiveEntities().size();
        const Entity made = factory.InstantiateArchetype(entry.first, true, true);
        const std::size_t after = World().GetActiveEntities().size();
        if ((made == NO_ENTITY) != (after == before)) __builtin_trap();  // all or nothing
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder serves all inputs and is deleted when the process exits normally.
    static Fuzzing::ScratchFolder scratch;
    Fuzzing::SilenceDiagnostics();
    scratch.Run([&] { LoadAndInstantiate(data, size); });
    return 0;
}
