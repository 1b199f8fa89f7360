#pragma once
// Small operations the level-object scripts share: the run test, the scaled frame time, the
// character, fades, sprite alpha and texture, sounds, the camera and riding. Each one skips
// what the entity lacks, so a script never touches a component that is not there.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Types.h"

namespace Vantor::Scripts {

// Script sounds play at this channel volume unless a script names another.
constexpr float SCRIPT_SOUND_VOLUME = 0.33f;

// The game runs: started and not paused.
bool GameRunning();
// The frame time scaled by the time scale (slow motion included).
float ScaledDelta();
// The entity the player steers, or NO_ENTITY.
Entity Character();
bool Exists(Entity entity);
bool HasController(Entity entity);
bool HasTag(Entity entity, const char* tag);

// Starts the entity's fade: in (towards visible) or out. Nothing without a FadeComponent.
void Fade(Entity entity, bool fadeIn);
// Sets the alpha of the entity's sprite colour; nothing without a sprite.
void SetSpriteAlpha(Entity entity, float alpha);
// The alpha of the entity's sprite colour, or -1 without a sprite.
float SpriteAlpha(Entity entity);
// Gives the sprite a new texture path and loads it.
void SetTexture(Entity entity, const std::string& path);
// Where the entity stands, (0, 0) without a transform.
glm::vec2 Position(Entity entity);
void SetPosition(Entity entity, glm::vec2 position);

// Sets the channel volume of the entity's sound emitter; nothing without one.
void SetEmitterVolume(Entity entity, float volume);
void PlayScriptSound(const char* path, float volume = SCRIPT_SOUND_VOLUME);
void ShakeCamera(float strength);
void SetCameraFollow(bool follow);
// Rides `creature` (a creature tagged "Hitchhike"); NO_ENTITY ends any ride.
void StartHitchhike(Entity creature);

// Tells the parent-child system that `parent` moves, so its children follow.
void SendParentTransform(Entity parent);
// Marks every child of `parent` with a ChildComponent dirty (its offsets are applied again).
void MarkChildrenDirty(Entity parent);
// Makes the rigid body static (never moved by physics) or dynamic with unit inverse mass.
void SetStatic(Entity entity, bool isStatic);
// The one-line form every script message takes: "Scripts: " followed by the text.
void Report(const std::string& text);

}  // namespace Vantor::Scripts
