/*
 * Gathers the live state of the game into one JSON object in memory and then writes it to a path.
 * WriteWorldDump owns the buffer and the writer and lays out the outer object; for each section it
 * writes a key and then calls a helper, which must add one complete value to that same writer, or
 * the nesting breaks. The helpers read the shared singletons and the world at the moment of the
 * call and build on String, Number and Vec2 for their values. The file is written only after the
 * outer object has been closed and found complete.
 */
#include "WorldDump.h"

#include <cmath>
#include <iostream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/audio/SoundManager.h"
#include "engine/core/AppState.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/serialization/EntityText.h"
#include "engine/serialization/JsonFile.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void String(Writer& writer, const std::string& text) {
    // The length is passed along, so a text with a NUL character inside is written whole instead
    // of being cut at it.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// Non-finite floats have no JSON form; they are written as null.
void Number(Writer& writer, float value) {
    // With its default flags the writer's Double refuses NaN and infinity and puts out no number,
    // which would leave a key with nothing after it. Finite values are widened to double, so 0.1f
    // comes out as 0.100000001 and further digits, not as 0.1.
    if (std::isfinite(value))
        writer.Double(static_cast<double>(value));
    else
        writer.Null();
}

// A vector becomes an array read by position, x and then y. Each half is checked on its own, so a
// NaN x beside a y of 2 gives [null, 2.0].
void Vec2(Writer& writer, glm::vec2 value) {
    writer.StartArray();
    Number(writer, value.x);
    Number(writer, value.y);
    writer.EndArray();
}

void Camera(Writer& writer) {
    const CameraState& camera = CameraState::Instance();
    writer.StartObject();
    writer.Key("position");
    Vec2(writer, camera.position);
    writer.Key("depth");
    writer.Int(camera.depth);
    writer.Key("zoom");
    Number(writer, camera.zoom);
    writer.Key("levelZoom");
    Number(writer, camera.levelZoom);
    writer.Key("minBounds");
    Vec2(writer, camera.minBounds);
    writer.Key("maxBounds");
    Vec2(writer, camera.maxBounds);
    writer.EndObject();
}

