#include "ScriptFactory.h"

#include <bitset>
#include <iostream>
#include <set>

// Movement and progress scripts.
#include "game/scripts/FinderAI.h"
#include "game/scripts/PatrolAI.h"
#include "game/scripts/PlatformAI.h"
#include "game/scripts/ProgressBar.h"
#include "game/scripts/ProgressCheckpoint.h"
#include "game/scripts/TriggerAI.h"

// Level object scripts.

// Menu and cut-scene scripts.
#include "game/scripts/GamePlayEnding.h"
#include "game/scripts/HoverOverButton.h"

namespace Vantor {

namespace {

std::shared_ptr<ScriptComponent> NoScriptYet(AIType type) {
    static std::bitset<AI_TYPE_COUNT> reported;
    const auto value = static_cast<std::int32_t>(type);
    if (!reported.test(static_cast<std::size_t>(value))) {
        reported.set(static_cast<std::size_t>(value));
        std::cerr << "Logic: no script for AI type " << value << " yet\n";
    }
    return nullptr;
}

std::shared_ptr<ScriptComponent> UnknownType(Entity entity, const LogicComponent& logic, const StatsComponent& stats) {
    static std::set<std::int32_t> reported;
    const auto value = static_cast<std::int32_t>(logic.aiType);
    if (reported.insert(value).second)
        std::cerr << "Logic: unknown AI type " << value << "; its entities get a script without behaviour\n";
    return std::make_shared<ScriptComponent>(entity, logic, stats);
}

}  // namespace

std::shared_ptr<ScriptComponent> CreateScript(Entity entity, const LogicComponent& logic, const StatsComponent& stats) {
    const AIType type = logic.aiType;
    switch (type) {
        // The two labels without behaviour of their own.
        case AIType::Static:
        case AIType::ObjectFade: return std::make_shared<ScriptComponent>(entity, logic, stats);

        // Movement and progress scripts.
        case AIType::Patrol: return std::make_shared<PatrolAI>(entity, logic, stats);
        case AIType::Finder: return std::make_shared<FinderAI>(entity, logic, stats);
        case AIType::Trigger: return std::make_shared<TriggerAI>(entity, logic, stats);
        case AIType::Platform: return std::make_shared<PlatformAI>(entity, logic, stats);
        case AIType::UIProgressBar: return std::make_shared<ProgressBar>(entity, logic, stats);
        case AIType::ProgressCheckpoint: return std::make_shared<ProgressCheckpoint>(entity, logic, stats);

        // Level object scripts.
        case AIType::Transition: return NoScriptYet(type);
        case AIType::AppearOnCollide: return NoScriptYet(type);
        case AIType::DisappearOnCollide: return NoScriptYet(type);
        case AIType::UITeleCharge1: return NoScriptYet(type);
        case AIType::UITeleCharge2: return NoScriptYet(type);
        case AIType::UITeleCharge3: return NoScriptYet(type);
        case AIType::Death: return NoScriptYet(type);
        case AIType::Checkpoint: return NoScriptYet(type);
        case AIType::SoulCollectible: return NoScriptYet(type);
        case AIType::TeleportAnimation: return NoScriptYet(type);
        case AIType::AnimateOnKavi: return NoScriptYet(type);
        case AIType::AnimateOnSomi: return NoScriptYet(type);
        case AIType::ActivateOnKavi: return NoScriptYet(type);
        case AIType::ActivateOnSomi: return NoScriptYet(type);
        case AIType::ActivateOnKaviDeath: return NoScriptYet(type);
        case AIType::ActivateOnSomiDeath: return NoScriptYet(type);
        case AIType::LightsFlicker: return NoScriptYet(type);
        case AIType::ZoomTrigger: return NoScriptYet(type);
        case AIType::EmojiScript: return NoScriptYet(type);
        case AIType::TriggerEmojiAndZoom: return NoScriptYet(type);
        case AIType::VegetationPillbug: return NoScriptYet(type);
        case AIType::VegetationBreakable: return NoScriptYet(type);
        case AIType::CoralClam: return NoScriptYet(type);
        case AIType::CoralBubbleTransporter: return NoScriptYet(type);
        case AIType::CoralElementBubble: return NoScriptYet(type);
        case AIType::CrystalElementBeetle: return NoScriptYet(type);
        case AIType::CrystalMole: return NoScriptYet(type);
        case AIType::TeleportVFXHandler: return NoScriptYet(type);
        case AIType::ScreenTransition: return NoScriptYet(type);
        case AIType::ZoomTriggerWithExit: return NoScriptYet(type);
        case AIType::AudioFade: return NoScriptYet(type);

        // Menu and cut-scene scripts.
        case AIType::UIHoverOverButton: return std::make_shared<HoverOverButton>(entity, logic, stats);
        case AIType::GameplayEnding: return std::make_shared<GamePlayEnding>(entity, logic, stats);
    }
    return UnknownType(entity, logic, stats);
}

}  // namespace Vantor
