// Level files: any text goes through the loader; a level that loads must give records that
// read back.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/serialization/EntityText.h"
#include "engine/serialization/JsonFile.h"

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
    for (Entity entity : world.GetActiveEntities()) {
        HierarchyInfo info = world.GetHierarchyInfo(entity);
        info.entity = entity;
        std::string text, problem;
        if (!EntityToReadableText(info, text, problem)) continue;  // a save refuses it
        EntityRecordParts parts;
        StagedComponents staged;
        const Signature stored = StoredSignature(entity);
        if (!SplitEntityRecord(text, parts) || parts.name != info.name || parts.tag != info.tag ||
            !ReadComponents(stored, parts.components, staged, error))
            __builtin_trap();
    }
    std::vector<MemberUpdate> updates;
    factory.LevelMemberUpdates(updates);
    return 0;
}
