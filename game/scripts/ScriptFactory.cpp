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
#include "game/scripts/AudioFade.h"
#include "game/scripts/Collectibles.h"
#include "game/scripts/CollideFades.h"
#include "game/scripts/CoralClam.h"
#include "game/scripts/CrystalMole.h"
#include "game/scripts/DeathBox.h"
#include "game/scripts/LightsFlicker.h"
#include "game/scripts/Rideables.h"
#include "game/scripts/TeleAnimation.h"
#include "game/scripts/TeleCharges.h"
#include "game/scripts/TeleportVFXHandler.h"
#include "game/scripts/Transitions.h"
#include "game/scripts/Vegetation.h"
#include "game/scripts/WorldEffects.h"
#include "game/scripts/ZoomAndEmoji.h"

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
        case AIType::Transition: return std::make_shared<TransitionObject>(entity, logic, stats);
        case AIType::AppearOnCollide: return std::make_shared<AppearOnCollide>(entity, logic, stats);
        case AIType::DisappearOnCollide: return std::make_shared<DisappearOnCollide>(entity, logic, stats);
        case AIType::UITeleCharge1: return std::make_shared<TeleCharge1>(entity, logic, stats);
        case AIType::UITeleCharge2: return std::make_shared<TeleCharge2>(entity, logic, stats);
        case AIType::UITeleCharge3: return std::make_shared<TeleCharge3>(entity, logic, stats);
        case AIType::Death: return std::make_shared<DeathBox>(entity, logic, stats);
        case AIType::Checkpoint: return std::make_shared<Checkpoint>(entity, logic, stats);
        case AIType::SoulCollectible: return std::make_shared<SoulCollectible>(entity, logic, stats);
        case AIType::TeleportAnimation: return std::make_shared<TeleAnimation>(entity, logic, stats);
        case AIType::AnimateOnKavi: return std::make_shared<AnimateOnKavi>(entity, logic, stats);
        case AIType::AnimateOnSomi: return std::make_shared<AnimateOnSomi>(entity, logic, stats);
        case AIType::ActivateOnKavi: return std::make_shared<ActivateOnKavi>(entity, logic, stats);
        case AIType::ActivateOnSomi: return std::make_shared<ActivateOnSomi>(entity, logic, stats);
        case AIType::ActivateOnKaviDeath: return std::make_shared<ActivateOnDeathKavi>(entity, logic, stats);
        case AIType::ActivateOnSomiDeath: return std::make_shared<ActivateOnDeathSomi>(entity, logic, stats);
        case AIType::LightsFlicker: return std::make_shared<LightsFlicker>(entity, logic, stats);
        case AIType::ZoomTrigger: return std::make_shared<TriggerZoom>(entity, logic, stats);
        case AIType::EmojiScript: return std::make_shared<EmojiScript>(entity, logic, stats);
        case AIType::TriggerEmojiAndZoom: return std::make_shared<EmojiAndZoomScript>(entity, logic, stats);
        case AIType::VegetationPillbug: return std::make_shared<VegetationPillbug>(entity, logic, stats);
        case AIType::VegetationBreakable: return std::make_shared<VegetationBreakable>(entity, logic, stats);
        case AIType::CoralClam: return std::make_shared<CoralClam>(entity, logic, stats);
        case AIType::CoralBubbleTransporter: return std::make_shared<CoralBubbleTransporter>(entity, logic, stats);
        case AIType::CoralElementBubble: return std::make_shared<CoralElementBubble>(entity, logic, stats);
        case AIType::CrystalElementBeetle: return std::make_shared<CrystalElementBeetle>(entity, logic, stats);
        case AIType::CrystalMole: return std::make_shared<CrystalMole>(entity, logic, stats);
        case AIType::TeleportVFXHandler: return std::make_shared<TeleportVFXHandler>(entity, logic, stats);
        case AIType::ScreenTransition: return std::make_shared<TransitionScreen>(entity, logic, stats);
        case AIType::ZoomTriggerWithExit: return std::make_shared<TriggerZoomExit>(entity, logic, stats);
        case AIType::AudioFade: return std::make_shared<AudioFade>(entity, logic, stats);

        // Menu and cut-scene scripts.
        case AIType::UIHoverOverButton: return std::make_shared<HoverOverButton>(entity, logic, stats);
        case AIType::GameplayEnding: return std::make_shared<GamePlayEnding>(entity, logic, stats);
    }
    return UnknownType(entity, logic, stats);
}

}  // namespace Vantor
