/*
 * Decides what the editor may do with values, files, typed text and hierarchy drops, and draws
 * nothing itself. Most functions work on their arguments alone; CheckReparent also asks the world
 * which entities live and its parent-child system about cycles. A refusal comes back as false, a
 * text or a verdict, so the caller chooses how to report it.
 */
#include "InspectorRules.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/BackgroundComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/ForegroundComponent.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/ParentChildSystem.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/physics/Shapes.h"
#include "game/CameraComponent.h"
#include "game/CursorComponent.h"
#include "game/LogicComponent.h"
#include "game/SceneManager.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"

namespace Vantor {

// A range such as UNBOUNDED (0 to 0) lets every value through. Testing Bounded first also keeps
// std::clamp from being called with a minimum above its maximum, which is undefined.
float FieldRange::Clamp(float value) const { return Bounded() ? std::clamp(value, min, max) : value; }

FileRecord MakeFileRecord(const std::string& folderPath, const std::string& name) {
    FileRecord record;
    record.name = name;
    record.path = folderPath + "/" + name;
    // The last dot counts: "hero.idle.png" gives "png". A name that ends in a dot gets an empty
    // extension, the same as a name without one.
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) record.extension = name.substr(dot + 1);
    return record;
}

bool IsTextureFile(const FileRecord& file) { return file.extension == "png" || file.extension == "bmp"; }

bool IsSoundFile(const FileRecord& file) { return file.extension == "ogg" || file.extension == "wav"; }

bool DropSoundFile(AudioEmitterComponent& emitter, const FileRecord& file) {
    if (!IsSoundFile(file)) return false;
    emitter.soundPath = file.path;
    return true;
}

std::string FileNameProblem(const std::string& name) {
    // True for an empty name as well as for one of spaces and tabs only.
    if (name.find_first_not_of(" \t") == std::string::npos) return "no name was given";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return "a name may not contain \"/\" or \"\\\"";
    // Refused anywhere in the name, so "a..b" fails too, while a single dot passes.
    if (name.find("..") != std::string::npos) return "a name may not contain \"..\"";
    if (name.find(';') != std::string::npos) return "a name may not contain \";\"";
    return {};
}

std::int32_t ParseTypedInt(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && (*first == ' ' || *first == '\t')) ++first;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // here; it reads a minus sign itself.
    if (first != last && *first == '+') ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Text after the number is ignored: " +42abc" gives 42. An error means no digits or a number
    // out of range, so "3000000000" gives 0.
    return error == std::errc() ? value : 0;
}

bool BeginsWith(const std::string& text, const std::string& prefix) { return text.starts_with(prefix); }

float ShareOfFrame(double microseconds, float frameSeconds) {
    constexpr double MICROSECONDS_PER_SECOND = 1000000.0;
    constexpr double PERCENT = 100.0;
    const double seconds = microseconds / MICROSECONDS_PER_SECOND;
    // 2000 microseconds in a frame of 0.016 s are 0.002 / 0.016 * 100 = 12.5 percent. The test
    // also keeps a frame time of 0 out of the division.
    return static_cast<float>(frameSeconds > 0.f ? seconds / frameSeconds * PERCENT : seconds);
}

ReparentVerdict CheckReparent(Entity target, Entity dragged) {
    EcsWorld& world = World();
    // Tested first, so a dead entity dropped on itself is NotAlive, and the parent-child system is
    // asked about living entities only.
    if (!world.IsAlive(target) || !world.IsAlive(dragged)) return ReparentVerdict::NotAlive;
    if (target == dragged) return ReparentVerdict::SameEntity;
    auto parentChild = world.GetSystem<ParentChildSystem>();
    // In a world without this system no cycle test is made and the drop is accepted.
    if (parentChild && !parentChild->CanSetParent(target, dragged)) return ReparentVerdict::WouldCycle;
    return ReparentVerdict::Accepted;
}

void SettleMass(RigidbodyComponent& body) {
    // Clamping comes before the division: a mass of 0 becomes 0.01 and its inverse 100, never
    // infinity. A static body keeps its mass, so clearing the flag can derive the inverse again.
    body.mass = Ranges::MASS.Clamp(body.mass);
    body.invMass = body.isStatic ? 0.f : 1.f / body.mass;
}

}  // namespace Vantor
