/*
 * Defines the messages that pass between systems and the numbers that identify them. A sender
 * builds an event with its data, fills `receivers` and hands it to the dispatcher, as
 * EcsWorld::AddComponent does. A listener holding an Event reference checks the type and category
 * through virtual calls, then casts to the matching class to read the fields. The type alone does
 * not name one class: combined key events share it with their plain forms and differ in category.
 */
#pragma once
// Events: small values built by a sender and delivered synchronously to the systems whose
// bits the sender sets in `receivers`. Collision events live with the physics, the fade
// event with the graphics.
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "SystemIds.h"
#include "Types.h"

namespace Vantor {

// Each value is written out, so adding or removing an entry leaves the others unchanged.
enum EventType : std::int32_t {
    EV_KEY_PRESSED = 9,
    EV_KEY_RELEASED = 10,
    EV_KEY_TRIGGERED = 11,
    EV_MOUSE_DOUBLE_CLICK = 17,
    EV_ENTITY_CHANGE_STATE = 18,
    EV_ENTITY_MOVE = 19,
    EV_ENTITY_TELEPORT = 20,
    EV_FREEZE_CONTROLS = 26,
    EV_RESET_GAME = 28,
    EV_COLLISION_ENTER = 29,
    EV_COLLISION_STAY = 30,
    EV_COLLISION_EXIT = 31,
    EV_CAMERA_SHAKE = 32,
    EV_ENTITY_PICKED = 34,
    EV_FADE = 36,
    EV_ENTITY_CHANGE_SPRITE = 37,
    EV_VFX_CHANGE = 41,
    EV_PARENT_SET = 42,
    EV_PARENT_RESET = 43,
    EV_PARENT_TRANSFORM = 44,
    EV_CHILD_TRANSFORM = 47,
    EV_EDITOR_CREATE_OBJECT = 48,
    EV_EDITOR_COPY_OBJECT = 51,
    EV_EDITOR_PASTE_OBJECT = 52,
};

// Category bit flags returned by GetEventCat.
enum EventCategory : std::int32_t {
    // Each flag is a single bit, so one event can belong to several categories: CAT_INPUT |
    // CAT_KEYBOARD is 2 + 4 = 6. Test with &, not ==.
    CAT_INPUT = 2,
    CAT_KEYBOARD = 4,
    CAT_MOUSE = 8,
    CAT_GAME = 128,
    CAT_ENTITY = 256,
    CAT_ENTITY_MOTION = 512,
    CAT_COLLISION = 4096,
    CAT_TRIGGER = 8192,
    CAT_EFFECT = 16384,
    CAT_PARENT = 32768,
    CAT_CHILD = 65536,
    CAT_EDITOR = 131072,
};

// Receivers bits: bit n reaches the system whose SystemID is n.
using Receivers = std::bitset<32>;
// Receivers holds bits 0 to 31, and setting bit 32 or above would throw. A new system id must not
// reach NO_LISTENER either, or that system would start to receive the event of every AddComponent.
static_assert(NO_LISTENER >= SYSTEM_COUNT && NO_LISTENER < 32, "NO_LISTENER is a receiver bit no system owns");

// Receivers from SystemIDs: MakeReceivers({PHYSICS_SYSTEM, GRAPHICS_SYSTEM}).
inline Receivers MakeReceivers(std::initializer_list<int> ids) {
    Receivers bits;
    // Repeated ids are harmless. A negative id turns into a huge index, for which bitset::set
    // throws std::out_of_range.
    for (int id : ids) bits.set(static_cast<size_t>(id));
    return bits;
}

// Base of every event. The three pure virtual calls identify the concrete class; the data members
// below them are open for the sender to fill after construction.
class Event {
public:
    virtual std::int32_t GetEventCat() const = 0;
    virtual std::int32_t GetEventType() const = 0;
    virtual const char* GetEventName() const = 0;
    virtual bool GetFlag() const { return flag; }
    // The virtual call picks the concrete class's name, so an event without its own text still
    // identifies itself.
    virtual std::string ToString() const { return GetEventName(); }
    virtual ~Event() = default;

