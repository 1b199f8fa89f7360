/*
 * Draws the editor's ImGui fields for the components of an entity and writes edits straight into
 * the component passed in. The functions run anew each frame: the call that draws a widget also
 * reports whether it was used, so drawing and changing happen in one pass. Number fields go
 * through Drag and DragInt, which hold edits to a FieldRange; typed text waits in shared buffers
 * until a button applies it; a dropped file belongs to the item drawn just before.
 * InspectPlacement picks the world or the parent-relative fields and announces a moved entity to
 * the parent-child system.
 */
#include "ComponentInspectors.h"

#include <cstring>
#include <string>

#include <imgui.h>

#include "editor/EditorLog.h"
#include "editor/FileDrops.h"
#include "editor/InspectorRules.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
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
#include "engine/graphics/TextureManager.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/AIType.h"
#include "game/scripts/ScriptTypes.h"
#include "game/CameraComponent.h"
#include "game/LogicComponent.h"
#include "game/PlayerStatus.h"
#include "game/SoulComponent.h"
#include "game/StatsComponent.h"

namespace Vantor {

namespace {

constexpr float FIELD_WIDTH = 75.f;
constexpr float PATH_FIELD_WIDTH = 200.f;
constexpr float WIDE_FIELD_WIDTH = 250.f;
// ImGui keeps the closing null inside the buffer, so at most 127 bytes can be typed.
constexpr std::size_t TEXT_BUFFER_SIZE = 128;
constexpr const char* FLOAT_FORMAT = "%.3f";
constexpr const char* ASSETS_FOLDER = "Resources/Assets/";
constexpr const char* SOUNDS_FOLDER = "Resources/Sounds/";
constexpr const char* TEXTURE_ERROR = "Texture Error";
constexpr const char* SOUND_ERROR = "Sound Error";
const ImVec4 LEVEL_COLOUR{0.23f, 0.75f, 0.92f, 1.f};
const ImVec4 GAME_COLOUR{1.f, 0.47f, 0.65f, 1.f};

// The typed-text buffers the inspectors share, as one set for every entity.
char spriteBuffer[TEXT_BUFFER_SIZE] = "";
char particleZBuffer[TEXT_BUFFER_SIZE] = "";
char particleTextureBuffer[TEXT_BUFFER_SIZE] = "";
char textBuffer[TEXT_BUFFER_SIZE] = "";
char soundBuffer[TEXT_BUFFER_SIZE] = "";
char emojiBuffer[TEXT_BUFFER_SIZE] = "";
char transitionBuffer[TEXT_BUFFER_SIZE] = "";

// Returns true only in a frame in which the user changed the value. The clamp flag also covers
// numbers typed in after a Ctrl+click, which ImGui otherwise lets past the limits. Clamping
// follows an edit only, so an out-of-range value that came from elsewhere is shown as it is and
// stays until someone touches the field.
bool Drag(const char* label, float& value, FieldRange range, float width = FIELD_WIDTH) {
    ImGui::SetNextItemWidth(width);
    const ImGuiSliderFlags flags = range.Bounded() ? ImGuiSliderFlags_AlwaysClamp : ImGuiSliderFlags_None;
    const bool edited = ImGui::DragFloat(label, &value, range.speed, range.min, range.max, FLOAT_FORMAT, flags);
    if (edited) value = range.Clamp(value);
    return edited;
}

bool DragInt(const char* label, std::int32_t& value, FieldRange range, float width = FIELD_WIDTH) {
    ImGui::SetNextItemWidth(width);
    const ImGuiSliderFlags flags = range.Bounded() ? ImGuiSliderFlags_AlwaysClamp : ImGuiSliderFlags_None;
    // ImGui edits a plain int, so the field works on a copy that is written back only after an
    // edit. The limits are cut to whole numbers for ImGui, and the result passes through float for
    // Clamp, which is exact up to 16,777,216.
    int shown = value;
    const bool edited = ImGui::DragInt(label, &shown, range.speed, static_cast<int>(range.min),
                                       static_cast<int>(range.max), "%d", flags);
    if (edited) value = static_cast<std::int32_t>(range.Clamp(static_cast<float>(shown)));
    return edited;
}

void Tooltip(const char* text) {
    // The hover test refers to the item drawn last, so a call must directly follow the widget it
    // explains. Passing the text through "%s" keeps a percent sign in it from being read as a
    // format.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

void ActiveBox(BaseComponent& component) { ImGui::Checkbox("Component Active", &component.active); }

// Copies the text before emptying the buffer. Zeroing the first byte is enough, since the buffer
// is read as a null-terminated string.
std::string TakeBuffer(char* buffer) {
    std::string typed = buffer;
    buffer[0] = '\0';
    return typed;
}

}  // namespace

// ---- transform and parent link ------------------------------------------------------------

namespace {
constexpr const char* DEPTH_TOOLTIP = "Higher number means the object will be drawn infront";
}  // namespace

void InspectTransform(TransformComponent& transform) {
    ActiveBox(transform);
    // Edits are gathered with |=, which still evaluates its right side when edited is already
    // true. A short-circuiting || would leave out the remaining fields in the frame of an edit,
    // because the call is also what draws them.
    bool edited = false;
    ImGui::TextUnformatted("Translate");
    ImGui::SameLine();
    // ImGui hides the part of a label from ## on but still builds the widget's id from it, so
    // these names must stay unique even though nobody sees them.
    edited |= Drag("##TransformX", transform.position.x, Ranges::UNBOUNDED);
    ImGui::SameLine();
    edited |= Drag("##TransformY", transform.position.y, Ranges::UNBOUNDED);
    ImGui::TextUnformatted("Z Value  ");
    ImGui::SameLine();
    edited |= DragInt("##TransformZ", transform.z, Ranges::DEPTH);
    Tooltip(DEPTH_TOOLTIP);
    ImGui::TextUnformatted("Scale    ");
    ImGui::SameLine();
    edited |= Drag("##TransformScaleX", transform.scale.x, Ranges::SCALE);
    ImGui::SameLine();
    edited |= Drag("##TransformScaleY", transform.scale.y, Ranges::SCALE);
    ImGui::TextUnformatted("Rotation ");
    ImGui::SameLine();
    edited |= Drag("##TransformRotation", transform.rotation, Ranges::ROTATION);
    constexpr float RESET_SCALE = 100.f;
    // The comma joins both assignments into one statement under the if, so edited is raised only
    // when the button was pressed.
    if (ImGui::Button("Reset Position")) transform.position = {0.f, 0.f}, edited = true;
    if (ImGui::Button("Reset Rotation")) transform.rotation = 0.f, edited = true;
    if (ImGui::Button("Reset Scale")) transform.scale = {RESET_SCALE, RESET_SCALE}, edited = true;
    // The flag is only raised here. InspectPlacement reads it after this call, sends the event and
    // lowers it again.
    if (edited) transform.modified = true;
}

// Edits the values held relative to the parent and leaves the entity's own TransformComponent
// alone. An edit raises isDirty and nothing more: no event is sent from here, and InspectPlacement
// returns right after this call.
void InspectChild(ChildComponent& child) {
    ActiveBox(child);
    bool edited = false;
    ImGui::TextUnformatted("Translate");
    ImGui::SameLine();
    edited |= Drag("##TranslateX", child.localPosition.x, Ranges::UNBOUNDED);
    ImGui::SameLine();
    edited |= Drag("##TranslateY", child.localPosition.y, Ranges::UNBOUNDED);
    ImGui::TextUnformatted("Z Value  ");
    ImGui::SameLine();
    edited |= DragInt("##TranslateZ", child.localDepth, Ranges::DEPTH);
    Tooltip(DEPTH_TOOLTIP);
    ImGui::TextUnformatted("Scale    ");
    ImGui::SameLine();
    edited |= Drag("##ScaleX", child.localScale.x, Ranges::SCALE);
    ImGui::SameLine();
    edited |= Drag("##ScaleY", child.localScale.y, Ranges::SCALE);
    ImGui::TextUnformatted("Rotation ");
    ImGui::SameLine();
    edited |= Drag("##Rotation", child.localRotation, Ranges::ROTATION);
    if (ImGui::Button("Reset Position")) child.localPosition = {0.f, 0.f}, edited = true;
    if (ImGui::Button("Reset Z")) child.localDepth = 0, edited = true;
    if (ImGui::Button("Reset Rotation")) child.localRotation = 0.f, edited = true;
    // A child's local scale goes back to 1, while InspectTransform resets a world scale to 100.
    if (ImGui::Button("Reset Scale")) child.localScale = {1.f, 1.f}, edited = true;
    if (edited) child.isDirty = true;
}

// ---- graphics -------------------------------------------------------------------------------

// A texture file dropped on the last item becomes `path` (the texture is fetched); any
// other file opens "Texture Error" and changes nothing.
namespace {
void AcceptTextureDrop(std::string& path, Texture* texture) {
    // Null in a frame without a drop, which is the usual case, so path and texture keep their
    // values.
    const FileRecord* file = DroppedFile();
    if (!file) return;
    if (!IsTextureFile(*file)) {
        EditorLog("\"" + file->name + "\" is not a png or bmp texture; nothing was changed");
        // This only marks the popup as open. The caller has to run ErrorPopup with the same name
        // afterwards, at the same level of the id stack, for it to appear.
        ImGui::OpenPopup(TEXTURE_ERROR);
        return;
    }
    path = file->path;
    // A caller that keeps no texture of its own passes null and gets only the new path, as the
    // particle inspector does.
    if (texture) *texture = TextureManager::Instance().GetTexture(path);
}
}  // namespace

void InspectSprite(SpriteComponent& sprite) {
    ActiveBox(sprite);
    ImGui::TextUnformatted("Current File Path");
    ImGui::Text("%s", sprite.texturePath.c_str());
    ImGui::TextUnformatted("New Texture Path");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(PATH_FIELD_WIDTH);
    ImGui::InputText("                      ", spriteBuffer, TEXT_BUFFER_SIZE);
    if (ImGui::Button("Set New Sprite")) {
        // Only the file name is typed: "Spark.png" becomes "Resources/Assets/Spark.png". With an
        // empty field the path is the folder alone. The path is set first because the texture is
        // then fetched by it.
        sprite.texturePath = ASSETS_FOLDER + TakeBuffer(spriteBuffer);
        sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
    }
    Tooltip("Enter name of file and click on Set New Path to update sprite. Note that new sprite will only be loaded "
            "when scene is saved and restarted");
    ImGui::PushItemWidth(WIDE_FIELD_WIDTH);
    // ColorEdit4 reads and writes four floats in a row from this address, so the colour's members
    // must stay adjacent and in red, green, blue, alpha order.
    ImGui::ColorEdit4("Color", &sprite.colour.r);
    ImGui::PopItemWidth();
    ImGui::TextUnformatted("Drag Drop Sprite here");
    // The drop target is the line of text just above; a widget put between the two would become
    // the target instead.
    AcceptTextureDrop(sprite.texturePath, &sprite.texture);
    // Called every frame, not only after a bad drop, because a popup that was opened has to be
    // drawn again in each frame it stays up.
    ErrorPopup(TEXTURE_ERROR, "Error!, Please only put in texture files!");
}

void InspectAnimation(AnimationComponent& animation) {
    ActiveBox(animation);
    // The three frame numbers share one range and are clamped separately; nothing here compares
    // the starting frame with the final one.
    DragInt("Frames", animation.frames, Ranges::ANIMATION_FRAMES);
    DragInt("Starting Frame", animation.startingFrame, Ranges::ANIMATION_FRAMES);
    DragInt("Final Frame", animation.finalFrame, Ranges::ANIMATION_FRAMES);
    Drag("Seconds Per Frame", animation.secondsPerFrame, Ranges::SECONDS_PER_FRAME);
    ImGui::Checkbox("Looping?", &animation.looping);
    ImGui::Checkbox("Not Reversed?", &animation.notReversed);
}

void InspectFade(FadeComponent& fade) {
    ActiveBox(fade);
    ImGui::Checkbox("Is Fading?", &fade.isFading);
    ImGui::Checkbox("Fading In?", &fade.fadingIn);
    Tooltip("Checked means Fading In, Unchecked means Fading Out");
    Drag("Fade Velocity", fade.fadeVelocity, Ranges::FADE_VELOCITY);
}

void InspectMasking(MaskingComponent& masking) {
    ActiveBox(masking);
    DragInt("Mask Size X", masking.maskSizeX, Ranges::MASK_SIZE);
    Drag("Mask Velocity", masking.maskVelocity, Ranges::MASK_VELOCITY);
    // This flag is stored apart from the one ActiveBox edits, so ticking one box leaves the other
    // unchanged.
    ImGui::Checkbox("Active?", &masking.maskActive);
    ImGui::Checkbox("Looping?", &masking.maskLooping);
}

void InspectLight(LightComponent& light) {
    ActiveBox(light);
    ImGui::Checkbox("Active?", &light.lightActive);
    Drag("Ambient Factor", light.ambientFactor, Ranges::LIGHT_FACTOR);
    Drag("Specular Factor", light.specularFactor, Ranges::LIGHT_FACTOR);
    Drag("Radius", light.radius, Ranges::LIGHT_RADIUS);
    ImGui::PushItemWidth(WIDE_FIELD_WIDTH);
    ImGui::ColorEdit4("Tint", &light.tint.r);
    ImGui::PopItemWidth();
}

void InspectText(TextComponent& text) {
    ActiveBox(text);
    ImGui::TextUnformatted("Current Text : ");
    ImGui::Text("%s", text.text.c_str());
    ImGui::TextUnformatted("New Text");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(WIDE_FIELD_WIDTH);
    ImGui::InputText("                    ", textBuffer, TEXT_BUFFER_SIZE);
    // The buffer is copied without being emptied, unlike the path fields that use TakeBuffer. The
    // same text can thus be applied again, also to the next entity selected.
    if (ImGui::Button("Set new text")) text.text = textBuffer;
    ImGui::PushItemWidth(WIDE_FIELD_WIDTH);
    ImGui::ColorEdit4("Color", &text.textColour.r);
    ImGui::PopItemWidth();
}

void InspectUI(UIComponent& ui) {
    ActiveBox(ui);
    ImGui::Checkbox("UI Active?", &ui.uiActive);
}

void InspectBackground(BackgroundComponent& background) {
    ActiveBox(background);
    Drag("Background Parallax", background.parallax, Ranges::PARALLAX);
}

void InspectForeground(ForegroundComponent& foreground) { ActiveBox(foreground); }

namespace {
// Draws two fields on one line behind a shared caption. The caption is plain text without an id,
// so xLabel and yLabel alone must tell the fields apart from others in the same inspector.
void PairFields(const char* label, const char* xLabel, const char* yLabel, glm::vec2& pair, FieldRange range) {
    ImGui::TextUnformatted(label);
    ImGui::SameLine();
    Drag(xLabel, pair.x, range);
    ImGui::SameLine();
    Drag(yLabel, pair.y, range);
}
}  // namespace

void InspectParticleEmitter(ParticleEmitterComponent& emitter) {
    ActiveBox(emitter);
    ImGui::PushItemWidth(FIELD_WIDTH);
    ImGui::Checkbox("Active?", &emitter.emitterActive);
    ImGui::Checkbox("Reversed?", &emitter.reversed);
    ImGui::Checkbox("Continuous/Looping?", &emitter.continuous);
    ImGui::Checkbox("Fading Particles", &emitter.fadingParticles);
    ImGui::PopItemWidth();
    ImGui::Text("Particle Z : %d", emitter.particleZ);
    ImGui::TextUnformatted("Set Z");
    // A label made of spaces still yields an id. The blank labels of this field and of the texture
    // field further down must differ in length, or ImGui would take both for the same widget.
    ImGui::InputText("                        ", particleZBuffer, TEXT_BUFFER_SIZE);
    // The typed number reaches the emitter only through the button, and this line applies no
    // FieldRange, unlike the depth fields of the transform.
    if (ImGui::Button("Set Z")) emitter.particleZ = ParseTypedInt(TakeBuffer(particleZBuffer));
    Drag("Particle Emitter Magnitude", emitter.magnitude, Ranges::EMITTER_MAGNITUDE);
    Drag("Particle Emitter Arc", emitter.arc, Ranges::EMITTER_DEGREES);
    Drag("Particle Emitter Angle", emitter.angle, Ranges::EMITTER_DEGREES);
    Drag("Particle Max Lifetime", emitter.maxLifetime, Ranges::EMITTER_LIFETIME);
    PairFields("Particle Scale    ", "##ParticleX", "##ParticleY", emitter.particleScale, Ranges::PARTICLE_SCALE);
    PairFields("Particle Positional Offset Range", "##PositionOffsetX", "##PositionOffsetY", emitter.positionOffset,
               Ranges::UNBOUNDED);
    PairFields("Particle Spread", "##ParticleSpreadX", "##ParticleSpreadY", emitter.spread, Ranges::UNBOUNDED);
    PairFields("Particle Velocity Factor", "##VelocityFactorX", "##VelocityFactorY", emitter.velocityFactor,
               Ranges::UNBOUNDED);
    Tooltip("Enter name of file and click on Set New Path to update particle texture.");
    ImGui::TextUnformatted("Particle Texture : ");
    ImGui::Text("%s", emitter.texturePath.c_str());
    ImGui::TextUnformatted("New Particle Texture Path");
    ImGui::SetNextItemWidth(WIDE_FIELD_WIDTH);
    ImGui::InputText("                    ", particleTextureBuffer, TEXT_BUFFER_SIZE);
    // Only the path is stored here; no texture is fetched, in contrast to InspectSprite.
    if (ImGui::Button("Set new path")) emitter.texturePath = ASSETS_FOLDER + TakeBuffer(particleTextureBuffer);
    // The button serves as a visible area to drop on, so its click result is ignored. It has to
    // stay directly before AcceptTextureDrop.
    ImGui::Button("Drag Drop Particle Texture Path Here");
    AcceptTextureDrop(emitter.texturePath, nullptr);
    ErrorPopup(TEXTURE_ERROR, "Error!, Please only put in texture files!");
}

// ---- physics --------------------------------------------------------------------------------

void InspectRigidbody(RigidbodyComponent& body) {
    ActiveBox(body);
    // Checkbox returns true only in the frame of the click, so invMass is written once per change
    // rather than every frame. An inverse mass of zero is the customary way to express infinite
    // mass, which no force can accelerate.
    if (ImGui::Checkbox("Static?", &body.isStatic)) body.invMass = body.isStatic ? 0.f : 1.f;
    Drag("Velocity X", body.velocity.x, Ranges::VELOCITY);
    Drag("Velocity Y", body.velocity.y, Ranges::VELOCITY);
    Drag("Acceleration X", body.acceleration.x, Ranges::ACCELERATION);
    Drag("Acceleration Y", body.acceleration.y, Ranges::ACCELERATION);
    Drag("Friction", body.friction, Ranges::UNIT);
    Drag("Damping", body.damping, Ranges::UNIT);
    Drag("Bounciness", body.bounciness, Ranges::UNIT);
    Drag("Gravity Scale", body.gravityScale, Ranges::GRAVITY_SCALE);
    // SettleMass runs after an edit of the mass only, and by then Drag has already clamped the new
    // value.
    if (Drag("Mass", body.mass, Ranges::MASS)) SettleMass(body);
}

// The three state boxes act as one radio group: ticking an unticked one makes it current.
namespace {
void StateBoxes(ColliderState& state) {
    // The second condition ignores a click on the box that is already ticked, so one state stays
    // current. From Awake, a click on Trigger yields ticked = true and sets TRIGGER; clicking
    // Trigger again yields false and changes nothing. Boxes drawn before the clicked one show the
    // new state from the next frame on.
    for (auto [label, value] : {std::pair{"Asleep", ASLEEP}, std::pair{"Awake", AWAKE}, std::pair{"Trigger", TRIGGER}}) {
        bool ticked = state == value;
        if (ImGui::Checkbox(label, &ticked) && ticked) state = value;
    }
}
}  // namespace

void InspectBox(BoxCollider2DComponent& box) {
    ActiveBox(box);
    // The fields change the offsets kept inside the box, not its corners; nothing here recomputes
    // the bounds from them.
    Drag("Scale X", box.aabb.scaleOffset.x, Ranges::BOX_OFFSET);
    Drag("Scale Y", box.aabb.scaleOffset.y, Ranges::BOX_OFFSET);
    Drag("Center X", box.aabb.centerOffset.x, Ranges::BOX_OFFSET);
    Drag("Center Y", box.aabb.centerOffset.y, Ranges::BOX_OFFSET);
    StateBoxes(box.state);
}

void InspectCircle(CircleCollider2DComponent& circle) {
    ActiveBox(circle);
    Drag("Radius", circle.circle.radius, Ranges::CIRCLE_OFFSET);
    Drag("Center Offset X ", circle.circle.centerOffset.x, Ranges::CIRCLE_OFFSET);
    Drag("Center Offset Y ", circle.circle.centerOffset.y, Ranges::CIRCLE_OFFSET);
    StateBoxes(circle.state);
}

void InspectCollider(ColliderComponent& collider) {
    // Puts the ids below in a scope of their own, so that they do not clash with equal labels
    // elsewhere in the window. Every PushID needs its PopID, or later widgets would get different
    // ids.
    ImGui::PushID("Collider");
    ActiveBox(collider);
    LayerManager& layers = LayerManager::Instance();
    // A negative index means that no layer is set. The name is then shown empty, and since no menu
    // index equals it, every layer in the menu can be picked.
    const int current = LowestLayerIndex(collider.layer);
    ImGui::NewLine();
    ImGui::Text("Current Layer: %s", current < 0 ? "" : layers.GetLayerName(static_cast<std::uint32_t>(current)).c_str());
    if (ImGui::Button("Change Layer")) ImGui::OpenPopup("Change Layer");
    // True only while the popup is open. EndPopup, like EndMenu inside it, may be called only when
    // its Begin call returned true, which is why both sit inside the ifs.
    if (ImGui::BeginPopup("Change Layer")) {
        if (ImGui::BeginMenu("Layers")) {
            for (std::uint32_t index = 0; index < layers.GetLayerCount(); ++index) {
                // The index goes into the id, so two layers with the same name, or one with an
                // empty name, still make separate menu items.
                ImGui::PushID(static_cast<int>(index));
                const std::string label = layers.GetLayerName(index);
                // The last argument enables the item, so the layer in use is greyed out and cannot
                // be chosen again.
                if (ImGui::MenuItem(label.c_str(), nullptr, false, static_cast<int>(index) != current))
                    collider.SetLayer(index);
                ImGui::PopID();
            }
            ImGui::EndMenu();
        }
        ImGui::EndPopup();
    }
    ImGui::NewLine();
    ImGui::TextUnformatted("Collides With:");
    // The MAX_LAYERS bound keeps the collidesWith set from being asked about a layer past that
    // limit, however many the manager reports.
    for (std::uint32_t index = 0; index < layers.GetLayerCount() && index < MAX_LAYERS; ++index) {
        ImGui::PushID(static_cast<int>(index));
        // The checkbox works on a copy of the bit; a click reaches the collider through
        // SetCollidesWith and not directly.
        bool on = collider.collidesWith.test(index);
        const std::string label = layers.GetLayerName(index);
        if (ImGui::Checkbox(label.c_str(), &on)) collider.SetCollidesWith(index, on);
        ImGui::PopID();
    }
    ImGui::PopID();
}

void InspectPlayerController(PlayerControllerComponent& controller) {
    ActiveBox(controller);
    Drag("Slow-Mo Time", controller.slowMoTime, Ranges::SLOW_MO);
    Drag("Movement Speed", controller.movementSpeed, Ranges::MOVEMENT);
    Drag("Movement Force Multiplier", controller.movementForceMultiplier, Ranges::MOVEMENT);
    Drag("Jump Speed", controller.jumpSpeed, Ranges::UNBOUNDED);
}

// ---- game -----------------------------------------------------------------------------------

void InspectCamera(CameraComponent& camera) {
    ActiveBox(camera);
    // The text below is advice to the user: ticking this box does not untick any other camera
    // here.
    ImGui::Checkbox("Camera Active?", &camera.cameraActive);
    ImGui::TextWrapped(
        "There can only be 1 active non-world camera at a time, set others to non-active if you want this to be the main "
        "camera.");
    PairFields("Camera Offset", "##OffsetX", "##OffsetY", camera.offset, Ranges::UNBOUNDED);
}

namespace {
// Returns true only when an entry was picked, and leaves the state untouched otherwise. The enum
// value doubles as the position in the list, so AI_STATE_LABELS must follow the order of AIState.
bool StateCombo(const char* label, AIState& state) {
    int chosen = static_cast<int>(state);
    if (!ImGui::Combo(label, &chosen, AI_STATE_LABELS.data(), AI_STATE_COUNT)) return false;
    state = static_cast<AIState>(chosen);
    return true;
}
}  // namespace

void InspectLogic(LogicComponent& logic) {
    ActiveBox(logic);
    int type = static_cast<int>(logic.aiType);
    ImGui::SetNextItemWidth(FIELD_WIDTH);
    // ImGui asks for the list one label at a time through this callback. It captures nothing,
    // since only then does it convert to the plain function pointer that Combo takes. As with the
    // states, the position in the list is the enum value, so ScriptLabel has to follow the order
    // of AIType.
    const auto label = [](void*, int index, const char** text) {
        *text = ScriptLabel(index);
        return true;
    };
    if (ImGui::Combo("AI Type", &type, label, nullptr, AI_TYPE_COUNT))
        logic.aiType = static_cast<AIType>(type);
    ImGui::SetNextItemWidth(FIELD_WIDTH);
    StateCombo("Initial State", logic.currentState);
    for (std::size_t index = 0; index < logic.states.size(); ++index) {
        // Counted from 1 for the reader, so states[0] is "State 1". The number also gives each
        // combo in the loop its own id.
        const std::string label = "State " + std::to_string(index + 1);
        ImGui::SetNextItemWidth(FIELD_WIDTH);
        StateCombo(label.c_str(), logic.states[index]);
    }
    if (ImGui::Button("Add New State")) logic.states.push_back(AIState::Idle);
    // The button call comes first in the condition, so it is drawn even with an empty list, where
    // a press does nothing. Adding and removing wait until after the loop, which therefore never
    // walks a list that is changing.
    if (ImGui::Button("Remove State") && !logic.states.empty()) logic.states.pop_back();
}

namespace {
constexpr const char* LEVEL_LABELS[] = {"Crystal Caverns", "Amethyst Seas", "Verdant Forest"};
}  // namespace

void InspectStats(StatsComponent& stats) {
    ActiveBox(stats);
    DragInt("Health", stats.health, Ranges::HEALTH);
    int level = stats.level;
    ImGui::SetNextItemWidth(FIELD_WIDTH);
    // The stored level is a position in LEVEL_LABELS: 1 shows "Amethyst Seas". Reordering the
    // names would change what stored numbers mean, while a name added at the end is picked up
    // through std::size.
    if (ImGui::Combo("Level", &level, LEVEL_LABELS, static_cast<int>(std::size(LEVEL_LABELS)))) stats.level = level;
    Drag("Speed", stats.speed, Ranges::AI_SPEED);
    DragInt("Attack Range", stats.attackRange, Ranges::AI_RANGE);
    DragInt("Sight Range", stats.sightRange, Ranges::AI_RANGE);
    ImGui::Checkbox("Patrolling", &stats.isPatrolling);
    Drag("Zoom Value", stats.zoomValue, Ranges::ZOOM_VALUE);
    Drag("Zoom Duration", stats.zoomDuration, Ranges::ZOOM_DURATION);
    Drag("Zoom Delay", stats.zoomDelay, Ranges::ZOOM_DELAY);
    DragInt("Zoom Count", stats.zoomCount, Ranges::ZOOM_COUNT);
    Drag("Emoji Delay", stats.emojiDelay, Ranges::EMOJI_DELAY);
    for (std::size_t index = 0; index < stats.emojiTextures.size(); ++index)
        ImGui::Text("Emoji Texture %zu: %s", index + 1, stats.emojiTextures[index].c_str());
    ImGui::TextUnformatted("Emoji Texture");
    ImGui::SameLine();
    ImGui::InputText("##EmojiTexture", emojiBuffer, TEXT_BUFFER_SIZE);
    // The text is stored exactly as typed, without a folder in front, and stays in the buffer, so
    // a second press adds the same name again.
    if (ImGui::Button("Add new Emoji Texture")) stats.emojiTextures.emplace_back(emojiBuffer);
    // Here the emptiness test comes first, so the button is not drawn at all until there is
    // something to remove.
    if (!stats.emojiTextures.empty() && ImGui::Button("Remove last Emoji Texture")) stats.emojiTextures.pop_back();
    ImGui::TextUnformatted("Next Transition Level");
    ImGui::SameLine();
    ImGui::Text("%s", stats.transitionLevel.c_str());
    ImGui::TextUnformatted("Transition Level Name");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(PATH_FIELD_WIDTH);
    ImGui::InputText("##TransitionLevel", transitionBuffer, TEXT_BUFFER_SIZE);
    if (ImGui::Button("Set New Transition Level")) stats.transitionLevel = transitionBuffer;
    for (std::size_t index = 0; index < stats.waypoints.size(); ++index) {
        const std::string number = "Waypoint " + std::to_string(index + 1);
        // The joined label is a temporary that lives until the call has returned, which is long
        // enough because Drag only uses it while drawing.
        Drag((number + " X").c_str(), stats.waypoints[index].x, Ranges::WAYPOINT);
        Drag((number + " Y").c_str(), stats.waypoints[index].y, Ranges::WAYPOINT);
    }
    if (ImGui::Button("Add Waypoint")) stats.waypoints.emplace_back(0.f, 0.f);
    if (ImGui::Button("Remove Waypoint") && !stats.waypoints.empty()) stats.waypoints.pop_back();
}

namespace {
// value can be of any type and goes on to a printf-style call, so the format must match it
// exactly: "%llu" needs an unsigned long long and "%.1f%%" a double. SameLine(0, 0) leaves no gap,
// so the label has to bring its own trailing space.
void ColouredValue(const char* label, const ImVec4& colour, const char* format, auto value) {
    ImGui::TextUnformatted(label);
    ImGui::SameLine(0.f, 0.f);
    ImGui::TextColored(colour, format, value);
}
}  // namespace

// The component is not read, hence the unnamed parameter. All figures come from the one
// PlayerStatus, so every entity with a soul shows the same numbers.
void InspectSoul(SoulComponent&) {
    const PlayerStatus& status = PlayerStatus::Instance();
    constexpr double PERCENT = 100.0;
    const auto levelCollected = status.CollectedSoulsInLevel();
    const auto levelSouls = status.SoulsInLevel(status.currentLevelIndex);
    const auto gameCollected = status.CollectedSoulsInGame();
    const auto gameSouls = status.SoulsInGame();
    // A level or game without souls counts as 0 percent instead of dividing by zero. With 3 of 12
    // collected the result is 25, printed as "25.0%".
    const auto share = [](std::uint64_t part, std::uint64_t whole) {
        return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole) * PERCENT;
    };
    ColouredValue("Collected souls in level: ", LEVEL_COLOUR, "%llu", static_cast<unsigned long long>(levelCollected));
    ColouredValue("Souls in level: ", LEVEL_COLOUR, "%llu", static_cast<unsigned long long>(levelSouls));
    ColouredValue("Completion in level: ", LEVEL_COLOUR, "%.1f%%", share(levelCollected, levelSouls));
    ImGui::NewLine();
    ColouredValue("Collected souls in game: ", GAME_COLOUR, "%llu", static_cast<unsigned long long>(gameCollected));
    ColouredValue("Souls in game:  ", GAME_COLOUR, "%llu", static_cast<unsigned long long>(gameSouls));
    ColouredValue("Completion in game : ", GAME_COLOUR, "%.1f%%", share(gameCollected, gameSouls));
}

// ---- audio ----------------------------------------------------------------------------------

void InspectSound(AudioEmitterComponent& emitter) {
    ActiveBox(emitter);
    Drag("Volume", emitter.sound.volume, Ranges::VOLUME);
    ImGui::Checkbox("Audio Looping", &emitter.sound.looping);
    ImGui::Checkbox("Spatial Audio", &emitter.spatial);
    ImGui::TextUnformatted("Current Sound Path : ");
    ImGui::Text("%s", emitter.soundPath.c_str());
    ImGui::TextUnformatted("New Sound Path");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(WIDE_FIELD_WIDTH);
    // Enter in the field and the button do the same thing. Both results are kept first so that the
    // button is drawn in either case and the tooltip can follow it directly; the path changes only
    // after that.
    const bool entered =
        ImGui::InputText("                    ", soundBuffer, TEXT_BUFFER_SIZE, ImGuiInputTextFlags_EnterReturnsTrue);
    const bool pressed = ImGui::Button("Set new path");
    Tooltip("Enter name of file and click on Set New Path to update sound. Note that new sound will only be loaded when "
            "scene is saved and restarted");
    if (entered || pressed) emitter.soundPath = SOUNDS_FOLDER + TakeBuffer(soundBuffer);
    Drag("Maximum Distance", emitter.maxDistance, Ranges::SOUND_DISTANCE);
    Tooltip("This sets maximum distance at which the sound can be heard.");
    // Without a sound system attached there is no channel to adjust. Otherwise the range is passed
    // on in every frame the inspector is drawn, not only after an edit, so a playing sound follows
    // the slider at once.
    if (emitter.sound.system)
        emitter.sound.system->Set3DMinMaxDistance(emitter.sound.channel, 0.f, emitter.maxDistance);
    ImGui::TextUnformatted("Drag Drop Sound Path Here");
    if (const FileRecord* file = DroppedFile()) {
        // DropSoundFile decides whether the file is accepted. On success soundPath already holds
        // the new path when the message is put together; on refusal the popup is opened here and
        // drawn by ErrorPopup below.
        if (DropSoundFile(emitter, *file)) {
            EditorLog("sound path set to " + emitter.soundPath);
        } else {
            EditorLog("\"" + file->name + "\" is not an ogg or wav sound; nothing was changed");
            ImGui::OpenPopup(SOUND_ERROR);
        }
    }
    ErrorPopup(SOUND_ERROR, "Error!, Please only put in sound files!");
}

// ---- placement ----------------------------------------------------------------------------

void InspectPlacement(Entity entity) {
    EcsWorld& world = World();
    // An entity linked to a parent is edited through its local values alone, and its world
    // transform is not offered. An entity without the link is expected to have a
    // TransformComponent, since it is fetched below without a check.
    if (world.HasComponent<ChildComponent>(entity)) {
        InspectChild(world.GetComponent<ChildComponent>(entity));
        return;
    }
    TransformComponent& transform = world.GetComponent<TransformComponent>(entity);
    InspectTransform(transform);
    // Nothing is sent in a frame without a change. The test looks at the flag and not at the edit
    // itself, so a flag that was already raised before this call also leads to an event.
    if (!transform.modified) return;
    ParentTransformEvent moved(entity);
    moved.flagValue = true;
    SendEvent(moved, {PARENT_CHILD_SYSTEM});
    // Lowered once the event has been sent; if it stayed up, the same move would be announced
    // again in every following frame.
    transform.modified = false;
}

}  // namespace Vantor
