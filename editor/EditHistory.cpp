/*
 * Turns each finished edit of the scene into a step that can be run backwards or forwards. An edit
 * compares two captures of an entity, or two texts of a scene part, and pushes what differs;
 * creation, deletion, copy and paste push steps of their own. Undo and Redo pop a step from one
 * stack, pass it to Invert and, when that succeeds, push it on the other. Steps refer to entities
 * by an index into the shared target table, which Restore rebinds when an entity comes back.
 * Captures must be taken while the entity is alive, so deletions are recorded before they happen
 * and creations after.
 */
#include "EditHistory.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "editor/EditorLog.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TextForm.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeComponent.h"
#include "engine/graphics/MaskingComponent.h"
#include "engine/graphics/TileMapText.h"
#include "game/SceneManager.h"
#include "game/StatsComponent.h"

namespace Vantor {

namespace {

// Hierarchy records read from a file may link in a circle; descendants are followed no deeper.
constexpr int MAX_DESCENDANT_DEPTH = 64;

// Capture skips this type in the component list and stores it inside the link instead, because the
// component names a parent entity whose id may differ after a restore. ApplyLink writes it back.
ComponentType LinkType() { return GetComponentType<ChildComponent>(); }

// The tile map's tiles go through the level's tile text, which needs an atlas name.
constexpr const char* UNDO_ATLAS = "undo";

// Exactly one character, which lets RestoreUnsaved take the active flag from position 0 and the
// component's own part from position 1 on.
const char* Flag(bool value) { return value ? "1" : "0"; }

// The fields the inspector edits that no entity record keeps, as text: every component's
// active flag, a fade's direction, a mask's switch, the stats' level choice, and the tile
// map's tiles (the level keeps them apart, under "Tileset").
std::string UnsavedState(BaseComponent& component) {
    // The active flag comes first for every component, followed by at most one part of the type's
    // own. An active fade that is fading out gives "10", and active stats at level 3 give "13".
    std::string text = Flag(component.active);
    if (const auto* fade = dynamic_cast<const FadeComponent*>(&component)) return text + Flag(fade->fadingIn);
    if (const auto* mask = dynamic_cast<const MaskingComponent*>(&component)) return text + Flag(mask->maskActive);
    if (const auto* stats = dynamic_cast<const StatsComponent*>(&component)) return text + std::to_string(stats->level);
    if (const auto* map = dynamic_cast<const TileMapComponent*>(&component))
        return text + TileSetToText(UNDO_ATLAS, map->tiles);
    return text;
}

// The reverse of UnsavedState, so the two must be changed together: same order, same type tests.
// An empty text leaves the component untouched.
void RestoreUnsaved(BaseComponent& component, const std::string& text) {
    if (text.empty()) return;
    component.active = text[0] == '1';
    const std::string own = text.substr(1);
    if (auto* fade = dynamic_cast<FadeComponent*>(&component)) {
        fade->fadingIn = own == "1";
    } else if (auto* mask = dynamic_cast<MaskingComponent*>(&component)) {
        mask->maskActive = own == "1";
    } else if (auto* stats = dynamic_cast<StatsComponent*>(&component)) {
        TextForm::ToInt(own, stats->level);
    } else if (auto* map = dynamic_cast<TileMapComponent*>(&component)) {
        TileSetRead read;
        std::string problem;
        // The tiles are replaced only when the text could be read; otherwise the map keeps the
        // tiles it has, and no console line is written.
        if (TileSetFromText(own, read, problem)) map->tiles = std::move(read.tiles);
    }
}

// Compares field by field, so a field added to ChildComponent has to be added here too, or an edit
// that changes only that field would record no link change.
bool SameChild(const ChildComponent& a, const ChildComponent& b) {
    return a.isDirty == b.isDirty && a.resyncLocal == b.resyncLocal && a.followParent == b.followParent &&
           a.parent == b.parent && a.localPosition == b.localPosition && a.localDepth == b.localDepth &&
           a.localScale == b.localScale && a.localRotation == b.localRotation;
}

// The child records are compared only when both sides have the component; without it, `child`
// merely holds default values.
bool SameLink(const EditHistory::Link& a, const EditHistory::Link& b) {
    return a.parent == b.parent && a.indexInParent == b.indexInParent && a.hasChildComponent == b.hasChildComponent &&
           (!a.hasChildComponent || SameChild(a.child, b.child));
}

// Reads a stored text form back into a component; a reader that fails is reported, and the
// component keeps what it read up to the failure.
void ReadInto(BaseComponent& component, const std::string& body, const char* typeName) {
    // The result is dropped on purpose: an error left over from an earlier read would otherwise be
    // reported against this component.
    TextForm::TakeError();
    std::string problem;
    try {
        component.Deserialize(body);
        problem = TextForm::TakeError();
    } catch (const std::exception& failure) {
        // Exceptions end here, so one component that cannot be read does not keep Apply from
        // writing the entity's remaining components and its link.
        problem = failure.what();
    } catch (...) {
        problem = "unreadable text";
    }
    if (!problem.empty()) EditorLog(std::string("undo: the ") + typeName + " text did not read back: " + problem);
}

const char* TypeName(const ComponentInfo& info) { return info.record.name[0] != '\0' ? info.record.name : "component"; }

// A linear search of the active list. An entity that is not in it yields the list's size, one past
// the last valid index.
std::uint32_t ActiveIndexOf(Entity entity) {
    const std::vector<Entity>& active = World().GetActiveEntities();
    return static_cast<std::uint32_t>(std::find(active.begin(), active.end(), entity) - active.begin());
}

// `roots` and every descendant of theirs that lives, each once, in active-list order.
std::vector<Entity> WithDescendants(const std::vector<Entity>& roots) {
    EcsWorld& world = World();
    // `found` does two jobs: it drops an entity reached twice, as when a parent and its child are
    // both among the roots, and it stops the walk when hierarchy records form a circle.
    std::unordered_set<Entity> found;
    std::vector<std::pair<Entity, int>> pending;
    for (Entity root : roots) pending.push_back({root, 0});
    while (!pending.empty()) {
        const auto [entity, depth] = pending.back();
        pending.pop_back();
        // Roots have depth 0, so entities down to depth 64 are taken and those at 65 are skipped.
        if (!world.IsAlive(entity) || depth > MAX_DESCENDANT_DEPTH || !found.insert(entity).second) continue;
        for (Entity child : world.GetHierarchyInfo(entity).children) pending.push_back({child, depth + 1});
    }
    std::vector<Entity> ordered;
    // The walk above finds entities in no useful order. Going through the active list sorts them
    // by active index, the order in which Restore later puts them back.
    for (Entity entity : world.GetActiveEntities())
        if (found.count(entity) != 0) ordered.push_back(entity);
    return ordered;
}

// Moves into `was` and `now` the texts of the types whose presence or text differs between
// the full lists `before` and `after` (both in type order); a type one side lacks is marked
// absent on that side.
void KeepDifferences(std::vector<EditHistory::ComponentText>& before, std::vector<EditHistory::ComponentText>& after,
                     std::vector<EditHistory::ComponentText>& was, std::vector<EditHistory::ComponentText>& now) {
    // Merges the two lists like sorted sequences, which works because Capture visits the types in
    // increasing order. With types 2 and 5 before and 2 and 7 after, 2 is compared, 5 counts as
    // removed and 7 as added.
    auto old = before.begin();
    auto fresh = after.begin();
    while (old != before.end() || fresh != after.end()) {
        const bool onlyOld = fresh == after.end() || (old != before.end() && old->type < fresh->type);
        const bool onlyFresh = old == before.end() || (fresh != after.end() && fresh->type < old->type);
        if (onlyOld) {
            // The absent marker is what makes Apply remove the component when this side is
            // written. Both lists gain an entry in every case, so they stay equally long.
            now.push_back({old->type, false, {}});
            was.push_back(std::move(*old++));
        } else if (onlyFresh) {
            was.push_back({fresh->type, false, {}});
            now.push_back(std::move(*fresh++));
        } else {
            if (old->body != fresh->body || old->unsaved != fresh->unsaved) {
                was.push_back(std::move(*old));
                now.push_back(std::move(*fresh));
            }
            ++old;
            ++fresh;
        }
    }
}

// What a console line calls the entity a step is about.
std::string Describe(const EditHistory::EntityState& state) {
    return !state.name.empty() ? "\"" + state.name + "\"" : "an entity";
}

}  // namespace

EditHistory& EditorHistory() {
    // Built on the first call and shared by all callers afterwards.
    static EditHistory history;
    return history;
}

// ---- targets ----------------------------------------------------------------------------

std::uint32_t EditHistory::TargetFor(Entity entity) {
    const EntityHandle handle = World().HandleOf(entity);
    const auto found = targetOf.find(entity);
    // The id alone is not enough, as ids are reused. When the stored handle no longer matches, the
    // entity gets a new target, and the old slot keeps its old handle so that older steps do not
    // act on the newcomer.
    if (found != targetOf.end() && targets[found->second] == handle) return found->second;
    const auto target = static_cast<std::uint32_t>(targets.size());
    targets.push_back(handle);
    targetOf[entity] = target;
    return target;
}

Entity EditHistory::Resolve(std::uint32_t target) const {
    // NO_TARGET is larger than any index in use, so it fails the range check and gives NO_ENTITY
    // without a special case.
    return target < targets.size() ? World().Resolve(targets[target]) : NO_ENTITY;
}

// ---- reading and writing one entity -----------------------------------------------------

EditHistory::EntityState EditHistory::Capture(Entity entity) {
    // Produces a full state of a living entity, except for `activeIndex`, which stays 0 here;
    // callers that build an ExistStep fill it in. Targets for the entity and its parent are
    // created on the way if needed.
    EcsWorld& world = World();
    EntityState state;
    state.target = TargetFor(entity);
    state.id = entity;
    const HierarchyInfo& info = world.GetHierarchyInfo(entity);
    state.hasNames = true;
    state.name = info.name;
    state.tag = info.tag;
    state.archetypeName = info.archetypeName;
    state.hasLink = true;
    // A parent that is no longer alive is treated as none: the link keeps NO_TARGET and the state
    // describes a root.
    if (info.parent != NO_ENTITY && world.IsAlive(info.parent)) {
        state.link.parent = TargetFor(info.parent);
        const std::vector<Entity>& siblings = world.GetHierarchyInfo(info.parent).children;
        state.link.indexInParent =
            static_cast<std::uint32_t>(std::find(siblings.begin(), siblings.end(), entity) - siblings.begin());
    }
    if (world.HasComponent<ChildComponent>(entity)) {
        state.link.hasChildComponent = true;
        state.link.child = world.GetComponent<ChildComponent>(entity);
    }
    const Signature signature = world.GetSignature(entity);
    for (ComponentType type = 0; type < COMPONENT_TYPE_COUNT; ++type) {
        if (!signature.test(type) || type == LinkType()) continue;
        const ComponentInfo* component = world.Catalog().Find(type);
        if (!component) continue;
        // A type whose record is rebuilt at run time keeps only its membership.
        BaseComponent& value = component->get(world, entity);
        std::string body = component->record.writesBody ? value.Serialize() : std::string();
        // The unsaved part is stored for every listed type, including those whose body is left
        // empty.
        state.components.push_back({type, true, std::move(body), UnsavedState(value)});
    }
    return state;
}

// Writes only the parts the state carries. A component type that is not listed stays as it is,
// which lets the same method serve the partial states of a change and the full states of a
// restore.
void EditHistory::Apply(Entity entity, const EntityState& state) {
    EcsWorld& world = World();
    if (state.hasNames) {
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = state.name;
        info.tag = state.tag;
        info.archetypeName = state.archetypeName;
        // Restore hands over a blank record for an entity it brought back, so the record's own id
        // has to be set again.
        info.entity = entity;
    }
    for (const ComponentText& text : state.components) {
        const ComponentInfo* component = world.Catalog().Find(text.type);
        if (!component) continue;
        const bool has = world.GetSignature(entity).test(text.type);
        if (text.present && has) {
            ReadInto(component->get(world, entity), text.body, TypeName(*component));
            RestoreUnsaved(component->get(world, entity), text.unsaved);
        } else if (text.present) {
            // The component is filled in before it is added, so the world receives the stored
            // values rather than the defaults.
            const std::unique_ptr<BaseComponent> made = component->make();
            ReadInto(*made, text.body, TypeName(*component));
            RestoreUnsaved(*made, text.unsaved);
            component->add(world, entity, *made);
        } else if (has) {
            component->remove(world, entity);
        }
    }
    if (state.hasLink) ApplyLink(entity, state.link);
    // Children follow their parent's transform as they do after an inspector edit.
    const auto movesTransform = [](const ComponentText& text) { return text.type == GetComponentType<TransformComponent>(); };
    // A state that lists no transform, such as a change of a fade alone, sends nothing. Neither
    // does an entity Restore has just revived: its child list is still empty here, as links are
    // applied afterwards.
    if (!world.GetHierarchyInfo(entity).children.empty() &&
        std::any_of(state.components.begin(), state.components.end(), movesTransform)) {
        ParentTransformEvent moved(entity);
        moved.flagValue = true;
        SendEvent(moved, {PARENT_CHILD_SYSTEM});
    }
}

void EditHistory::ApplyLink(Entity entity, const Link& link) {
    EcsWorld& world = World();
    HierarchyInfo& info = world.GetHierarchyInfo(entity);
    const Entity parent = Resolve(link.parent);
    // Resolve gives NO_ENTITY both for a root and for a lost parent. Only the second case has a
    // real target in the link, and only that one is reported.
    if (link.parent != NO_TARGET && parent == NO_ENTITY)
        EditorLog("\"" + info.name + "\" stays a root: the parent it had no longer exists");
    // Detaching comes before inserting, even under the same parent: it prevents a double entry and
    // makes the stored index count only the other siblings. Moving C back to index 0 in A, B, C
    // first leaves A, B and then gives C, A, B.
    if (info.parent != NO_ENTITY && info.parent < MAX_ENTITIES) {
        std::vector<Entity>& siblings = world.GetHierarchyInfo(info.parent).children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), entity), siblings.end());
    }
    info.parent = parent;
    if (parent != NO_ENTITY) {
        std::vector<Entity>& siblings = world.GetHierarchyInfo(parent).children;
        // The parent may have fewer children now than when the state was taken. A stored index of
        // 4 in a list of 2 becomes 2, which appends the entity.
        const std::size_t index = std::min<std::size_t>(link.indexInParent, siblings.size());
        siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), entity);
    }
    const bool has = world.HasComponent<ChildComponent>(entity);
    if (link.hasChildComponent) {
        ChildComponent child = link.child;
        // The stored id can be out of date if the parent came back under another one, so the
        // resolved parent replaces it.
        if (parent != NO_ENTITY) child.parent = parent;
        if (has)
            world.GetComponent<ChildComponent>(entity) = child;
        else
            world.AddComponent(entity, child);
    } else if (has) {
        world.RemoveComponent<ChildComponent>(entity);
    }
}

