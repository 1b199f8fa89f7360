// Level files: any text goes through the loader; a level that loads must save records that
// read back.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "engine/serialization/EntityText.h"
#include "engine/serialization/JsonFile.h"
#include "engine/serialization/SaveComponent.h"

using namespace Vantor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    Fuzzing::RegisterWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::SilenceDiagnostics();
    Fuzzing::ResetScene();
    rapidjson::Document document;
    std::string error;
    if (!ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), document, error)) return 0;

    ObjectFactory& factory = SceneManager::Instance().objectFactory;
    EcsWorld& world = World();
    if (!factory.LoadLevelDocument(document, "fuzz.json")) {
        if (!world.GetActiveEntities().empty()) __builtin_trap();  // a refused level creates nothing
        return 0;
    }
    // What a save of the level writes must read back: every entity record under its stored
    // signature. Entities a save leaves out (the tile map built from the "Tileset" text, the
    // menus) are not checked; a save that refuses the scene writes nothing.
    std::vector<MemberUpdate> updates;
    if (!factory.LevelMemberUpdates(updates)) return 0;
    std::map<std::string, Signature> signatures;
    for (const MemberUpdate& update : updates)
        if (update.key.rfind("Signature", 0) == 0)
            signatures[update.key.substr(9)] = Signature(static_cast<std::uint32_t>(std::get<std::int32_t>(update.value)));
    // The records follow the saved entities in order, each with its name and tag.
    std::vector<Entity> saved;
    for (Entity entity : world.GetActiveEntities())
        if (world.HasComponent<SaveComponent>(entity)) saved.push_back(entity);
    std::size_t records = 0;
    for (const MemberUpdate& update : updates) {
        if (update.key.rfind("Entity", 0) != 0 || update.key.rfind("EntityParent", 0) == 0 || update.key == "EntityCount")
            continue;
        const auto signature = signatures.find(update.key.substr(6));
        if (signature == signatures.end() || records >= saved.size()) __builtin_trap();
        const HierarchyInfo& info = world.GetHierarchyInfo(saved[records++]);
        EntityRecordParts parts;
        StagedComponents staged;
        if (!SplitEntityRecord(std::get<std::string>(update.value), parts) || parts.name != info.name ||
            parts.tag != info.tag || !ReadComponents(signature->second, parts.components, staged, error))
            __builtin_trap();
    }
    if (records != saved.size()) __builtin_trap();
    return 0;
}
