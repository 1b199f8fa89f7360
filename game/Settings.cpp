/*
 * Turns the player's volumes, window switches and key bindings into JSON text and back, and
 * applies them to the running game. Loading goes from the file's text through ParseSettings, where
 * Reader checks the header and then each value; a file gives either complete settings or none, and
 * a refused one is renamed out of the way. SettingsKeeper holds the settings in force: Start loads
 * and applies them, and Change applies new ones and writes the file when something differs. Values
 * absent from a file keep their defaults.
 */
#include "Settings.h"

#include <iostream>
#include <system_error>

#include <rapidjson/document.h>

#include "engine/audio/SoundManager.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileHead.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/UserFolders.h"
#include "engine/serialization/JsonFile.h"

namespace Vantor {

namespace fs = std::filesystem;
using rapidjson::Value;

namespace {

constexpr const char* SETTINGS_FILE = "settings.json";
constexpr const char* SET_ASIDE_SUFFIX = ".bad";
// Bounds how much of an unknown action name is quoted in a message, since the name comes from the
// file and may be very long.
constexpr std::size_t MAX_NAME_SHOWN = 32;

// A refusal on the way through the document; the first one wins.
class Reader {
public:
    SettingsProblem problem = SettingsProblem::None;
    std::string message;

    // Returns false in every case, so a check can record its reason and leave in one return
    // statement.
    bool Fail(SettingsProblem kind, std::string why) {
        if (problem == SettingsProblem::None) {
            problem = kind;
            message = std::move(why);
        }
        return false;
    }
    bool Invalid(const std::string& why) { return Fail(SettingsProblem::Invalid, why); }

    // The format is tested before the version, so another program's JSON is reported as Foreign
    // even if its version is odd too. Version 0 or 1.5 is Invalid; one above SETTINGS_VERSION is
    // FutureVersion.
    bool Header(const Value& document) {
        const auto format = document.FindMember("format");
        if (format == document.MemberEnd() || !format->value.IsString() ||
            format->value.GetString() != std::string(SETTINGS_FORMAT))
            return Fail(SettingsProblem::Foreign, "it is not a settings file of this game (no \"format\": \"vantor settings\")");
        const auto version = document.FindMember("version");
        if (version == document.MemberEnd() || !version->value.IsInt64() || version->value.GetInt64() < 1)
            return Invalid("\"version\" is not a whole number from 1");
        if (version->value.GetInt64() > SETTINGS_VERSION)
            return Fail(SettingsProblem::FutureVersion, "it was written by a newer version of the game (version " +
                                                            std::to_string(version->value.GetInt64()) + ", this one reads " +
                                                            std::to_string(SETTINGS_VERSION) + ")");
        return true;
    }

    // A missing member succeeds and leaves `out` as it was. The number must be written as an
    // integer: 50 is taken, while 50.0, -1 and "50" are refused. The range is checked on the
    // 64-bit value, before the cast to int could cut it.
    bool Percent(const Value& document, const char* name, int& out) {
        const auto found = document.FindMember(name);
        if (found == document.MemberEnd()) return true;
        if (!found->value.IsInt64() || found->value.GetInt64() < 0 || found->value.GetInt64() > MAX_VOLUME_PERCENT)
            return Invalid(std::string("\"") + name + "\" is not a whole percent from 0 to 100");
        out = static_cast<int>(found->value.GetInt64());
        return true;
    }

    bool Switch(const Value& document, const char* name, bool& out) {
        const auto found = document.FindMember(name);
        if (found == document.MemberEnd()) return true;
        if (!found->value.IsBool()) return Invalid(std::string("\"") + name + "\" is not true or false");
        out = found->value.GetBool();
        return true;
    }

    // An action the file leaves out keeps the binding already in `bindings`. A value that is not a
    // string ends in the same refusal as an unknown key name.
    bool Key(const Value& keys, const KeyActionRow& row, KeyBindings& bindings) {
        const auto found = keys.FindMember(row.name);
        if (found == keys.MemberEnd()) return true;
        const std::optional<int> key =
            found->value.IsString() ? KeyFromName({found->value.GetString(), found->value.GetStringLength()}) : std::nullopt;
        if (!key) return Invalid(std::string("the key of \"") + row.name + "\" is not a key that can be bound");
        // The action's enum value is the index of its key, so the two orders must stay in step.
        bindings.keys[static_cast<std::size_t>(row.action)] = *key;
        return true;
    }

    bool Keys(const Value& document, KeyBindings& bindings) {
        const auto found = document.FindMember("keys");
        if (found == document.MemberEnd()) return true;
        if (!found->value.IsObject()) return Invalid("\"keys\" is not an object of action names and keys");
        for (const auto& member : found->value.GetObject()) {
            // Built with its length because a JSON string may contain a zero character; the whole
            // name is compared, not just the part before it.
            const std::string name(member.name.GetString(), member.name.GetStringLength());
            bool known = false;
            for (const KeyActionRow& row : KEY_ACTIONS) known = known || name == row.name;
            if (!known) return Invalid("\"keys\" names \"" + name.substr(0, MAX_NAME_SHOWN) + "\", which is not an action");
        }
        for (const KeyActionRow& row : KEY_ACTIONS)
            if (!Key(found->value, row, bindings)) return false;
        // Checked only after every row is in place, because swapping two keys passes through a
        // state where both actions share one. The defaults of absent actions count too: giving one
        // action the default key of an action left out is refused.
        if (!bindings.Valid()) return Invalid("\"keys\" gives one key to two actions");
        return true;
    }