// ---- gestures ---------------------------------------------------------------------------

void EditHistory::BeginEdit(Entity entity) {
    if (!World().IsAlive(entity)) return;
    OpenEdit& open = openEdits[entity];
    // Nested calls only raise the depth. Capturing again would replace the state from before the
    // gesture with one from its middle.
    if (open.depth++ == 0) open.before = Capture(entity);
}

void EditHistory::EndEdit(Entity entity) {
    const auto found = openEdits.find(entity);
    // An end without a beginning is ignored, which also covers gestures still open when Clear ran.
    if (found == openEdits.end()) return;
    if (--found->second.depth > 0) return;
    // Moved out first, because erasing the entry destroys the OpenEdit that holds it.
    EntityState before = std::move(found->second.before);
    openEdits.erase(found);
    // The entity died (or its id was handed on) during the gesture: nothing to record.
    if (Resolve(before.target) != entity) return;
    EntityState after = Capture(entity);

    ChangeStep step;
    step.target = before.target;
    if (before.name != after.name || before.tag != after.tag || before.archetypeName != after.archetypeName) {
        step.before.hasNames = step.after.hasNames = true;
        step.before.name = std::move(before.name);
        step.before.tag = std::move(before.tag);
        step.before.archetypeName = std::move(before.archetypeName);
        step.after.name = after.name;
        step.after.tag = after.tag;
        step.after.archetypeName = after.archetypeName;
    }
    if (!SameLink(before.link, after.link)) {
        step.before.hasLink = step.after.hasLink = true;
        step.before.link = before.link;
        step.after.link = after.link;
    }
    KeepDifferences(before.components, after.components, step.before.components, step.after.components);
    // Looking at the `before` list is enough: KeepDifferences adds to both lists together, so one
    // is empty exactly when the other is.
    if (!step.before.hasNames && !step.before.hasLink && step.before.components.empty()) return;
    // The name rides along for console lines; Apply writes it only with hasNames.
    if (!step.before.hasNames) step.before.name = step.after.name = after.name;
    Push(std::move(step));
}

