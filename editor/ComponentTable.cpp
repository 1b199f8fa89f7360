/*
 * Keeps a compile-time table with one row per ComponentItem, and answers menu and inspector
 * requests by running the function pointers in the matching row. AddItem, RemoveItem, HasItem and
 * ItemLabel go through RowOf, which uses the item's value as the array index, so the row order
 * must equal the enum order. DrawComponentSections walks the same rows sorted by section rank
 * instead. Component data lives in World(); apart from the sorted list of row pointers, nothing is
 * cached here, so presence is looked up on each call.
 */
#include "ComponentTable.h"

#include <algorithm>
#include <array>

#include <imgui.h>

#include "editor/ComponentInspectors.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/Assert.h"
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

namespace {

template <typename T>
bool Has(Entity entity) {
    return World().HasComponent<T>(entity);
}

// Does nothing when the component is already there, so its current values survive and callers can
// add a companion component without checking first.
template <typename T>
void AddDefault(Entity entity) {
    if (!Has<T>(entity)) World().AddComponent(entity, T{});
}

// A missing component is skipped, which lets the combined removers below run on entities that hold
// only some of the parts.
template <typename T>
void Remove(Entity entity) {
    if (Has<T>(entity)) World().RemoveComponent<T>(entity);
}

// The section's fields: the inspector of T on the entity's component.
template <typename T, void (*Inspect)(T&)>
void Fields(Entity entity) {
    // The component must exist by now; DrawSection makes sure by testing the row's has first. The
    // inspector gets a reference, so its edits land in the component itself.
    Inspect(World().GetComponent<T>(entity));
}

void AddSprite(Entity entity) {
    AddDefault<SpriteComponent>(entity);
    // Runs even if AddDefault found a sprite, and would then load the default text over it.
    // AddItem prevents that by returning early when the entity already has the item.
    World().GetComponent<SpriteComponent>(entity).Deserialize(DEFAULT_SPRITE_TEXT);
}

// Logic brings stats along. Stats that were already present keep their values, because AddDefault
// leaves an existing component alone.
void AddLogic(Entity entity) {
    AddDefault<LogicComponent>(entity);
    AddDefault<StatsComponent>(entity);
}

void RemoveLogic(Entity entity) {
    Remove<LogicComponent>(entity);
    Remove<StatsComponent>(entity);
}

// Adds the shape and, if the entity has none yet, the one collider that both shapes share.
// Example: adding a circle to an entity with a box adds the circle component but keeps the
// existing collider, so no default circle shape is made for it.
void AddColliderShape(Entity entity, bool circle) {
    if (circle)
        AddDefault<CircleCollider2DComponent>(entity);
    else
        AddDefault<BoxCollider2DComponent>(entity);
    if (!Has<ColliderComponent>(entity))
        World().AddComponent(entity, ColliderComponent(MakeDefaultShape(circle ? ShapeType::Circle : ShapeType::Box)));
}

// The table stores functions that take just an entity, so these four wrappers fix the circle flag.
void AddCircle(Entity entity) { AddColliderShape(entity, true); }
void AddBox(Entity entity) { AddColliderShape(entity, false); }
void RemoveCircle(Entity entity) { RemoveColliderShape(entity, true); }
void RemoveBox(Entity entity) { RemoveColliderShape(entity, false); }

// A shape's section also edits the collider the shapes share.
template <typename Shape, void (*Inspect)(Shape&)>
void ShapeFields(Entity entity) {
    // With both a circle and a box on the entity, the shared collider's fields show up under both
    // headers and edit the same component.
    Inspect(World().GetComponent<Shape>(entity));
    if (Has<ColliderComponent>(entity)) InspectCollider(World().GetComponent<ColliderComponent>(entity));
}

using MP = MenuPlace;
using CI = ComponentItem;

// A component whose menus and section add, remove and edit only itself.
template <typename T, void (*Inspect)(T&)>
constexpr ComponentRow Plain(CI item, const char* menuLabel, MP add, MP remove, const char* section, int rank) {
    // Remove<T> fills both remover slots, so removing from a menu and from the section have the
    // same effect. Components with companions need a written-out row instead.
    return {item, menuLabel, add, remove, section, rank, Has<T>, AddDefault<T>, Remove<T>, Remove<T>, Fields<T, Inspect>};
}

// Fills the slot for a row whose section label is null; DrawSection returns before it would call
// this.
void NoFields(Entity) {}

// Position in this list is the item's index, while the number after the section label sets the
// inspector order: Transform stands fourth here but has rank 0 and is drawn first. The Logic row
// holds two different removers, one that takes the stats along and one that leaves them. Stats has
// no menu label or menu place of its own, yet still gets a section.
constexpr std::array ROWS = {
    ComponentRow{CI::Sprite, "Sprite Component", MP::ComponentMenu, MP::ComponentMenu, "Sprite", 1,
                 Has<SpriteComponent>, AddSprite, Remove<SpriteComponent>, Remove<SpriteComponent>,
                 Fields<SpriteComponent, InspectSprite>},
    Plain<AnimationComponent, InspectAnimation>(CI::Animation, "Animation Component", MP::ComponentMenu,
                                                MP::ComponentMenu, "Animation", 2),
    Plain<FadeComponent, InspectFade>(CI::Fade, "Fade Component", MP::ComponentMenu, MP::ComponentMenu, "Fade", 3),
    ComponentRow{CI::Transform, "Transform Component", MP::ComponentMenu, MP::ComponentMenu, "Transform", 0,
                 Has<TransformComponent>, AddDefault<TransformComponent>, Remove<TransformComponent>,
                 Remove<TransformComponent>, InspectPlacement},
    Plain<PlayerControllerComponent, InspectPlayerController>(
        CI::PlayerController, "Player Controller Component", MP::ComponentMenu, MP::ComponentMenu, "Player Controller", 11),
    ComponentRow{CI::Logic, "Logic Component", MP::ComponentMenu, MP::ComponentMenu, "Logic", 7,
                 Has<LogicComponent>, AddLogic, RemoveLogic, Remove<LogicComponent>,
                 Fields<LogicComponent, InspectLogic>},
    ComponentRow{CI::Cursor, "Cursor Component", MP::ComponentMenu, MP::ComponentMenu, nullptr, 0,
                 Has<CursorComponent>, AddDefault<CursorComponent>, Remove<CursorComponent>, Remove<CursorComponent>,
                 NoFields},
    Plain<ParticleEmitterComponent, InspectParticleEmitter>(CI::ParticleEmitter, "Particle Emitter Component",
                                                            MP::ComponentMenu, MP::ComponentMenu, "Particle Emitter", 13),
    Plain<ForegroundComponent, InspectForeground>(CI::Foreground, "Foreground Component", MP::ComponentMenu, MP::None,
                                                  "Foreground", 14),
    Plain<BackgroundComponent, InspectBackground>(CI::Background, "Background Component", MP::ComponentMenu, MP::None,
                                                  "Background", 15),
    Plain<MaskingComponent, InspectMasking>(CI::Masking, "Masking Component", MP::ComponentMenu, MP::ComponentMenu,
                                            "Masking", 17),
    Plain<LightComponent, InspectLight>(CI::Light, "Light Component", MP::ComponentMenu, MP::ComponentMenu, "Light", 18),
    ComponentRow{CI::CircleCollider, "Circle Collider", MP::CollidersMenu, MP::CollidersMenu, "Circle 2D Collider", 4,
                 Has<CircleCollider2DComponent>, AddCircle, RemoveCircle, RemoveCircle,
                 ShapeFields<CircleCollider2DComponent, InspectCircle>},
    ComponentRow{CI::BoxCollider, "Box Collider 2D", MP::CollidersMenu, MP::CollidersMenu, "Box2D Collider", 5,
                 Has<BoxCollider2DComponent>, AddBox, RemoveBox, RemoveBox,
                 ShapeFields<BoxCollider2DComponent, InspectBox>},
    Plain<RigidbodyComponent, InspectRigidbody>(CI::Rigidbody, "RigidBody", MP::TopLevel, MP::TopLevel, "RigidBody", 6),
    Plain<CameraComponent, InspectCamera>(CI::Camera, "Camera", MP::TopLevel, MP::TopLevel, "Camera", 9),
    Plain<AudioEmitterComponent, InspectSound>(CI::Sound, "Sound", MP::TopLevel, MP::TopLevel, "Sound", 12),
    Plain<UIComponent, InspectUI>(CI::UI, "UI", MP::TopLevel, MP::TopLevel, "UI", 10),
    Plain<TextComponent, InspectText>(CI::Text, "Text", MP::TopLevel, MP::TopLevel, "Text", 16),
    ComponentRow{CI::Soul, "Soul Component", MP::ComponentMenu, MP::TopLevel, "Soul", 19, Has<SoulComponent>,
                 AddDefault<SoulComponent>, Remove<SoulComponent>, Remove<SoulComponent>,
                 Fields<SoulComponent, InspectSoul>, "Soul"},
    Plain<StatsComponent, InspectStats>(CI::Stats, nullptr, MP::None, MP::None, "Stats", 8),
};
static_assert(ROWS.size() == static_cast<std::size_t>(ComponentItem::Count), "one row per ComponentItem");

// Guards the indexing in RowOf: if the first two rows were swapped, asking for Sprite would return
// the Animation row. The size check above can't notice that, since the count stays the same.
constexpr bool RowsInItemOrder() {
    for (std::size_t i = 0; i < ROWS.size(); ++i)
        if (ROWS[i].item != static_cast<ComponentItem>(i)) return false;
    return true;
}
static_assert(RowsInItemOrder(), "ROWS lists the items in ComponentItem order");

void DrawSection(Entity entity, const ComponentRow& row) {
    if (!row.sectionLabel || !row.has(entity)) return;
    // Every section has a button labelled "Remove Component"; the pushed label gives each one its
    // own ImGui id. The early return sits before the push so that PushID and PopID stay paired.
    ImGui::PushID(row.sectionLabel);
    if (ImGui::CollapsingHeader(row.sectionLabel)) {
        row.fields(entity);
        // Comes after the fields, so the component is not removed while its inspector still holds
        // a reference to it.
        if (ImGui::Button("Remove Component")) row.removeSection(entity);
    }
    ImGui::PopID();
}

}  // namespace