    // The member names here must match those SettingsText writes. The chain stops at the first
    // refusal, which may leave `settings` partly filled.
    bool Body(const Value& document, Settings& settings) {
        return Percent(document, "musicVolume", settings.musicVolume) &&
               Percent(document, "effectsVolume", settings.effectsVolume) &&
               Switch(document, "fullScreen", settings.fullScreen) && Switch(document, "vsync", settings.vsync) &&
               Keys(document, settings.keys);
    }
};

}  // namespace

SettingsParse ParseSettings(const std::string& text) {
    if (text.size() > MAX_SETTINGS_BYTES) return {std::nullopt, SettingsProblem::Invalid, "it is larger than 64 KiB"};
    rapidjson::Document document;
    std::string error;
    if (!ParseJsonText(text, document, error)) return {std::nullopt, SettingsProblem::NotJson, "it is damaged: " + error};
    if (!document.IsObject())
        return {std::nullopt, SettingsProblem::Foreign, "it is not a settings file of this game (not a JSON object)"};
    Reader reader;
    Settings settings;
    // On a refusal the partly filled settings are dropped and only the reason goes back.
    if (!reader.Header(document) || !reader.Body(document, settings)) return {std::nullopt, reader.problem, reader.message};
    return {settings, SettingsProblem::None, ""};
}

std::string SettingsText(const Settings& settings) {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    document.AddMember("format", Value(SETTINGS_FORMAT, allocator), allocator);
    document.AddMember("version", SETTINGS_VERSION, allocator);
    document.AddMember("musicVolume", settings.musicVolume, allocator);
    document.AddMember("effectsVolume", settings.effectsVolume, allocator);
    document.AddMember("fullScreen", settings.fullScreen, allocator);
    document.AddMember("vsync", settings.vsync, allocator);
    Value keys(rapidjson::kObjectType);
    for (const KeyActionRow& row : KEY_ACTIONS) {
        const char* name = KeyName(settings.keys.KeyOf(row.action));
        // The action name is referenced, not copied, so the row must outlive the document; the key
        // name is copied into the document's allocator.
        keys.AddMember(Value(rapidjson::StringRef(row.name)), Value(name ? name : "", allocator), allocator);
    }
    document.AddMember("keys", keys, allocator);
    std::string text;
    PrettyJson(document, text);  // nothing here can fail to write: no floating-point number
    return text + "\n";
}

// Empty when there is no config folder, which Start takes as running without a file.
fs::path SettingsFilePath() {
    const fs::path folder = UserFolderPath(UserFolder::Config);
    return folder.empty() ? fs::path() : folder / SETTINGS_FILE;
}

SettingsLoadResult LoadSettings(const fs::path& path) {
    std::error_code error;
    // The error code form does not throw. A file that is absent gives no error and counts as
    // Missing; a failed check falls through to Unreadable below.
    if (!fs::exists(path, error) && !error) return {SettingsLoad::Missing, {}};
    std::string text;
    // Asks for one byte past the limit, so that ParseSettings can tell a file that is too large
    // from one that just fits.
    if (error || !ReadFileHead(path, MAX_SETTINGS_BYTES + 1, text)) {
        std::cerr << "Settings: " << path.string() << " cannot be read; the default settings are used and the file is left as it is\n";
        return {SettingsLoad::Unreadable, {}};
    }
    SettingsParse parse = ParseSettings(text);
    if (parse.settings) return {SettingsLoad::Loaded, *parse.settings};
    const fs::path aside = path.string() + SET_ASIDE_SUFFIX;
    // Renamed before the message is printed, because the message says whether the move worked. An
    // older set-aside file of that name is replaced.
    fs::rename(path, aside, error);
    std::cerr << "Settings: " << path.string() << " is not used: " << parse.message << "; the default settings are used"
              << (error ? " (it could not be moved aside: " + error.message() + ")" : "; it is kept as " + aside.string())
              << '\n';
    return {SettingsLoad::SetAside, {}};
}

// A failure to make the folder is not reported by itself; the result is that of the write.
bool SaveSettings(const fs::path& path, const Settings& settings) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    return WriteFileAtomically(path.string(), SettingsText(settings));
}

SettingsKeeper& SettingsKeeper::Instance() {
    static SettingsKeeper keeper;
    return keeper;
}

void SettingsKeeper::Start(fs::path file) {
    // Must be read before `file` is moved from on the next line.
    active = !file.empty();
    path = std::move(file);
    current = active ? LoadSettings(path).settings : Settings{};
    // Applied without a file as well, so the defaults reach the sound, input and window.
    Apply();
}

// Resets the keeper only: Apply is not called, so the systems keep the values last given to them.
void SettingsKeeper::Stop() {
    active = false;
    path.clear();
    current = Settings{};
}

void SettingsKeeper::Change(const Settings& settings) {
    // Compared before `current` is overwritten. Equal settings are applied again but cause no
    // write.
    const bool changed = !(settings == current);
    current = settings;
    Apply();
    if (changed && active) SaveSettings(path, current);
}

// Pushes all of `current` each time, whichever value changed. The input system and the window
// callback are skipped when absent, so one that appears later gets its values at the next call.
void SettingsKeeper::Apply() const {
    SoundManager& sounds = SoundManager::Instance();
    // The cast comes before the division to keep the fraction: 50 of 100 percent gives 0.5, where
    // whole numbers would give 0.
    sounds.SetMixVolume(SoundMix::Music, static_cast<float>(current.musicVolume) / MAX_VOLUME_PERCENT);
    sounds.SetMixVolume(SoundMix::Effects, static_cast<float>(current.effectsVolume) / MAX_VOLUME_PERCENT);
    if (auto input = World().GetSystem<InputManager>()) input->bindings = current.keys;
    if (applyWindow) applyWindow(current.fullScreen, current.vsync);
}

}  // namespace Vantor