void EditHistory::AddPart(ScenePart part) {
    for (const ScenePart& known : parts)
        if (known.name == part.name) return;
    // Parts are only ever appended, and Clear leaves them registered. PartStep and the open part
    // gestures rely on this, since they store a part's index.
    parts.push_back(std::move(part));
}

namespace {
std::size_t PartIndex(const std::vector<EditHistory::ScenePart>& parts, const std::string& name) {
    for (std::size_t index = 0; index < parts.size(); ++index)
        if (parts[index].name == name) return index;
    // The size stands for an unknown name. BeginPartEdit refuses it, so EndPartEdit finds no open
    // gesture under that index and returns as well.
    return parts.size();
}
}  // namespace

void EditHistory::BeginPartEdit(const std::string& name) {
    const std::size_t index = PartIndex(parts, name);
    if (index == parts.size()) return;
    if (openPartEdits[index]++ == 0) partBefore[index] = parts[index].read();
}

void EditHistory::EndPartEdit(const std::string& name) {
    const std::size_t index = PartIndex(parts, name);
    const auto found = openPartEdits.find(index);
    if (found == openPartEdits.end() || --found->second > 0) return;
    openPartEdits.erase(found);
    PartStep step{index, std::move(partBefore[index]), parts[index].read()};
    partBefore.erase(index);
    // The whole texts are compared, so a gesture that ends where it began leaves no step.
    if (step.before != step.after) Push(std::move(step));
}

