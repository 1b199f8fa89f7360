#pragma once
// Keeps children on their parents once per fixed step, and attaches, detaches and refreshes
// children on request. The relation itself lives in the hierarchy records; the offsets from
// the parent live in each child's ChildComponent.
#include <vector>

#include "engine/core/System.h"

namespace Vantor {

class ChildComponent;
class TransformComponent;

class ParentChildSystem : public ListeningSystem {
public:
    // The deepest chain of ancestors a child may get.
    static constexpr int MAX_ANCESTORS = 11;

    ParentChildSystem() : ListeningSystem(PARENT_CHILD_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // The descendants of `entity` that have a ChildComponent: its direct children that have
    // one, in attachment order, then each of those children's own descendants in turn.
    std::vector<Entity> CollectDescendants(Entity entity) const;
    // Brings one child to its parent at once (the scale always follows the parent).
    void UpdateChild(Entity child);
    // False when the child is none, the parent is none, the child is the parent, the child is
    // among the parent's ancestors, or the child would get more than 11 ancestors.
    bool CanSetParent(Entity parent, Entity child) const;
    // Attaches `child` to `parent`, keeping the child's world transform.
    void SetParent(Entity parent, Entity child);
    // Detaches `child` where it stands and removes its ChildComponent.
    void ResetParent(Entity child);

private:
    // The case of one child: resync, dirty or follow, then the zero-scale rule. In the step
    // the controlled character keeps its own scale and the sprite facing follows the parent.
    void Refresh(Entity child, ChildComponent& link, TransformComponent& transform, bool characterKeepsScale);
    // Marks every descendant dirty. Parents move every step, so the walk reuses the scratch
    // lists below and allocates nothing once they have grown.
    void MarkDescendantsDirty(Entity entity);
    // CollectDescendants into `found` (emptied first).
    void CollectDescendantsInto(Entity entity, std::vector<Entity>& found) const;

    // A run of `found` whose children are still to be listed.
    struct Span {
        std::size_t next, end;
    };
    mutable std::vector<bool> collected;  // scratch marks of CollectDescendants
    mutable std::vector<Span> walk;       // scratch stack of CollectDescendants
    std::vector<Entity> dirtied;          // scratch list of MarkDescendantsDirty
};

}  // namespace Vantor
