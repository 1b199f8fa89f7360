/*
 * Loads the window and application settings from a JSON object, in which every key must be
 * present. ReadConfig parses the file, lets a KeyReader fetch the keys one by one into a local
 * AppConfig, checks the window size and only then hands the result over. Each failure on the way
 * leaves through Reject, so the caller ends up with either the file's complete settings or the
 * complete defaults, never a mixture.
 */
#include "ConfigFile.h"

#include <iostream>

#include <rapidjson/document.h>

#include "engine/serialization/JsonFile.h"

namespace Vantor {

namespace {

// A normal window when the file cannot be used.
AppConfig DefaultConfig() {
    AppConfig config;
    config.title = "Vantor";
    config.x = 0;
    config.y = 0;
    config.width = 1280;
    config.height = 720;
    config.flags = 0;
    config.byte = 0;
    config.sound = true;
    config.fps = 60;
    return config;
}

// Returns false in every case, so that ReadConfig can report, fall back and leave in a single
// return statement.
bool Reject(const std::string& path, const std::string& reason, AppConfig& config) {
    std::cerr << path << ": " << reason << "; using the default configuration (1280 x 720, title \"Vantor\")\n";
    config = DefaultConfig();
    return false;
}

// Fetches typed members of one JSON object. It keeps a reference, so the document must outlive it,
// and the root must already be known to be an object, since FindMember requires one.
class KeyReader {
public:
    explicit KeyReader(const rapidjson::Document& document) : document(document) {}

    // Each returns false and names the key in `problem` when it is missing or mistyped.
    bool Int(const char* key, std::int32_t& value) {
        const auto member = document.FindMember(key);
        if (member == document.MemberEnd()) return Missing(key);
        // A number written with a fraction, such as 60.0, is stored as a double and refused here.
        if (!member->value.IsInt()) return Mistyped(key, "an integer");
        value = member->value.GetInt();
        return true;
    }

    bool String(const char* key, std::string& value) {
        const auto member = document.FindMember(key);
        if (member == document.MemberEnd()) return Missing(key);
        if (!member->value.IsString()) return Mistyped(key, "a string");
        // Passing the length keeps a title whole even if it holds an escaped zero character.
        value.assign(member->value.GetString(), member->value.GetStringLength());
        return true;
    }

    // Any value is accepted; only the literal true means true.
    bool Flag(const char* key, bool& value) {
        const auto member = document.FindMember(key);
        if (member == document.MemberEnd()) return Missing(key);
        value = member->value.IsTrue();
        return true;
    }

    std::string problem;

private:
    bool Missing(const char* key) {
        problem = std::string("the key \"") + key + "\" is missing";
        return false;
    }
    bool Mistyped(const char* key, const char* type) {
        problem = std::string("the key \"") + key + "\" is not " + type;
        return false;
    }

    const rapidjson::Document& document;
};

}  // namespace

bool ReadConfig(const std::string& path, AppConfig& config) {
    rapidjson::Document document;
    std::string error;
    if (ReadJsonFile(path, document, error) != JsonRead::Ok) return Reject(path, "the file " + error, config);
    if (!document.IsObject()) return Reject(path, "the file does not hold a JSON object", config);

    AppConfig read;
    KeyReader keys(document);
    std::int32_t byte = 0;
    // The chain stops at the first key that fails, so the message names the earliest bad key in
    // this order, not in the file's order.
    const bool complete = keys.Int("x", read.x) && keys.Int("y", read.y) && keys.Int("height", read.height) &&
                          keys.Int("width", read.width) && keys.Int("byte", byte) && keys.Int("flags", read.flags) &&
                          keys.String("title", read.title) && keys.Flag("sound", read.sound) &&
                          keys.Int("FPS", read.fps);
    if (!complete) return Reject(path, keys.problem, config);
    // The aspect ratio divides by the width; a window needs both sides.
    if (read.width <= 0) return Reject(path, "the key \"width\" must be greater than 0", config);
    if (read.height <= 0) return Reject(path, "the key \"height\" must be greater than 0", config);
    // Keeps the low eight bits: 300 becomes 44.
    read.byte = static_cast<std::uint8_t>(byte);
    config = read;
    return true;
}

}  // namespace Vantor