// ---- creation, deletion, copy and paste -------------------------------------------------

void EditHistory::RecordCreated(const std::vector<Entity>& entities, int objectCountBefore) {
    ExistStep step;
    step.created = true;
    for (Entity entity : WithDescendants(entities)) {
        step.entities.push_back(Capture(entity));
        step.entities.back().activeIndex = ActiveIndexOf(entity);
    }
    if (step.entities.empty()) return;
    // Without a count from the caller both fields stay -1, which tells Invert to leave the scene's
    // object number alone.
    if (objectCountBefore >= 0) {
        step.objectCountBefore = objectCountBefore;
        step.objectCountAfter = SceneManager::Instance().objectCount;
    }
    Push(std::move(step));
}

void EditHistory::RecordDeleting(const std::vector<Entity>& roots) {
    ExistStep step;
    step.created = false;
    for (Entity entity : WithDescendants(roots)) {
        step.entities.push_back(Capture(entity));
        step.entities.back().activeIndex = ActiveIndexOf(entity);
    }
    if (!step.entities.empty()) Push(std::move(step));
}

void EditHistory::Copy(Entity source) {
    if (!World().IsAlive(source)) return;
    // The step remembers the previous source as well. After copying A and then B it holds A and B,
    // and undoing it makes A the source again.
    CopyStep step{copyTarget, TargetFor(source)};
    copyTarget = step.after;
    copySource = source;
    Push(step);
}