std::span<const ComponentRow> ComponentRows() { return ROWS; }

const ComponentRow& RowOf(ComponentItem item) {
    const auto index = static_cast<std::size_t>(item);
    // Count itself is rejected too: it equals ROWS.size(), one past the last row.
    VANTOR_ASSERT(index < ROWS.size(), "RowOf takes a ComponentItem below ComponentItem::Count");
    return ROWS[index];
}

const char* ItemLabel(ComponentItem item) {
    const char* label = RowOf(item).menuLabel;
    // Stats has a null menu label; callers get an empty string and never a null pointer.
    return label ? label : "";
}

bool HasItem(Entity entity, ComponentItem item) { return RowOf(item).has(entity); }

void AddItem(Entity entity, ComponentItem item) {
    // The alive test comes first so that HasItem is not asked about a dead entity. Adding an item
    // twice changes nothing, companions included: an entity with logic but no stats does not get
    // stats here.
    if (!World().IsAlive(entity) || HasItem(entity, item)) return;
    RowOf(item).add(entity);
}

void RemoveItem(Entity entity, ComponentItem item) {
    // No presence test is needed, because the row removers skip components that are missing.
    if (World().IsAlive(entity)) RowOf(item).remove(entity);
}

void RemoveColliderShape(Entity entity, bool circle) {
    if (circle)
        Remove<CircleCollider2DComponent>(entity);
    else
        Remove<BoxCollider2DComponent>(entity);
    // The shared collider goes only with the last shape. With a circle and a box, removing the
    // circle leaves the collider for the box; removing the box after that takes the collider too.
    const bool otherLeft = circle ? Has<BoxCollider2DComponent>(entity) : Has<CircleCollider2DComponent>(entity);
    if (!otherLeft) Remove<ColliderComponent>(entity);
}

void DrawComponentSections(Entity entity) {
    // Sorted once, on the first call, and reused. The stored pointers stay valid because ROWS is a
    // constant that lives as long as the program. Transform and Cursor both have rank 0; the
    // stable sort keeps their table order, and Cursor draws nothing anyway.
    static const auto bySection = [] {
        std::array<const ComponentRow*, ROWS.size()> order{};
        for (std::size_t i = 0; i < ROWS.size(); ++i) order[i] = &ROWS[i];
        std::stable_sort(order.begin(), order.end(),
                         [](const ComponentRow* a, const ComponentRow* b) { return a->sectionRank < b->sectionRank; });
        return order;
    }();
    // Each row checks for its component only when its turn comes, so a removal made in an earlier
    // section is already seen by the later ones.
    for (const ComponentRow* row : bySection) DrawSection(entity, *row);
}

}  // namespace Vantor
