#include "JsonMembers.h"

#include <iostream>

#include "JsonFile.h"

namespace Vantor {

// Looks keys up in one pass over the object; the first of two equal keys wins, as FindMember does.
Members IndexMembers(const rapidjson::Value& object) {
    Members members;
    members.reserve(object.MemberCount());
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member)
        members.emplace(std::string_view(member->name.GetString(), member->name.GetStringLength()), &member->value);
    return members;
}

namespace {

rapidjson::Value ValueOf(const MemberUpdate& update, rapidjson::Document::AllocatorType& allocator) {
    if (const float* number = std::get_if<float>(&update.value)) return rapidjson::Value(static_cast<double>(*number));
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&update.value)) return rapidjson::Value(*integer);
    const std::string& text = std::get<std::string>(update.value);
    return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

// Whether `current` already reads back as the update's value, so rewriting it would only
// change its spelling: a number read as a float, an integer, and the two spellings of "no
// parent" (-1 in new files, 65535 as saves write it).
bool AlreadyHolds(const rapidjson::Value& current, const MemberUpdate& update) {
    constexpr std::int32_t NO_PARENT_NEW = -1;
    constexpr std::int32_t NO_PARENT_SAVED = 65535;
    if (const float* number = std::get_if<float>(&update.value))
        return current.IsNumber() && static_cast<float>(current.GetDouble()) == *number;
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&update.value)) {
        if (!current.IsInt()) return false;
        const bool parentKey = update.key.starts_with("EntityParent");
        const bool bothNone = parentKey && current.GetInt() == NO_PARENT_NEW && *integer == NO_PARENT_SAVED;
        return current.GetInt() == *integer || bothNone;
    }
    return false;
}

// Sets (or, when missing, appends) each key of a parsed object in turn.
void ApplyToDocument(rapidjson::Document& document, const std::vector<MemberUpdate>& updates, Spelling spelling) {
    auto& allocator = document.GetAllocator();
    for (const MemberUpdate& update : updates) {
        const rapidjson::Value key(update.key.data(), static_cast<rapidjson::SizeType>(update.key.size()));
        auto member = document.FindMember(key);
        const bool keep = spelling == Spelling::KeepEquivalent && member != document.MemberEnd() &&
                          AlreadyHolds(member->value, update);
        if (keep) continue;
        if (member != document.MemberEnd())
            member->value = ValueOf(update, allocator);
        else
            document.AddMember(rapidjson::Value(key, allocator), ValueOf(update, allocator), allocator);
    }
}

}  // namespace

bool UpdatedText(rapidjson::Document& document, const std::vector<MemberUpdate>& updates, const std::string& path,
                 std::string& text, Spelling spelling) {
    ApplyToDocument(document, updates, spelling);
    if (!PrettyJson(document, text)) {
        std::cerr << "Could not write \"" << path << "\": a value is not a finite number; the file is unchanged\n";
        return false;
    }
    return true;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += name + ";";
    return joined;
}

}  // namespace Vantor