std::vector<Entity> EditHistory::Paste(const std::vector<Entity>& selection) {
    // The source is looked up by target rather than through `copySource`, so an object that was
    // deleted and brought back under another id can still be pasted.
    const Entity source = Resolve(copyTarget);
    if (source == NO_ENTITY) {
        EditorLog(copyTarget == NO_TARGET ? "nothing to paste: copy an object first (Ctrl+C)"
                                          : "nothing to paste: the copied object no longer exists");
        return {};
    }
    std::vector<Entity> clones;
    for (Entity selected : selection) {
        if (!World().IsAlive(selected)) continue;
        const Entity clone = SceneManager::Instance().CloneEntity(source, true);
        if (clone == NO_ENTITY) continue;
        clones.push_back(clone);
        pastedEntities.push_back(clone);
        lastPasted = clone;
    }
    // When no clone was made nothing is pushed, so the redo list survives.
    if (clones.empty()) return clones;
    ExistStep step;
    step.pasted = true;
    for (Entity clone : clones) {
        step.entities.push_back(Capture(clone));
        step.entities.back().activeIndex = ActiveIndexOf(clone);
    }
    Push(std::move(step));
    return clones;
}

// ---- the two stacks ---------------------------------------------------------------------

void EditHistory::Push(Step step) {
    undoStack.push_back(std::move(step));
    if (undoStack.size() > MAX_STEPS) undoStack.pop_front();
    // The undone steps were recorded against a scene this new step has just changed, so replaying
    // them would no longer fit.
    redoStack.clear();
}

