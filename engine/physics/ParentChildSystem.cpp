/*
 * Keeps child transforms tied to their parents. ChildComponent stores the offsets and the flags
 * that say which way to copy, while HierarchyInfo holds the parent and children lists used for
 * walking the tree; SetParent and ResetParent change both together. Events mostly just raise
 * flags, and Update does the copying through Refresh. CollectDescendantsInto supplies the entities
 * to mark when something above them moves.
 */
#include "ParentChildSystem.h"

#include <algorithm>

#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/ChildComponent.h"

namespace Vantor {

namespace {

bool HasTransform(Entity entity) { return World().HasComponent<TransformComponent>(entity); }

void RemoveChildFrom(Entity parent, Entity child) {
    if (parent >= MAX_ENTITIES) return;
    auto& children = World().GetHierarchyInfo(parent).children;
    auto found = std::find(children.begin(), children.end(), child);
    // Erasing in place keeps the order of the remaining children.
    if (found != children.end()) children.erase(found);
}

// The character riding a parent keeps its size; its sprite faces the way the parent faces.
void FaceLikeParent(const TransformComponent& parent) {
    ControlledCharacter::Instance().facing = parent.scale.x < 0.f ? -1.f : 1.f;
}

void ApplyOffsets(const ChildComponent& link, TransformComponent& child, const TransformComponent& parent,
                  bool characterKeepsScale) {
    // Offsets are plain sums and are not turned by the parent's rotation: a local position of (2,
    // 1) under a parent at (10, 0) gives (12, 1) at any angle. Scale multiplies instead, so parent
    // 2 and local 0.5 give 1.
    child.position = link.localPosition + parent.position;
    child.z = link.localDepth + parent.z;
    child.rotation = link.localRotation + parent.rotation;
    if (characterKeepsScale)
        FaceLikeParent(parent);
    else
        child.scale = parent.scale * link.localScale;
}

void RecomputeOffsets(ChildComponent& link, const TransformComponent& child, const TransformComponent& parent,
                      bool characterKeepsScale) {
    // The inverse of ApplyOffsets: whatever is stored here makes the next apply reproduce the
    // child's present place.
    link.localPosition = child.position - parent.position;
    link.localDepth = child.z - parent.z;
    link.localRotation = child.rotation - parent.rotation;
    if (characterKeepsScale)
        FaceLikeParent(parent);
    else
        link.localScale = child.scale / parent.scale;
    link.resyncLocal = false;
}

}  // namespace

void ParentChildSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<ParentChildSystem>(MakeSignature<TransformComponent, ChildComponent>());
}

void ParentChildSystem::Shutdown() {}

void ParentChildSystem::Update() {
    EcsWorld& world = World();
    const Entity character = ControlledCharacter::Instance().entity;
    for (Entity child : entities) {
        auto& link = world.GetComponent<ChildComponent>(child);
        // The flags stay set when a link is skipped, so the pending copy happens once the parent
        // has a transform.
        if (link.parent == NO_ENTITY || !HasTransform(link.parent)) continue;
        Refresh(child, link, world.GetComponent<TransformComponent>(child), child == character);
    }
}

void ParentChildSystem::Refresh(Entity child, ChildComponent& link, TransformComponent& transform,
                                bool characterKeepsScale) {
    const auto& parent = World().GetComponent<TransformComponent>(link.parent);
    // Resync goes first because the child's own transform is the newer value; applying the old
    // offsets would snap it back. A dirty flag set at the same time survives and is handled by the
    // next refresh, using the new offsets.
    if (link.resyncLocal) {
        RecomputeOffsets(link, transform, parent, characterKeepsScale);
    } else if (link.isDirty) {
        ApplyOffsets(link, transform, parent, characterKeepsScale);
        // Descendants derive from this child's transform and must follow it. One that Update has
        // already visited in this pass catches up in the next.
        MarkDescendantsDirty(child);
        link.isDirty = false;
    } else if (link.followParent) {
        ApplyOffsets(link, transform, parent, characterKeepsScale);
    }
    // A size of exactly 0 would make the child vanish for good; it becomes 1 instead.
    if (transform.scale.x == 0.f) transform.scale.x = 1.f;
    if (transform.scale.y == 0.f) transform.scale.y = 1.f;
}

void ParentChildSystem::UpdateChild(Entity child) {
    EcsWorld& world = World();
    if (!world.HasComponent<ChildComponent>(child) || !HasTransform(child)) return;
    auto& link = world.GetComponent<ChildComponent>(child);
    if (link.parent == NO_ENTITY || !HasTransform(link.parent)) return;
    // Passes false even for the controlled character, so its scale takes part here like that of
    // any other child.
    Refresh(child, link, world.GetComponent<TransformComponent>(child), false);
}

std::vector<Entity> ParentChildSystem::CollectDescendants(Entity entity) const {
    // Returns a list of its own, separate from the scratch list that MarkDescendantsDirty reuses.
    std::vector<Entity> found;
    CollectDescendantsInto(entity, found);
    return found;
}