void Player(Writer& writer) {
    const PlayerStatus& player = PlayerStatus::Instance();
    writer.StartObject();
    // The comma operator runs its left side first, so the key is sure to go out before its value.
    // The controlled entity comes from ControlledCharacter, while the rest of this section is read
    // from PlayerStatus.
    writer.Key("controlledEntity"), writer.Uint(ControlledCharacter::Instance().entity);
    writer.Key("indicatorEntity"), writer.Uint(player.Indicator());
    writer.Key("facingLeft"), writer.Bool(player.facingLeft);
    writer.Key("movementEnabled"), writer.Bool(player.movementEnabled);
    writer.Key("teleportAnimPlaying"), writer.Bool(player.teleportAnimPlaying);
    writer.Key("freezeTimer"), Number(writer, player.freezeTimer);
    writer.Key("isJumping"), writer.Bool(player.isJumping);
    writer.Key("jumpCooldown"), Number(writer, player.jumpCooldown);
    writer.Key("teleportDelay"), Number(writer, player.teleportDelay);
    writer.Key("indicatorsVisible"), writer.Bool(player.indicatorsVisible);
    writer.Key("isDead"), writer.Bool(player.isDead);
    writer.Key("teleportCharges"), Number(writer, player.teleportCharges);
    writer.Key("teleportCounter"), writer.Uint64(player.teleportCounter);
    writer.Key("teleportOrigin"), Vec2(writer, player.teleportOrigin);
    writer.Key("abilitiesUnlocked"), writer.Bool(player.abilitiesUnlocked);
    writer.Key("isLight"), writer.Bool(player.isLight);
    writer.Key("hitchhikeCandidate"), writer.Uint(player.HitchhikeCandidate());
    writer.Key("hitchhikeTarget"), writer.Uint(player.HitchhikeTarget());
    writer.Key("hitchhikeIndicator"), writer.Uint(player.HitchhikeIndicator());
    writer.Key("checkpoints");
    writer.StartArray();
    // Checkpoints keep the order in which the player status holds them, and with none the array is
    // simply empty.
    for (const CheckpointRecord& checkpoint : player.checkpoints) {
        writer.StartObject();
        writer.Key("position"), Vec2(writer, checkpoint.position);
        writer.Key("levelName"), String(writer, checkpoint.levelName);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("startPosition"), Vec2(writer, player.startPosition);
    writer.Key("soulsByLevel");
    writer.StartObject();
    for (const auto& [level, souls] : player.soulsByLevel) {
        // JSON keys must be strings, so level 10 becomes "10". The writer treats a string in key
        // position as a key, which is why the plain String helper will do here.
        String(writer, std::to_string(level));
        writer.StartArray();
        for (const SoulRecord& soul : souls) {
            // Each soul is a bare pair, entity and then collected flag, so a collected soul with
            // entity 42 reads [42, true]. A reader of the dump depends on this order, as the pair
            // has no keys.
            writer.StartArray();
            writer.Uint(soul.entity);
            writer.Bool(soul.collected);
            writer.EndArray();
        }
        writer.EndArray();
    }
    writer.EndObject();
    writer.Key("previousLevel"), String(writer, player.previousLevel);
    writer.Key("currentLevelIndex"), writer.Int(player.currentLevelIndex);
    writer.Key("fadeInOnLoad"), writer.Bool(player.fadeInOnLoad);
    writer.Key("startFadeSent"), writer.Bool(player.startFadeSent);
    writer.Key("endingStarted"), writer.Bool(player.endingStarted);
    writer.Key("infiniteCharges"), writer.Bool(player.infiniteCharges);
    writer.Key("onceTriggerUsed"), writer.Bool(player.onceTriggerUsed);
    writer.Key("forceEnding"), writer.Bool(player.forceEnding);
    writer.Key("forceTrueEnding"), writer.Bool(player.forceTrueEnding);
    writer.EndObject();
}

void Entities(Writer& writer) {
    EcsWorld& world = World();
    writer.StartArray();
    for (Entity entity : world.GetActiveEntities()) {
        // This is a copy, so setting the id on the next line leaves the world's own record alone
        // while EntityToText below still receives an info that carries the id.
        HierarchyInfo info = world.GetHierarchyInfo(entity);
        info.entity = entity;
        writer.StartObject();
        writer.Key("id"), writer.Uint(entity);
        writer.Key("name"), String(writer, info.name);
        writer.Key("tag"), String(writer, info.tag);
        writer.Key("archetypeName"), String(writer, info.archetypeName);
        writer.Key("parent"), writer.Uint(info.parent);
        writer.Key("children");
        writer.StartArray();
        for (Entity child : info.children) writer.Uint(child);
        writer.EndArray();
        // The bits go out as one decimal number: with bits 0 and 3 set the value is 1 + 8 = 9. The
        // cast keeps the low 32 bits on platforms where unsigned long is wider.
        writer.Key("signature"), writer.Uint(static_cast<unsigned>(world.GetSignature(entity).to_ulong()));
        writer.Key("selected"), writer.Bool(info.selected);
        // The entity's text form is stored as a single escaped string, not as nested JSON, so a
        // reader has to take it out of the string before parsing it further.
        writer.Key("record"), String(writer, EntityToText(info));
        writer.EndObject();
    }
    writer.EndArray();
}

// What is in force, as the sound manager and the input manager apply it (not merely what the
// settings file says): the two volumes (0..1) and the key of each rebindable action.
void InForce(Writer& writer) {
    writer.StartObject();
    const SoundManager& sounds = SoundManager::Instance();
    writer.Key("musicVolume"), Number(writer, sounds.MixVolume(SoundMix::Music));
    writer.Key("effectsVolume"), Number(writer, sounds.MixVolume(SoundMix::Effects));
    writer.Key("vsync"), writer.Bool(appState.vsyncEnabled);
    writer.Key("keys");
    writer.StartObject();
    // The object is opened and closed outside this test, so without an input manager "keys" is
    // still there, only empty.
    if (const auto input = World().GetSystem<InputManager>())
        for (const KeyActionRow& row : KEY_ACTIONS) {
            // A key without a name gives a null pointer, which the writer's String must not be
            // handed; such an action is listed with an empty string instead of being left out.
            const char* name = KeyName(input->bindings.KeyOf(row.action));
            writer.Key(row.name), writer.String(name ? name : "");
        }
    writer.EndObject();
    writer.EndObject();
}

}  // namespace

bool WriteWorldDump(const std::string& path, int frame) {
    const SystemManager& systems = World().Systems();
    // The writer keeps a reference to this buffer, so the buffer has to be declared first and
    // outlive it.
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("frame"), writer.Int(frame);
    writer.Key("level"), String(writer, SceneManager::Instance().currentLevel);
    // "running" is the game's play state; the frame loop's own flag is "appRunning".
    writer.Key("running"), writer.Bool(systems.Mode().Running());
    writer.Key("paused"), writer.Bool(systems.Mode().Paused());
    writer.Key("stepCount"), writer.Int(systems.Mode().StepCount());
    writer.Key("appRunning"), writer.Bool(appState.running.load());
    writer.Key("editorEnabled"), writer.Bool(systems.editorEnabled);
    writer.Key("timeScale"), Number(writer, appState.timeScale);
    writer.Key("editorEnabled"), writer.Bool(systems.editorEnabled);
    writer.Key("objectCount"), writer.Int(SceneManager::Instance().objectCount);
    writer.Key("camera"), Camera(writer);
    writer.Key("player"), Player(writer);
    writer.Key("settings"), InForce(writer);
    writer.Key("entities"), Entities(writer);
    writer.EndObject();
    // The writer counts as complete only when one root value has been written and closed. A helper
    // that leaves an object or array open therefore ends here with a message, before the target
    // file is touched.
    if (!writer.IsComplete()) {
        std::cerr << "World dump \"" << path << "\" could not be built\n";
        return false;
    }
    // The size is taken from the buffer, and a final newline ends the file. The result of the
    // write is the result of the whole dump.
    return WriteFileAtomically(path, std::string(buffer.GetString(), buffer.GetSize()) + "\n");
}

}  // namespace Vantor