bool EditHistory::Undo() {
    if (undoStack.empty()) return false;
    // Inverting now could change an entity in the middle of its gesture, and EndEdit would then
    // record the undo's changes as part of that gesture.
    if (Editing()) {
        EditorLog("undo waits until the current edit ends");
        return false;
    }
    Step step = std::move(undoStack.back());
    undoStack.pop_back();
    // The step has already left the undo stack, so a failed inversion drops it and the next call
    // goes on with the step before it.
    if (!Invert(step, true)) return false;
    redoStack.push_back(std::move(step));
    return true;
}

bool EditHistory::Redo() {
    if (redoStack.empty()) return false;
    if (Editing()) {
        EditorLog("redo waits until the current edit ends");
        return false;
    }
    Step step = std::move(redoStack.back());
    redoStack.pop_back();
    if (!Invert(step, false)) return false;
    // Added directly rather than through Push, which would clear the redo steps still waiting.
    undoStack.push_back(std::move(step));
    return true;
}

void EditHistory::Clear() {
    undoStack.clear();
    redoStack.clear();
    // Steps hold indices into this table, so it may only be emptied together with both stacks and
    // the copy target.
    targets.clear();
    targetOf.clear();
    openEdits.clear();
    openPartEdits.clear();
    partBefore.clear();
    copyTarget = NO_TARGET;
    copySource = NO_ENTITY;
    lastPasted = NO_ENTITY;
    pastedEntities.clear();
}

// The step is taken by reference because Remove refreshes the states inside it, and the caller
// then stores the changed step on the other stack.
bool EditHistory::Invert(Step& step, bool undoing) {
    const char* action = undoing ? "undo" : "redo";
    if (auto* change = std::get_if<ChangeStep>(&step)) {
        const Entity entity = Resolve(change->target);
        if (entity == NO_ENTITY) {
            EditorLog(std::string("cannot ") + action + " the change of " + Describe(change->before) +
                      ": it no longer exists (the game destroyed it or reused its id); the step is dropped");
            return false;
        }
        Apply(entity, undoing ? change->before : change->after);
        return true;
    }
    if (auto* part = std::get_if<PartStep>(&step)) {
        parts[part->part].write(undoing ? part->before : part->after);
        return true;
    }
    if (auto* copy = std::get_if<CopyStep>(&step)) {
        copyTarget = undoing ? copy->before : copy->after;
        copySource = Resolve(copyTarget);
        return true;
    }
    auto& exist = std::get<ExistStep>(step);
    // Undoing a creation and redoing a deletion both remove; redoing a creation and undoing a
    // deletion both restore.
    const bool removing = exist.created == undoing;
    if (!(removing ? Remove(exist) : Restore(exist))) return false;
    if (exist.objectCountBefore >= 0)
        SceneManager::Instance().objectCount = undoing ? exist.objectCountBefore : exist.objectCountAfter;
    if (exist.pasted && removing) {
        // Steps are undone newest first, so this step's clones are the last ones in the list, and
        // as many are popped as the step has entities.
        for (std::size_t count = 0; count < exist.entities.size() && !pastedEntities.empty(); ++count)
            pastedEntities.pop_back();
    } else if (exist.pasted) {
        for (const EntityState& state : exist.entities) pastedEntities.push_back(Resolve(state.target));
    }
    if (exist.pasted) lastPasted = pastedEntities.empty() ? NO_ENTITY : pastedEntities.back();
    return true;
}

