#pragma once
// The components the editor knows, one row each: the item's label in the "Add Component" and
// "Delete Component" menus and where it sits there, its section in the inspector, and how it
// is tested for, added and removed. The menus, the sections and the rules all read this one
// table; a new component is one new row (and its enum value).
#include <span>

#include "engine/core/Types.h"

namespace Vantor {

// In the order of the menus: items of one menu place keep this order.
enum class ComponentItem {
    Sprite,
    Animation,
    Fade,
    Transform,
    PlayerController,
    Logic,
    Cursor,
    ParticleEmitter,
    Foreground,
    Background,
    Masking,
    Light,
    CircleCollider,
    BoxCollider,
    Rigidbody,
    Camera,
    Sound,
    UI,
    Text,
    Soul,
    Stats,
    Count
};

// Where an item sits in one of the two component menus.
enum class MenuPlace { None, ComponentMenu, CollidersMenu, TopLevel };

struct ComponentRow {
    ComponentItem item;
    // The menus' label; null for an item in neither menu.
    const char* menuLabel;
    MenuPlace addPlace;
    MenuPlace deletePlace;
    // The inspector section's header; null for a component without a section.
    const char* sectionLabel;
    // Sections are drawn by increasing rank.
    int sectionRank;
    bool (*has)(Entity);
    // Adds the component with its defaults (and what comes with it); the entity lacks it.
    void (*add)(Entity);
    // The menus' removal (taking along what came with it).
    void (*remove)(Entity);
    // The section's "Remove Component": only the section's own component.
    void (*removeSection)(Entity);
    // The section's fields; the entity has the component.
    void (*fields)(Entity);
    // The delete menu's label where it differs from `menuLabel`.
    const char* deleteLabel = nullptr;

    const char* MenuLabel(bool adding) const { return !adding && deleteLabel ? deleteLabel : menuLabel; }
};

// Every row, in ComponentItem order.
std::span<const ComponentRow> ComponentRows();
const ComponentRow& RowOf(ComponentItem item);

const char* ItemLabel(ComponentItem item);
bool HasItem(Entity entity, ComponentItem item);
// Adds the item's component with its defaults: a logic component comes with stats, a
// sprite with the default sprite text, a collider shape with the shared collider (when
// the entity has none) of the matching default shape. Nothing happens when the entity is
// dead or already has it.
void AddItem(Entity entity, ComponentItem item);
// Removes the item's component: logic takes its stats along; a collider shape takes the
// shared collider along when no shape of the other kind is left.
void RemoveItem(Entity entity, ComponentItem item);
// Removes one circle or box shape under the same rule (the inspector's "Remove Component").
void RemoveColliderShape(Entity entity, bool circle);

// Draws the sections of `entity`, one per component it has, each ending in "Remove
// Component". Structural edits (a removed component) take effect at once.
void DrawComponentSections(Entity entity);

}  // namespace Vantor
