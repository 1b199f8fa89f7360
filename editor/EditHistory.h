#pragma once
// Undo and redo of the editor's edits.
//
// Editor code reaches the one history through EditorHistory(). A gesture that changes one
// entity over several frames (a gizmo drag, an inspector field from activation until it is
// let go) is bracketed so that it becomes one undo step:
//
//     EditorHistory().BeginEdit(entity);  // the gesture starts: the entity's state is kept
//     ...                                 // any number of frames of changes
//     EditorHistory().EndEdit(entity);    // it ends: one step if the entity changed, else none
//
// Gestures nest per entity: only the outermost BeginEdit keeps the state and only its
// matching EndEdit records. What belongs to the level rather than to an entity (its camera
// and start, the physics settings, the layers, the tile map) is a scene part: a name with a
// reader and a writer of its whole state as text, bracketed the same way with
// BeginPartEdit / EndPartEdit. Creating, cloning, pasting, deleting and copying are recorded
// by their own calls below. Any new step empties the redo list.
//
// A step keeps what it needs to invert itself: the text forms (ISerializable) of the
// components it changed, before and after, the name, tag and prefab name, and the parent
// link; a created or deleted entity keeps its whole state and its descendants'. Steps name
// entities through a target table (id and the id's generation), so an undone deletion that
// brings an entity back under another id is still found by the steps around it, and a step
// whose entity the game destroyed (or whose id it reused) is recognised: undoing it says so
// in the console, leaves the scene as it is and drops the step.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/EntityHandle.h"
#include "engine/core/Types.h"
#include "engine/physics/ChildComponent.h"

namespace Vantor {

class EditHistory {
public:
    // The oldest steps are forgotten beyond this many.
    static constexpr std::size_t MAX_STEPS = 10000;

    void BeginEdit(Entity entity);
    void EndEdit(Entity entity);
    // Whether a gesture is open on any entity (undo and redo wait until it ends).
    bool Editing() const { return !openEdits.empty() || !openPartEdits.empty(); }

    // Scene parts: registering a name twice keeps the first reader and writer.
    struct ScenePart {
        std::string name;
        std::function<std::string()> read;
        std::function<void(const std::string&)> write;
    };
    void AddPart(ScenePart part);
    void BeginPartEdit(const std::string& name);
    void EndPartEdit(const std::string& name);

    // `entities` were just made by an edit (a created or cloned object); `objectCountBefore`
    // is the scene's running object number before a creation that advanced it, or -1.
    void RecordCreated(const std::vector<Entity>& entities, int objectCountBefore = -1);
    // `roots` are about to be deleted (call before queueing or destroying them): they and
    // their descendants are kept so that undo brings them back with their ids where free.
    void RecordDeleting(const std::vector<Entity>& roots);

    // The editor's copy and paste: `copySource` is what paste clones, `lastPasted` and
    // `pastedEntities` (oldest first) the clones paste made.
    void Copy(Entity source);
    // Clones the copy source once per entity of `selection`; one step. Returns the clones.
    std::vector<Entity> Paste(const std::vector<Entity>& selection);
    Entity copySource = NO_ENTITY;
    Entity lastPasted = NO_ENTITY;
    std::vector<Entity> pastedEntities;

    // False (with a console line when there was a step) when nothing was undone or redone.
    bool Undo();
    bool Redo();
    // Forgets every step, open gesture and the copy and paste bookkeeping.
    void Clear();

    std::size_t UndoCount() const { return undoStack.size(); }
    std::size_t RedoCount() const { return redoStack.size(); }

    // One entity's state as a step keeps it. A state read from the world ("full") holds
    // every part; the two states of a change hold only the parts that differ.
    struct ComponentText {
        ComponentType type = 0;
        bool present = false;  // false: the state says the entity lacks this type
        std::string body;
        std::string unsaved;  // BaseComponent::UnsavedState
    };
    struct Link {
        std::uint32_t parent = NO_TARGET;  // a target, or NO_TARGET for a root
        std::uint32_t indexInParent = 0;
        bool hasChildComponent = false;
        ChildComponent child;  // its `parent` is rewritten to the parent target's entity
    };
    struct EntityState {
        std::uint32_t target = NO_TARGET;
        bool hasNames = false;
        std::string name, tag, archetypeName;
        bool hasLink = false;
        Link link;
        std::vector<ComponentText> components;
        // Where the entity stood: its id and its place in the active-entity list.
        Entity id = NO_ENTITY;
        std::uint32_t activeIndex = 0;
    };
    static constexpr std::uint32_t NO_TARGET = 0xffffffffu;

private:
    struct ChangeStep {
        std::uint32_t target = NO_TARGET;
        EntityState before, after;
    };
    // Entities that exist after the step (created, cloned, pasted) or before it (deleted).
    struct ExistStep {
        bool created = true;
        bool pasted = false;
        std::vector<EntityState> entities;  // full states, in active-list order
        int objectCountBefore = -1, objectCountAfter = -1;
    };
    struct CopyStep {
        std::uint32_t before = NO_TARGET, after = NO_TARGET;  // copy source targets
    };
    struct PartStep {
        std::size_t part = 0;  // index into parts
        std::string before, after;
    };
    using Step = std::variant<ChangeStep, ExistStep, CopyStep, PartStep>;
    struct OpenEdit {
        int depth = 0;
        EntityState before;
    };

    std::uint32_t TargetFor(Entity entity);
    Entity Resolve(std::uint32_t target) const;
    EntityState Capture(Entity entity);
    void Apply(Entity entity, const EntityState& state);
    void ApplyLink(Entity entity, const Link& link);
    bool Remove(ExistStep& step);
    bool Restore(ExistStep& step);
    bool Invert(Step& step, bool undoing);
    void Push(Step step);

    std::deque<Step> undoStack;
    std::deque<Step> redoStack;
    std::vector<EntityHandle> targets;
    std::unordered_map<Entity, std::uint32_t> targetOf;
    std::unordered_map<Entity, OpenEdit> openEdits;
    std::vector<ScenePart> parts;
    // Open part gestures by part index: their depth and the part's text as they began.
    std::unordered_map<std::size_t, int> openPartEdits;
    std::unordered_map<std::size_t, std::string> partBefore;
    std::uint32_t copyTarget = NO_TARGET;
};

// The editor's one history.
EditHistory& EditorHistory();

}  // namespace Vantor