bool EditHistory::Remove(ExistStep& step) {
    EcsWorld& world = World();
    std::vector<Entity> entities;
    // Every entity is resolved before anything is touched, so a missing one ends the step with the
    // scene unchanged.
    for (const EntityState& state : step.entities) {
        const Entity entity = Resolve(state.target);
        if (entity == NO_ENTITY) {
            EditorLog("cannot remove " + Describe(state) +
                      " again: it no longer exists (the game destroyed it or reused its id); the step is dropped");
            return false;
        }
        entities.push_back(entity);
    }
    // Kept afresh, so that bringing them back gives them as they are now.
    for (std::size_t index = 0; index < entities.size(); ++index) {
        const std::uint32_t activeIndex = ActiveIndexOf(entities[index]);
        step.entities[index] = Capture(entities[index]);
        step.entities[index].activeIndex = activeIndex;
    }
    // The active list may have changed order since the step was recorded. Restore inserts in the
    // order of this list, and ascending places mean the entities in front are put back first.
    std::sort(step.entities.begin(), step.entities.end(),
              [](const EntityState& a, const EntityState& b) { return a.activeIndex < b.activeIndex; });
    for (Entity entity : entities) world.QueueEntityDeletion(entity);
    world.ProcessEntityDeletions();
    // Their children were queued again as orphans; they are gone already.
    auto& pending = world.pendingDeletions;
    // An entry left in the queue would name an id that Restore may bring back, and the next round
    // of deletions would then take the revived entity.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](Entity entity) {
                                     return std::find(entities.begin(), entities.end(), entity) != entities.end();
                                 }),
                  pending.end());
    return true;
}

bool EditHistory::Restore(ExistStep& step) {
    EcsWorld& world = World();
    std::vector<Entity> entities;
    for (const EntityState& state : step.entities) {
        Entity entity = Resolve(state.target);
        if (entity != NO_ENTITY) {
            // Still waiting in the deletion queue (a deleted parent's children go a frame later).
            auto& pending = world.pendingDeletions;
            pending.erase(std::remove(pending.begin(), pending.end(), entity), pending.end());
            entities.push_back(entity);
            continue;
        }
        // The old id and old place in the active list are tried first; a fresh entity is made only
        // when that id cannot be revived.
        entity = world.ReviveEntity(state.id, state.activeIndex);
        if (entity == NO_ENTITY) entity = world.CreateEntity();
        if (entity == NO_ENTITY) {
            EditorLog("cannot bring back " + Describe(state) + ": every entity id is in use");
            break;
        }
        // Rebinding the slot keeps the other steps working. If target 7 meant id 12 and the entity
        // returns as id 30, a change step that names target 7 now resolves to 30.
        targets[state.target] = world.HandleOf(entity);
        targetOf[entity] = state.target;
        // Starts from a blank record, so no parent or children of an earlier life remain;
        // ApplyLink fills both in again.
        world.GetHierarchyInfo(entity) = HierarchyInfo{};
        entities.push_back(entity);
    }
    // Components and names first, then the links, so that each parent exists; siblings go
    // back in the order they stood so each lands at its old place among its parent's children.
    std::vector<std::size_t> order;
    // Runs over `entities`, which may be shorter than the step's list after the break above. Both
    // share the same order from the front, so one index fits both.
    for (std::size_t index = 0; index < entities.size(); ++index) {
        EntityState withoutLink = step.entities[index];
        withoutLink.hasLink = false;
        Apply(entities[index], withoutLink);
        order.push_back(index);
    }
    // With A, B and C all gone, linking in the order C, B, A would clamp C to place 0 and end as
    // A, C, B. Ascending indices 0, 1, 2 give A, B, C.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return step.entities[a].link.indexInParent < step.entities[b].link.indexInParent;
    });
    for (std::size_t index : order) ApplyLink(entities[index], step.entities[index].link);
    // False when some entity could not be brought back. Those that were stay in the scene, and the
    // caller drops the step.
    return entities.size() == step.entities.size();
}

}  // namespace Vantor
