#include "EntityText.h"

#include <array>
#include <exception>

#include "TextForm.h"
#include "editor/TileMapComponent.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/EcsWorld.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/BackgroundComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/ForegroundComponent.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/ParticleComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "engine/serialization/TransformComponent.h"
#include "game/CameraComponent.h"
#include "game/CursorComponent.h"
#include "game/LogicComponent.h"
#include "game/PlayerControllerComponent.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"
#include "game/UIComponent.h"

namespace Vantor {

namespace {

// What the record code needs of one component type.
struct ComponentCodec {
    const char* prefix;  // empty: the type writes no record
    std::string (*body)(Entity);
    std::unique_ptr<BaseComponent> (*make)();
    void (*add)(Entity, const BaseComponent&);
};

template <typename T>
ComponentCodec CodecFor(const char* prefix) {
    return ComponentCodec{
        prefix,
        [](Entity entity) { return World().GetComponent<T>(entity).Serialize(); },
        []() -> std::unique_ptr<BaseComponent> { return std::make_unique<T>(); },
        [](Entity entity, const BaseComponent& component) {
            World().AddComponent<T>(entity, static_cast<const T&>(component));
        },
    };
}

const std::array<ComponentCodec, COMPONENT_TYPE_COUNT>& Codecs() {
    static const std::array<ComponentCodec, COMPONENT_TYPE_COUNT> codecs = {
        CodecFor<SpriteComponent>("Sprite"),
        CodecFor<RigidbodyComponent>("Rigidbody"),
        CodecFor<TransformComponent>("Transform"),
        CodecFor<CircleCollider2DComponent>("BoundingCircle"),
        CodecFor<BoxCollider2DComponent>("BoxCollider"),
        CodecFor<PlayerControllerComponent>("PlayerController"),
        CodecFor<LogicComponent>("LogicComponent"),
        CodecFor<StatsComponent>("StatsComponent"),
        CodecFor<AnimationComponent>("Animation"),
        CodecFor<CameraComponent>("Camera"),
        CodecFor<AudioEmitterComponent>("Audio"),
        CodecFor<UIComponent>("UI"),
        CodecFor<CursorComponent>("Cursor"),
        CodecFor<ColliderComponent>("Collider"),
        CodecFor<TextComponent>("Text"),
        CodecFor<BackgroundComponent>("Background"),
        CodecFor<ParticleEmitterComponent>("Particle Emitter"),
        CodecFor<ParticleComponent>("Particle"),
        CodecFor<MaskingComponent>("Masking"),
        CodecFor<FadeComponent>("FADE"),
        CodecFor<LightComponent>("LIGHT"),
        CodecFor<ForegroundComponent>("Foreground"),
        CodecFor<SoulComponent>(""),
        CodecFor<TileMapComponent>(""),
        CodecFor<ChildComponent>(""),
        CodecFor<SaveComponent>(""),
    };
    return codecs;
}

constexpr ComponentType PARTICLE_TYPE = GetComponentType<ParticleComponent>();
// Types 23..25 are neither read nor added from a record.
constexpr ComponentType LAST_RECORDED_TYPE = GetComponentType<SoulComponent>();

// Skips past the next "{" and takes the text up to the next "}" (consumed). Without a "{"
// the rest of the text is the body, as a stream scan would leave it.
std::string NextBody(const std::string& text, std::size_t& position) {
    const std::size_t open = text.find('{', position);
    if (open == std::string::npos) {
        std::string rest = position < text.size() ? text.substr(position) : std::string();
        position = text.size();
        return rest;
    }
    std::size_t close = text.find('}', open + 1);
    if (close == std::string::npos) close = text.size();
    position = close < text.size() ? close + 1 : close;
    return text.substr(open + 1, close - open - 1);
}

// Runs a component's reader; readers of other layers may throw the standard conversion
// errors, which stop here.
bool ReadBody(BaseComponent& component, const std::string& body, std::string& problem) {
    TextForm::TakeError();
    try {
        component.Deserialize(body);
    } catch (const std::exception& failure) {
        problem = failure.what();
        return false;
    } catch (...) {
        problem = "unreadable text";
        return false;
    }
    problem = TextForm::TakeError();
    return problem.empty();
}

}  // namespace

std::unique_ptr<BaseComponent> MakeComponent(ComponentType type) {
    return type < COMPONENT_TYPE_COUNT ? Codecs()[type].make() : nullptr;
}

namespace {
bool BreaksRecord(const std::string& text) { return text.find_first_of("{}\n") != std::string::npos; }

// Builds the record; when `problem` is given, also says what would keep it from reading back.
std::string BuildRecord(const HierarchyInfo& info, std::string* problem) {
    if (problem && (BreaksRecord(info.name) || BreaksRecord(info.tag)))
        *problem = "its name or tag holds \"{\", \"}\" or a line end";
    const Signature signature = World().GetSignature(info.entity);
    std::string text = "Name{" + info.name + "}|Tag{" + info.tag + "}|";
    for (ComponentType type = 0; type < COMPONENT_TYPE_COUNT; ++type) {
        const ComponentCodec& codec = Codecs()[type];
        if (signature.test(type) && codec.prefix[0] != '\0') {
            text += codec.prefix;
            text += '{';
            if (type != PARTICLE_TYPE) {
                const std::string body = codec.body(info.entity);
                if (problem && problem->empty() && BreaksRecord(body))
                    *problem = std::string("its ") + codec.prefix + " text holds \"{\", \"}\" or a line end";
                text += body;
            }
            text += '}';
        }
        text += '|';
    }
    return text;
}
}  // namespace

std::string EntityToText(const HierarchyInfo& info) { return BuildRecord(info, nullptr); }

bool EntityToReadableText(const HierarchyInfo& info, std::string& text, std::string& problem) {
    problem.clear();
    text = BuildRecord(info, &problem);
    return problem.empty();
}

bool SplitEntityRecord(const std::string& text, EntityRecordParts& parts) {
    const std::size_t nameOpen = text.find('{');
    const std::size_t nameClose = nameOpen == std::string::npos ? nameOpen : text.find('}', nameOpen + 1);
    const std::size_t tagOpen = nameClose == std::string::npos ? nameClose : text.find('{', nameClose + 1);
    const std::size_t tagClose = tagOpen == std::string::npos ? tagOpen : text.find('}', tagOpen + 1);
    if (tagClose == std::string::npos) return false;
    parts.name = text.substr(nameOpen + 1, nameClose - nameOpen - 1);
    parts.tag = text.substr(tagOpen + 1, tagClose - tagOpen - 1);
    const std::size_t lineEnd = text.find('\n', tagClose + 1);
    parts.components = text.substr(tagClose + 1, lineEnd == std::string::npos ? std::string::npos : lineEnd - tagClose - 1);
    return true;
}

bool ReadComponents(Signature signature, const std::string& componentText, StagedComponents& staged,
                    std::string& error) {
    staged.clear();
    std::size_t position = 0;
    for (ComponentType type = 0; type <= LAST_RECORDED_TYPE; ++type) {
        if (!signature.test(type)) continue;
        const std::string body = NextBody(componentText, position);
        std::unique_ptr<BaseComponent> component = Codecs()[type].make();
        std::string problem;
        if (!ReadBody(*component, body, problem)) {
            const char* prefix = Codecs()[type].prefix;
            error = std::string(prefix[0] != '\0' ? prefix : "component") + " record: " + problem;
            staged.clear();
            return false;
        }
        staged.push_back({type, std::move(component)});
    }
    return true;
}

void AddStagedComponents(Entity entity, StagedComponents& staged, bool addSave) {
    for (StagedComponent& entry : staged) Codecs()[entry.type].add(entity, *entry.component);
    staged.clear();
    if (addSave) World().AddComponent(entity, SaveComponent{});
}

bool TextToComponents(Entity entity, Signature signature, const std::string& componentText, bool addSave,
                      std::string& error) {
    StagedComponents staged;
    if (!ReadComponents(signature, componentText, staged, error)) return false;
    AddStagedComponents(entity, staged, addSave);
    return true;
}

}  // namespace Vantor