void ParentChildSystem::CollectDescendantsInto(Entity entity, std::vector<Entity>& found) const {
    found.clear();
    if (entity >= MAX_ENTITIES) return;
    EcsWorld& world = World();
    // Hierarchy records read from a file may form a cycle; nobody is collected twice. The
    // marks are cleared again on the way out, so the table is allocated once.
    std::vector<bool>& seen = collected;
    if (seen.empty()) seen.assign(MAX_ENTITIES, false);
    // Marking the start keeps it out of its own result when a cycle leads back to it.
    seen[entity] = true;
    auto appendChildrenOf = [&](Entity parent) {
        for (Entity child : world.GetHierarchyInfo(parent).children) {
            // A child without a ChildComponent is left out together with everything below it,
            // unless reached another way. MarkDescendantsDirty relies on this when it fetches the
            // component unchecked.
            if (child >= MAX_ENTITIES || seen[child] || !world.HasComponent<ChildComponent>(child)) continue;
            seen[child] = true;
            found.push_back(child);
        }
    };
    // Each entity's children are listed together, then each child's own descendants in turn:
    // a depth-first walk over the lists, kept on an explicit stack so deep chains cannot
    // exhaust the call stack.
    walk.clear();
    // Spans hold indices into found, not iterators, because found may reallocate as it grows. If A
    // has B and C, B has D, D has F and C has E, the result is B, C, D, F, E.
    std::size_t begin = found.size();
    appendChildrenOf(entity);
    walk.push_back({begin, found.size()});
    while (!walk.empty()) {
        Span& top = walk.back();
        if (top.next == top.end) {
            walk.pop_back();
            continue;
        }
        // The span is advanced before the push below, which may move the walk stack and leave top
        // dangling.
        const Entity child = found[top.next++];
        begin = found.size();
        appendChildrenOf(child);
        walk.push_back({begin, found.size()});
    }
    seen[entity] = false;
    // Clears just the marks that were set, so the cost follows the result's size, not
    // MAX_ENTITIES. A mark left behind would hide that entity from later calls.
    for (Entity descendant : found) seen[descendant] = false;
}

void ParentChildSystem::MarkDescendantsDirty(Entity entity) {
    EcsWorld& world = World();
    CollectDescendantsInto(entity, dirtied);
    for (Entity descendant : dirtied) world.GetComponent<ChildComponent>(descendant).isDirty = true;
}

bool ParentChildSystem::CanSetParent(Entity parent, Entity child) const {
    if (child == NO_ENTITY || parent == NO_ENTITY || child == parent) return false;
    EcsWorld& world = World();
    // Walk up from the parent: these would be the child's ancestors.
    int walked = 0;
    for (Entity ancestor = parent; ancestor != NO_ENTITY; ancestor = world.GetHierarchyInfo(ancestor).parent) {
        // Meeting the child means the link would close a loop. The step limit rejects overly long
        // chains and also ends the walk when the ancestors already form a cycle without the child.
        if (ancestor == child || ++walked > MAX_ANCESTORS) return false;
    }
    return true;
}

void ParentChildSystem::SetParent(Entity parent, Entity child) {
    if (!CanSetParent(parent, child)) return;
    EcsWorld& world = World();
    if (!world.HasComponent<ChildComponent>(child)) world.AddComponent(child, ChildComponent{});
    auto& link = world.GetComponent<ChildComponent>(child);
    // Both fields are set before UpdateChild so that it records offsets from the present
    // transforms and the child stays where it is: a child at 5 under a parent at 3 stores 2. If
    // the parent has no transform yet, the flag waits for a later Update.
    link.resyncLocal = true;
    link.parent = parent;
    UpdateChild(child);

    HierarchyInfo& info = world.GetHierarchyInfo(child);
    // The old list is cleaned before info.parent is overwritten. Setting the same parent again
    // therefore moves the child to the end of the list instead of listing it twice.
    if (info.parent != NO_ENTITY) RemoveChildFrom(info.parent, child);
    info.parent = parent;
    world.GetHierarchyInfo(parent).children.push_back(child);
}

void ParentChildSystem::ResetParent(Entity child) {
    if (child >= MAX_ENTITIES) return;
    EcsWorld& world = World();
    // The transform is not touched, so the child stays at its last place. Its own children remain
    // attached to it.
    if (world.HasComponent<ChildComponent>(child)) world.RemoveComponent<ChildComponent>(child);
    HierarchyInfo& info = world.GetHierarchyInfo(child);
    if (info.parent != NO_ENTITY) RemoveChildFrom(info.parent, child);
    info.parent = NO_ENTITY;
}

void ParentChildSystem::Receive(Event& event) {
    EcsWorld& world = World();
    switch (event.GetEventType()) {
        case EV_PARENT_SET:
            if (auto* set = dynamic_cast<ParentSetEvent*>(&event)) SetParent(set->entity, set->child);
            break;
        case EV_PARENT_RESET:
            if (auto* reset = dynamic_cast<ParentResetEvent*>(&event)) ResetParent(reset->entity);
            break;
        case EV_PARENT_TRANSFORM:
            // Marks the descendants but not the entity itself; they move in the next Update.
            if (auto* moved = dynamic_cast<ParentEvent*>(&event); moved && moved->entity < MAX_ENTITIES)
                MarkDescendantsDirty(moved->entity);
            break;
        case EV_CHILD_TRANSFORM:
            if (auto* changed = dynamic_cast<ChildTransformEvent*>(&event); changed && changed->entity < MAX_ENTITIES) {
                if (world.HasComponent<ChildComponent>(changed->entity)) {
                    // A true flagValue means the stored offsets are to be applied to the
                    // transform; false means the transform moved and the offsets are to be taken
                    // from it.
                    auto& link = world.GetComponent<ChildComponent>(changed->entity);
                    (changed->flagValue ? link.isDirty : link.resyncLocal) = true;
                }
                MarkDescendantsDirty(changed->entity);
            }
            break;
        default:
            break;
    }
}

}  // namespace Vantor
