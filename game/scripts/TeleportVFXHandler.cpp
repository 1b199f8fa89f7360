/*
 * Makes the images that trail a teleport and moves them to the character. Each idle update first
 * advances the existing images and removes those that are finished, then adds one group if the
 * counter in PlayerStatus asks for more than exist. The lists images and ages run in parallel, so
 * entries must be added and erased in both together. Removing an image also lowers the counter,
 * which keeps a finished group from being made again.
 */
#include "TeleportVFXHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/AnimationComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
const char* const LIGHT_PREFAB = "KaviTeleportVFX";
const char* const DARK_PREFAB = "SomiTeleportVFX";
// An image closes this fraction of its gap per second of age plus one, times ten frames.
constexpr float DRIFT_RATE = 1.5f;
constexpr float DRIFT_FRAMES = 10.f;

// Shows the image's starting frame before its animation first runs. An animation with no
// frames keeps the whole texture.
void ShowStartingFrame(Entity image) {
    EcsWorld& world = World();
    if (!world.HasComponent<AnimationComponent>(image)) return;
    auto& animation = world.GetComponent<AnimationComponent>(image);
    animation.currentFrame = animation.startingFrame;
    if (animation.frames <= 0 || !world.HasComponent<SpriteComponent>(image)) return;
    auto& sprite = world.GetComponent<SpriteComponent>(image);
    // The sheet is one row of equal frames: with 4 frames and starting frame 1, the sprite shows a
    // quarter of the width from offset 0.25.
    sprite.uvScale.x = 1.f / static_cast<float>(animation.frames);
    sprite.uvOffset.x = static_cast<float>(animation.startingFrame) / static_cast<float>(animation.frames);
}
}  // namespace

TeleportVFXHandler::TeleportVFXHandler(Entity owner, const LogicComponent& logic, const StatsComponent& stats)
    : ScriptComponent(owner, logic, stats) {
    images.reserve(RESERVED_EFFECTS);
    ages.reserve(RESERVED_EFFECTS);
}

void TeleportVFXHandler::AISetActiveStates() { SetGatedIdleActive(); }

void TeleportVFXHandler::AIIdleUpdate() {
    const Entity character = Scripts::Character();
    if (!Scripts::Exists(character) || !World().HasComponent<TransformComponent>(character)) return;
    const glm::vec2 characterPosition = Scripts::Position(character);
    // The index moves on only when an image stays, because Remove shifts the next image into the
    // same place.
    for (std::size_t i = 0; i < images.size();) {
        if (Advance(i, characterPosition))
            ++i;
        else
            Remove(i);
    }
    // A counter of 2 asks for 6 images, so an empty list fills over two updates. The flag stops a
    // failed prefab from being tried again every frame.
    if (!reportedMissingPrefab && images.size() < IMAGES_PER_COUNT * PlayerStatus::Instance().teleportCounter)
        AddImages(characterPosition);
}

// An image whose entity went some other way (a level clear) leaves the list uncounted.
bool TeleportVFXHandler::Advance(std::size_t index, glm::vec2 characterPosition) {
    const Entity image = images[index];
    if (!Scripts::Exists(image) || !World().HasComponent<TransformComponent>(image)) {
        // Marks the entry so that Remove drops it without queueing a deletion or touching the
        // counter.
        images[index] = NO_ENTITY;
        return false;
    }
    if (PlayerStatus::Instance().isDead) return false;
    float& age = ages[index];
    age += Scripts::ScaledDelta();
    auto& transform = World().GetComponent<TransformComponent>(image);
    const glm::vec2 gap = characterPosition - transform.position;
    if (gap.x * gap.x + gap.y * gap.y <= VANISH_DISTANCE_SQUARED) return false;
    // At age 0 and a frame of 0.01 s the image closes 0.15 of its gap, at age 1 s it closes 0.3.
    // The cap at 1 keeps a long frame from carrying it past the character.
    const float fraction = std::min(1.f, (age + 1.f) * DRIFT_RATE * frameDelta * DRIFT_FRAMES);
    transform.position += gap * fraction;
    const float towards = characterPosition.x - transform.position.x;
    // A negative product means the horizontal scale and the direction to the character have
    // opposite signs, so the image is mirrored to match.
    if (transform.scale.x * towards < 0.f) transform.scale.x = -transform.scale.x;
    return true;
}

void TeleportVFXHandler::Remove(std::size_t index) {
    // Read before the erase, since the slot holds a different image or none afterwards.
    const Entity image = images[index];
    images.erase(images.begin() + static_cast<std::ptrdiff_t>(index));
    ages.erase(ages.begin() + static_cast<std::ptrdiff_t>(index));
    if (image == NO_ENTITY) return;
    World().QueueEntityDeletion(image);
    std::uint64_t& counter = PlayerStatus::Instance().teleportCounter;
    // The counter is unsigned, so lowering it from 0 would wrap to a huge value and ask for
    // endless images.
    counter = (counter == 0 || counter > COUNTER_LIMIT) ? 0 : counter - 1;
}

void TeleportVFXHandler::AddImages(glm::vec2 characterPosition) {
    const glm::vec2 origin = PlayerStatus::Instance().teleportOrigin;
    for (std::size_t i = 0; i < IMAGES_PER_COUNT; ++i) {
        // The shares are 0, 1/3 and 2/3: over a distance of 90 units the images stand at 0, 30 and
        // 60, none on the character itself.
        const float share = static_cast<float>(i) / static_cast<float>(IMAGES_PER_COUNT);
        const Entity image = MakeImage(origin + (characterPosition - origin) * share);
        // A failed image ends the group, and both lists still have equal length.
        if (image == NO_ENTITY) return;
        images.push_back(image);
        ages.push_back(0.f);
    }
}

Entity TeleportVFXHandler::MakeImage(glm::vec2 position) {
    const char* prefab = PlayerStatus::Instance().isLight ? LIGHT_PREFAB : DARK_PREFAB;
    const Entity image = SceneManager::Instance().objectFactory.InstantiateArchetype(prefab, true, false);
    if (image == NO_ENTITY) {
        if (!reportedMissingPrefab) Scripts::Report(std::string("the prefab \"") + prefab + "\" cannot be made; teleports leave no after-images (reported once)");
        reportedMissingPrefab = true;
        return NO_ENTITY;
    }
    Scripts::SetPosition(image, position);
    ShowStartingFrame(image);
    return image;
}

}  // namespace Vantor
