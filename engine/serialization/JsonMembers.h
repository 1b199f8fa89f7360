#pragma once
// The keys of a JSON object file: reading them typed, with a message that names the file and
// the key, and writing a save's updates into the object.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Types.h"

namespace Vantor {

// One key a save writes, with its value.
struct MemberUpdate {
    std::string key;
    std::variant<float, std::int32_t, std::string> value;

    static MemberUpdate Float(std::string key, float value) { return {std::move(key), value}; }
    static MemberUpdate Int(std::string key, std::int32_t value) { return {std::move(key), value}; }
    static MemberUpdate String(std::string key, std::string value) { return {std::move(key), std::move(value)}; }
};

using Members = std::unordered_map<std::string_view, const rapidjson::Value*>;

// Looks keys up in one pass over the object; the first of two equal keys wins, as FindMember does.
Members IndexMembers(const rapidjson::Value& object);

// Reads typed keys of a JSON object and reports the first problem, naming the file and key.
class KeyReader {
public:
    KeyReader(const Members& members, std::string file) : members(members), file(std::move(file)) {}

    bool Number(const std::string& key, float& value) {
        const rapidjson::Value* found = Find(key, "a number");
        if (!found) return false;
        if (!found->IsNumber()) return Fail(key, "is not a number");
        value = static_cast<float>(found->GetDouble());
        return true;
    }
    bool Int(const std::string& key, std::int32_t& value) {
        const rapidjson::Value* found = Find(key, "an integer");
        if (!found) return false;
        if (!found->IsInt()) return Fail(key, "is not a 32-bit integer");
        value = found->GetInt();
        return true;
    }
    // A signature: any integer that fits in 32 bits, signed or not.
    bool Bits(const std::string& key, Signature& value) {
        const rapidjson::Value* found = Find(key, "an integer");
        if (!found) return false;
        if (found->IsUint())
            value = Signature(found->GetUint());
        else if (found->IsInt())
            value = Signature(static_cast<std::uint32_t>(found->GetInt()));
        else
            return Fail(key, "is not a 32-bit integer");
        return true;
    }
    bool String(const std::string& key, std::string& value) {
        const rapidjson::Value* found = Find(key, "a string");
        if (!found) return false;
        if (!found->IsString()) return Fail(key, "is not a string");
        value.assign(found->GetString(), found->GetStringLength());
        return true;
    }
    bool Fail(const std::string& key, const std::string& problem) {
        message = "\"" + file + "\": key \"" + key + "\" " + problem;
        return false;
    }

    std::string message;

private:
    const rapidjson::Value* Find(const std::string& key, const char* expected) {
        auto found = members.find(key);
        if (found != members.end()) return found->second;
        Fail(key, std::string("is missing (expected ") + expected + ")");
        return nullptr;
    }

    const Members& members;
    std::string file;
};

// Whether an update of a file already on disk leaves values that already hold what the
// update says as they are written, so saving an unchanged scene gives the file back byte for
// byte; a file made afresh takes every value in the writer's own spelling.
enum class Spelling { KeepEquivalent, Rewrite };

// Applies the updates to `document` (a JSON object) and gives its pretty text; false, after a
// message naming `path`, when a value cannot be written.
bool UpdatedText(rapidjson::Document& document, const std::vector<MemberUpdate>& updates, const std::string& path,
                 std::string& text, Spelling spelling = Spelling::Rewrite);

// The names, each followed by ";", as the list files hold them.
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace Vantor
