/*
 * Loads the level roles from a JSON file, all or nothing. Read parses the file and lets
 * ReadAllKeys fill a copy of the caller's roles, which replaces the original only when every key
 * has been read. ReadAllKeys works from rows that pair a key with its reader function and the
 * member it fills, and stops at the first key that fails. Game keeps one result for the whole run,
 * and the lookups search its lists.
 */
#include "LevelRoles.h"

#include <iostream>

#include <rapidjson/document.h>

#include "engine/serialization/JsonFile.h"

namespace Vantor {

namespace {

// Each reader leaves `out` alone and returns false when the value has another form.
bool ReadText(const rapidjson::Value& value, std::string& out) {
    if (!value.IsString()) return false;
    out = value.GetString();
    return true;
}

bool ReadPoint(const rapidjson::Value& value, glm::vec2& out) {
    // The size is tested before the elements are indexed, as rapidjson asserts on an index out of
    // range. Integers pass too: [3, 4.5] gives (3, 4.5), while [1, 2, 3] is refused.
    if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber()) return false;
    out = {value[0].GetFloat(), value[1].GetFloat()};
    return true;
}

bool ReadTexts(const rapidjson::Value& value, std::vector<std::string>& out) {
    if (!value.IsArray()) return false;
    // Collected in a local list, so a bad item halfway, as in ["A", 5], leaves `out` untouched. An
    // empty array is accepted and empties `out`.
    std::vector<std::string> texts;
    for (const auto& item : value.GetArray()) {
        if (!item.IsString()) return false;
        texts.emplace_back(item.GetString());
    }
    out = std::move(texts);
    return true;
}

bool ReadSpots(const rapidjson::Value& value, std::vector<LevelSpot>& out) {
    if (!value.IsArray()) return false;
    std::vector<LevelSpot> spots;
    for (const auto& item : value.GetArray()) {
        LevelSpot spot;
        // The HasMember tests must precede item["..."], because rapidjson asserts when a looked-up
        // member is absent. One bad item refuses the whole list.
        if (!item.IsObject() || !item.HasMember("Level") || !item.HasMember("Position") ||
            !ReadText(item["Level"], spot.level) || !ReadPoint(item["Position"], spot.position))
            return false;
        spots.push_back(std::move(spot));
    }
    out = std::move(spots);
    return true;
}

bool ReadHubEntries(const rapidjson::Value& value, std::vector<HubEntry>& out) {
    if (!value.IsArray()) return false;
    std::vector<HubEntry> entries;
    for (const auto& item : value.GetArray()) {
        HubEntry entry;
        // All three members are required; an entry without a "Camera" fails the list instead of
        // getting a default position.
        if (!item.IsObject() || !item.HasMember("From") || !item.HasMember("Character") || !item.HasMember("Camera") ||
            !ReadText(item["From"], entry.fromLevel) || !ReadPoint(item["Character"], entry.character) ||
            !ReadPoint(item["Camera"], entry.camera))
            return false;
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return true;
}

bool ReadHubSlots(const rapidjson::Value& value, std::vector<HubSlot>& out) {
    if (!value.IsArray()) return false;
    std::vector<HubSlot> slots;
    for (const auto& item : value.GetArray()) {
        HubSlot slot;
        // "Level" is a whole number here, not a name as in ReadSpots. IsInt refuses 2.0 and "2",
        // and guards the GetInt below.
        if (!item.IsObject() || !item.HasMember("Level") || !item.HasMember("Tag") || !item["Level"].IsInt() ||
            !ReadText(item["Tag"], slot.tag))
            return false;
        slot.level = item["Level"].GetInt();
        slots.push_back(std::move(slot));
    }
    out = std::move(slots);
    return true;
}

// The reader of each key of the file, with the form it expects for the message.
template <typename Value>
struct Key {
    const char* name;
    const char* form;
    // Sharing `Value` with `field` makes the compiler refuse a row whose reader and member differ
    // in type.
    bool (*read)(const rapidjson::Value&, Value&);
    // A pointer to member, so a row names a field without being tied to one LevelRoles object.
    Value LevelRoles::*field;
};

// Every key is required. On failure `roles` may be partly filled, which is why Read passes a copy.
bool ReadAllKeys(const rapidjson::Document& document, LevelRoles& roles, std::string& missing) {
    const Key<std::string> texts[] = {
        {"Title", "a level name", ReadText, &LevelRoles::title},
        {"MainMenu", "a level name", ReadText, &LevelRoles::mainMenu},
        {"FirstLevel", "a level name", ReadText, &LevelRoles::firstLevel},
        {"Hub", "a level name", ReadText, &LevelRoles::hub},
        {"TrueEndingScreen", "a level name", ReadText, &LevelRoles::trueEndingScreen},
        {"KaviEndingScreen", "a level name", ReadText, &LevelRoles::kaviEndingScreen},
        {"SomiEndingScreen", "a level name", ReadText, &LevelRoles::somiEndingScreen},
    };
    const Key<std::vector<LevelSpot>> spots[] = {
        {"DebugSpotsI", "a list of {\"Level\", \"Position\": [x, y]}", ReadSpots, &LevelRoles::debugSpotsI},
        {"DebugSpotsO", "a list of {\"Level\", \"Position\": [x, y]}", ReadSpots, &LevelRoles::debugSpotsO},
    };
    auto read = [&](const auto& key) {
        // An absent key and a malformed one give the same message, such as "Hub" must be a level
        // name. `roles.*key.field` applies the row's member pointer to `roles`.
        if (!document.HasMember(key.name) || !key.read(document[key.name], roles.*key.field)) {
            missing = std::string("\"") + key.name + "\" must be " + key.form;
            return false;
        }
        return true;
    };
    for (const auto& key : texts)
        if (!read(key)) return false;
    for (const auto& key : spots)
        if (!read(key)) return false;
    // These types have one key each, so the rows are built in place; && stops at the first failure
    // and keeps its message.
    return read(Key<std::vector<std::string>>{"MenuLevels", "a list of level names", ReadTexts, &LevelRoles::menuLevels}) &&
           read(Key<std::vector<HubEntry>>{"HubEntries", "a list of {\"From\", \"Character\": [x, y], \"Camera\": [x, y]}",
                                           ReadHubEntries, &LevelRoles::hubEntries}) &&
           read(Key<std::vector<HubSlot>>{"HubSlots", "a list of {\"Level\": number, \"Tag\"}", ReadHubSlots,
                                          &LevelRoles::hubSlots});
}

}  // namespace

bool LevelRoles::IsMenuLevel(const std::string& level) const {
    for (const std::string& menu : menuLevels)
        if (menu == level) return true;
    return false;
}

// If several entries share a level, the first in file order wins. The pointer refers into
// `hubEntries` and lasts only while that list is unchanged.
const HubEntry* LevelRoles::HubEntryFrom(const std::string& level) const {
    for (const HubEntry& entry : hubEntries)
        if (entry.fromLevel == level) return &entry;
    return nullptr;
}

bool LevelRoles::Read(const std::string& path, LevelRoles& roles, std::string& error) {
    rapidjson::Document document;
    std::string reason;
    if (ReadJsonFile(path, document, reason) != JsonRead::Ok) {
        error = path + ": " + reason;
        return false;
    }
    // HasMember in ReadAllKeys needs an object; valid JSON such as [] is stopped here.
    if (!document.IsObject()) {
        error = path + ": the file must hold one JSON object";
        return false;
    }
    // If "Title" reads well but "Hub" does not, the new title exists only in this copy and is
    // dropped with it.
    LevelRoles read = roles;
    if (!ReadAllKeys(document, read, reason)) {
        error = path + ": " + reason;
        return false;
    }
    roles = std::move(read);
    return true;
}

const LevelRoles& LevelRoles::Game() {
    // Initialised once, so a failed read is not retried. Read leaves its target alone on failure,
    // so `read` stays at its defaults: IsMenuLevel is then false and HubEntryFrom null for any
    // level.
    static const LevelRoles roles = [] {
        LevelRoles read;
        std::string error;
        if (!Read(LEVEL_ROLES_PATH, read, error))
            std::cerr << "Levels: " << error
                      << "; no level has a role, so the menus, the hub and the endings do not work\n";
        return read;
    }();
    return roles;
}

}  // namespace Vantor