    // ChangeVFXEvent returns this as its category and KeyTriggeredCombinedEvent prints it, so a
    // nonzero value changes what those two report.
    std::uint64_t firstWord = 0;
    bool flag = false;
    // Starts with no bit set; the constructors here leave it so, and the sender has to choose the
    // receivers before dispatch.
    Receivers receivers;
};

// Supplies the three overrides that make an event class concrete. A class derived from one that
// used it inherits all three and can replace just one, as the combined key events do with the
// category.
#define VANTOR_EVENT_INFO(Cat, Type, Name)                                  \
    std::int32_t GetEventCat() const override { return Cat; }              \
    std::int32_t GetEventType() const override { return Type; }            \
    const char* GetEventName() const override { return Name; }

// ---- keyboard and mouse ---------------------------------------------------------------

class KeyEvent : public Event {
public:
    explicit KeyEvent(std::int32_t key) : keyCode(key) {}
    virtual std::int32_t GetKeyCode() const { return keyCode; }
    // None of the key classes below overrides this, so they all answer "None"; use keyCode to tell
    // keys apart.
    virtual const char* GetKeyName() const { return "None"; }
    std::int32_t keyCode;
};

class KeyPressEvent : public KeyEvent {
public:
    KeyPressEvent(std::int32_t key, std::int32_t repeats) : KeyEvent(key), repeatCount(repeats) {}
    VANTOR_EVENT_INFO(CAT_INPUT | CAT_KEYBOARD, EV_KEY_PRESSED, "EvKeyPressed")
    std::string ToString() const override;
    std::int32_t repeatCount;
};

// Keeps the type and name of KeyPressEvent, so a listener that checks only for EV_KEY_PRESSED gets
// this one too and has to look at the category to tell them apart.
class KeyPressCombinedEvent : public KeyPressEvent {
public:
    KeyPressCombinedEvent(std::int32_t key, std::int32_t repeats, std::int32_t modifierIndex)
        : KeyPressEvent(key, repeats), modifier(modifierIndex) {}
    // 38 is 2 + 4 + 32: the input and keyboard bits, plus a bit that EventCategory does not name.
    // Tests for input or keyboard therefore still match.
    std::int32_t GetEventCat() const override { return 38; }
    std::string ToString() const override;
    std::int32_t modifier;
};

class KeyReleaseEvent : public KeyEvent {
public:
    using KeyEvent::KeyEvent;
    VANTOR_EVENT_INFO(CAT_INPUT | CAT_KEYBOARD, EV_KEY_RELEASED, "EvKeyReleased")
    std::string ToString() const override;
};

// Reports EV_KEY_RELEASED like its base; only category 38 instead of 6 marks the combined form.
class KeyReleasedCombinedEvent : public KeyReleaseEvent {
public:
    KeyReleasedCombinedEvent(std::int32_t key, std::int32_t modifierIndex)
        : KeyReleaseEvent(key), modifier(modifierIndex) {}
    std::int32_t GetEventCat() const override { return 38; }
    std::string ToString() const override;
    std::int32_t modifier;
};

class KeyTriggeredEvent : public KeyEvent {
public:
    using KeyEvent::KeyEvent;
    VANTOR_EVENT_INFO(CAT_INPUT | CAT_KEYBOARD, EV_KEY_TRIGGERED, "EvKeyTriggered")
    std::string ToString() const override;
};

// Also keeps its base's type, EV_KEY_TRIGGERED, with category 38.
class KeyTriggeredCombinedEvent : public KeyTriggeredEvent {
public:
    KeyTriggeredCombinedEvent(std::int32_t key, std::int32_t modifierIndex)
        : KeyTriggeredEvent(key), modifier(modifierIndex) {}
    std::int32_t GetEventCat() const override { return 38; }
    std::string ToString() const override;
    std::int32_t modifier;
};

// Reuses KeyEvent for its code, but its category is CAT_MOUSE alone: 8 & CAT_INPUT is 0, so a
// filter on the input bit passes it over.
class MouseDoubleClickEvent : public KeyEvent {
public:
    using KeyEvent::KeyEvent;
    VANTOR_EVENT_INFO(CAT_MOUSE, EV_MOUSE_DOUBLE_CLICK, "EvMouseDoubleClick")
    std::string ToString() const override;
};

// ---- entities ---------------------------------------------------------------------------

class EntityEvent : public Event {
public:
    explicit EntityEvent(Entity e) : entity(e) {}
    Entity entity;
};

// EcsWorld::AddComponent sends this with `state` left at 0.
class EntChangeStateEvent : public EntityEvent {
public:
    explicit EntChangeStateEvent(Entity e) : EntityEvent(e) {}
    VANTOR_EVENT_INFO(CAT_ENTITY, EV_ENTITY_CHANGE_STATE, "EvEntityChangeState")
    std::int32_t state = 0;
};

class EntMoveEvent : public EntityEvent {
public:
    EntMoveEvent(Entity e, bool isMoving, glm::vec2 dir) : EntityEvent(e), moving(isMoving), direction(dir) {}
    VANTOR_EVENT_INFO(CAT_ENTITY_MOTION, EV_ENTITY_MOVE, "EvEntityMove")
    bool moving;
    // Stored as the sender gives it; nothing here scales it to unit length.
    glm::vec2 direction;
};

class EntTeleportEvent : public EntityEvent {
public:
    EntTeleportEvent(Entity e, glm::vec2 to) : EntityEvent(e), target(to) {}
    VANTOR_EVENT_INFO(CAT_ENTITY_MOTION, EV_ENTITY_TELEPORT, "EvEntityTeleport")
    glm::vec2 target;
};

// Concerns no single entity, so the inherited field holds NO_ENTITY and must not be used to look
// up components.
class FreezeControlEvent : public EntityEvent {
public:
    FreezeControlEvent() : EntityEvent(NO_ENTITY) {}
    VANTOR_EVENT_INFO(CAT_GAME, EV_FREEZE_CONTROLS, "EvFreezeControls")
};

class ResetGameEvent : public Event {
public:
    VANTOR_EVENT_INFO(CAT_GAME, EV_RESET_GAME, "EvResetGame")
};

class CameraShakeEvent : public Event {
public:
    explicit CameraShakeEvent(float shakeStrength) : strength(shakeStrength) {}
    VANTOR_EVENT_INFO(CAT_EFFECT, EV_CAMERA_SHAKE, "EvCameraShake")
    float strength;
};

// Base class and category are independent: this carries an entity yet reports CAT_GAME, so a
// filter on CAT_ENTITY does not find it.
class EntPickedEvent : public EntityEvent {
public:
    using EntityEvent::EntityEvent;
    VANTOR_EVENT_INFO(CAT_GAME, EV_ENTITY_PICKED, "EvEntityPicked")
};

class EntChangeSpriteEvent : public EntityEvent {
public:
    // The path is taken by value and moved, so the event owns its text and does not depend on the
    // sender's string.
    EntChangeSpriteEvent(Entity e, std::string path) : EntityEvent(e), texturePath(std::move(path)) {}
    VANTOR_EVENT_INFO(CAT_GAME, EV_ENTITY_CHANGE_SPRITE, "EvEntityChangeSprite")
    std::string texturePath;
};

// Its category is the first word, which every sender sets to 0.
class ChangeVFXEvent : public Event {
public:
    // Only the low 32 bits survive the cast. With firstWord at 0 the category is 0, which matches
    // no flag, so listeners must recognise this event by its type.
    std::int32_t GetEventCat() const override { return static_cast<std::int32_t>(firstWord); }
    std::int32_t GetEventType() const override { return EV_VFX_CHANGE; }
    const char* GetEventName() const override { return "EvVFXChange"; }
};

// ---- parent and child -------------------------------------------------------------------

class ParentEvent : public Event {
public:
    // Not an EntityEvent, although it has an `entity` field too; a cast to EntityEvent would be
    // wrong for parent and child events.
    explicit ParentEvent(Entity parentEntity, bool value = false) : entity(parentEntity), flagValue(value) {}
    Entity entity;
    bool flagValue;
};

class ChildEvent : public Event {
public:
    explicit ChildEvent(Entity childEntity, bool value = false) : entity(childEntity), flagValue(value) {}
    Entity entity;
    bool flagValue;
};

// The base's entity is the new parent.
class ParentSetEvent : public ParentEvent {
public:
    // Parent first, then child. Both are plain Entity values, so swapped arguments compile without
    // complaint.
    ParentSetEvent(Entity parentEntity, Entity childEntity) : ParentEvent(parentEntity), child(childEntity) {}
    VANTOR_EVENT_INFO(CAT_PARENT, EV_PARENT_SET, "EvParentSet")
    Entity child;
};

// The base's entity is the child to detach.
class ParentResetEvent : public ChildEvent {
public:
    // The same id goes into `entity` and `child`; changing one later leaves the other as it was.
    explicit ParentResetEvent(Entity childEntity) : ChildEvent(childEntity), child(childEntity) {}
    VANTOR_EVENT_INFO(CAT_CHILD, EV_PARENT_RESET, "EvParentReset")
    Entity child;
};

class ParentTransformEvent : public ParentEvent {
public:
    // Passes no flag, so flagValue stays false unless the sender sets it afterwards.
    explicit ParentTransformEvent(Entity parentEntity) : ParentEvent(parentEntity) {}
    VANTOR_EVENT_INFO(CAT_PARENT, EV_PARENT_TRANSFORM, "EvParentTransformUpdate")
    std::uint64_t words[2] = {0, 0};
};

// `flagValue` set: apply the local offsets again; clear: recompute them from the world.
class ChildTransformEvent : public ChildEvent {
public:
    // `dirty` is what listeners read back as flagValue.
    ChildTransformEvent(Entity childEntity, bool dirty) : ChildEvent(childEntity, dirty) {}
    VANTOR_EVENT_INFO(CAT_CHILD, EV_CHILD_TRANSFORM, "EvChildTransformUpdate")
};

// ---- editor ------------------------------------------------------------------------------

class EditorEvent : public Event {};

// The editor events have no data of their own; their type is the whole message.
class EditorCreateObjectEvent : public EditorEvent {
public:
    VANTOR_EVENT_INFO(CAT_EDITOR, EV_EDITOR_CREATE_OBJECT, "EvEditorCreateObject")
};

class EditorCopyObjectEvent : public EditorEvent {
public:
    VANTOR_EVENT_INFO(CAT_EDITOR, EV_EDITOR_COPY_OBJECT, "EvEditorCopyObject")
};

// Shares CAT_EDITOR with create and copy, so a listener can filter on the category first and then
// tell the three apart by type: 48, 51 or 52.
class EditorPasteObjectEvent : public EditorEvent {
public:
    VANTOR_EVENT_INFO(CAT_EDITOR, EV_EDITOR_PASTE_OBJECT, "EvEditorPasteObject")
};

}  // namespace Vantor
