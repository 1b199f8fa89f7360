// The editor's history: every kind of edit undone gives back the exact scene (ids, order,
// names, links and each component's text) and redone gives back the edited one; a new edit
// empties the redo list; a step whose entity the game destroyed says so and changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/EditHistory.h"
#include "editor/EditorLog.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/ChildComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/serialization/EntityText.h"
#include "engine/serialization/SaveComponent.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace Vantor {
namespace {

// Everything of the scene an edit may touch, as one text: per active entity in list order,
// its id, name, tag, prefab name, parent, children, signature and component records.
std::string SceneText() {
    EcsWorld& world = World();
    std::string text;
    for (Entity entity : world.GetActiveEntities()) {
        // This is a copy, so setting the id on the next line does not touch the scene that is
        // being compared.
        HierarchyInfo info = world.GetHierarchyInfo(entity);
        info.entity = entity;
        text += std::to_string(entity) + " " + info.archetypeName + " parent " + std::to_string(info.parent) +
                " children";
        // Children are written in their stored order, so siblings that come back in another order
        // make the texts differ.
        for (Entity child : info.children) text += " " + std::to_string(child);
        // The signature shows which components are present, apart from what their records say.
        text += " signature " + world.GetSignature(entity).to_string() + " " + EntityToText(info) + "\n";
    }
    return text;
}

// Finds the words anywhere in a line, so tests can name the telling part of a message without
// repeating all of it.
bool ConsoleMentions(const std::string& words) {
    for (const std::string& line : ConsoleLines())
        if (line.find(words) != std::string::npos) return true;
    return false;
}

// Tests compare SceneText before and after an edit with what Undo and Redo give back. As ids are
// part of that text, an entity restored under another id counts as a difference.
class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::SetUpTestWorld();
        history().Clear();
        ConsoleLines().clear();
    }
    static EditHistory& history() { return EditorHistory(); }

    // Makes an entity outside the history. Its uneven scale of 2 by 3 and its tag give the scene
    // text values that would show if a step lost or swapped them.
    static Entity Make(const std::string& name, glm::vec2 position) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        transform.scale = {2.f, 3.f};
        world.AddComponent(entity, transform);
        world.AddComponent(entity, SaveComponent{});
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = name;
        info.tag = "Crates";
        info.entity = entity;
        return entity;
    }
    // Goes through the parent-child system, which updates both the child's parent and the parent's
    // list of children. Tests read the links right after this call.
    static void Link(Entity parent, Entity child) { SendEvent(ParentSetEvent(parent, child), {PARENT_CHILD_SYSTEM}); }
    static void RunDeletions() {
        // A deleted parent's children follow a frame later.
        World().ProcessEntityDeletions();
        // Two passes reach a parent and its direct children, as with the shelf and crate of the
        // deletion test.
        World().ProcessEntityDeletions();
    }
};

TEST_F(EditHistoryTest, EachChangeUndoneAndRedoneGivesBackTheExactScene) {
    struct Case {
        const char* name;
        std::function<void(Entity crate, Entity shelf)> edit;
    };
    const Case cases[] = {
        {"move and turn", [](Entity crate, Entity) {
             auto& transform = World().GetComponent<TransformComponent>(crate);
             transform.position = {-41.5f, 7.25f};
             transform.rotation = 0.7f;
         }},
        {"rename and retag", [](Entity crate, Entity) {
             World().GetHierarchyInfo(crate).name = "Barrel";
             World().GetHierarchyInfo(crate).tag = "Props";
         }},
        {"add a component", [](Entity crate, Entity) {
             RigidbodyComponent body;
             body.mass = 7.f;
             World().AddComponent(crate, body);
         }},
        {"remove a component", [](Entity crate, Entity) { World().RemoveComponent<TransformComponent>(crate); }},
        {"make a child", [](Entity crate, Entity shelf) { Link(shelf, crate); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not per row. Without this call the steps and
        // entities of earlier rows would remain, and the count of 1 below would fail from the
        // second row on.
        SetUp();
        const Entity shelf = Make("Shelf", {10.f, 20.f});
        const Entity crate = Make("Crate", {1.f, 2.f});
        // The collider is a component that none of the edits touch, so the comparison also shows
        // that Undo and Redo leave it as it was.
        World().AddComponent(crate, BoxCollider2DComponent{});
        const std::string before = SceneText();
        history().BeginEdit(crate);
        c.edit(crate, shelf);
        history().EndEdit(crate);
        const std::string after = SceneText();
        // An edit that changed nothing would let the comparisons below pass without testing
        // anything.
        ASSERT_NE(before, after);
        ASSERT_EQ(history().UndoCount(), 1u);
        EXPECT_TRUE(history().Undo());
        EXPECT_EQ(SceneText(), before);
        EXPECT_TRUE(history().Redo());
        EXPECT_EQ(SceneText(), after);
        // The second Undo shows that a redone step can be taken back again with the same result.
        EXPECT_TRUE(history().Undo());
        EXPECT_EQ(SceneText(), before);
    }
}

TEST_F(EditHistoryTest, LeavingAParentIsUndoneIntoTheSamePlaceAmongItsSiblings) {
    const Entity shelf = Make("Shelf", {0.f, 0.f});
    const Entity first = Make("First", {1.f, 0.f});
    const Entity middle = Make("Middle", {2.f, 0.f});
    const Entity last = Make("Last", {3.f, 0.f});
    // Linked in the order First, Middle, Last. The middle one leaves, so an undo that merely
    // appended it would give First, Last, Middle and fail the comparison.
    for (Entity child : {first, middle, last}) Link(shelf, child);
    const std::string before = SceneText();
    history().BeginEdit(middle);
    SendEvent(ParentResetEvent(middle), {PARENT_CHILD_SYSTEM});
    history().EndEdit(middle);
    EXPECT_EQ(World().GetHierarchyInfo(shelf).children, (std::vector<Entity>{first, last}));
    history().Undo();
    EXPECT_EQ(SceneText(), before);
}

TEST_F(EditHistoryTest, AGestureOfManyFramesIsOneStepAndAnUnchangedOneIsNone) {
    const Entity crate = Make("Crate", {0.f, 0.f});
    const std::string before = SceneText();
    history().BeginEdit(crate);
    // Each inner pair closes only itself. After 30 rounds x is 30, the outer gesture is still
    // open, and none of the rounds has left a step.
    for (int frame = 1; frame <= 30; ++frame) {
        history().BeginEdit(crate);  // an inner gesture on the same entity keeps the first state
        World().GetComponent<TransformComponent>(crate).position.x = static_cast<float>(frame);
        history().EndEdit(crate);
    }
    EXPECT_TRUE(history().Editing());
    // An older step cannot be undone under an open gesture: it would undo the wrong state.
    history().RecordCreated({Make("Spark", {1.f, 1.f})});
    // The refused Undo must leave the Spark step in the history, as the count of 2 below includes
    // it.
    EXPECT_FALSE(history().Undo());
    EXPECT_TRUE(ConsoleMentions("undo waits until the current edit ends"));
    history().EndEdit(crate);
    // Spark was recorded while the gesture was open and the move only when it closed, so the next
    // Undo takes back the move and the last one removes Spark.
    EXPECT_EQ(history().UndoCount(), 2u);
    history().Undo();
    // Nothing changes between these two calls, so the count stays at 1, the Spark step.
    history().BeginEdit(crate);
    history().EndEdit(crate);
    EXPECT_EQ(history().UndoCount(), 1u);
    history().Undo();
    EXPECT_EQ(SceneText(), before);
}

TEST_F(EditHistoryTest, DeletingAParentWithChildrenIsUndoneWithTheSameIdsOrderAndLinks) {
    const Entity room = Make("Room", {0.f, 0.f});
    const Entity shelf = Make("Shelf", {5.f, 5.f});
    const Entity crate = Make("Crate", {6.f, 6.f});
    const Entity after = Make("Lamp", {9.f, 9.f});
    // The deleted shelf stands in the middle of a chain, with a parent above and a child below, so
    // Undo has to restore links in both directions. The lamp, made last, shows whether the list
    // order survives.
    Link(room, shelf);
    Link(shelf, crate);
    World().AddComponent(crate, RigidbodyComponent{});
    const std::string before = SceneText();
    // Recorded before the deletion is queued, while the shelf, its child and their links are still
    // there to be noted. Only the shelf is named, yet the crate must come back too.
    history().RecordDeleting({shelf});
    World().QueueEntityDeletion(shelf);
    RunDeletions();
    ASSERT_FALSE(World().IsAlive(shelf));
    ASSERT_FALSE(World().IsAlive(crate));
    const std::string deleted = SceneText();
    // The next id the scene would hand out is the same as before the deletion.
    const Entity nextBefore = World().Entities().FreeIdAt(0);
    EXPECT_TRUE(history().Undo());
    EXPECT_EQ(SceneText(), before);
    // nextBefore was read after the deletion and before the Undo. Bringing back the shelf and
    // crate must take their own ids without changing which free id comes first.
    EXPECT_EQ(World().Entities().FreeIdAt(0), nextBefore);
    EXPECT_TRUE(history().Redo());
    // No deletion pass is run here, so Redo itself must have removed both shelf and crate by the
    // time it returns.
    EXPECT_EQ(SceneText(), deleted);
    EXPECT_TRUE(World().IsAlive(after));
}

TEST_F(EditHistoryTest, CreateAndCloneAreUndoneAndRedoneExactly) {
    SceneManager& scenes = SceneManager::Instance();
    const Entity crate = Make("Crate", {3.f, 4.f});
    const std::string before = SceneText();
    const int countBefore = scenes.objectCount;
    const Entity made = Make("Game Object 7", {0.f, 0.f});
    scenes.objectCount = countBefore + 1;  // as creating a game object advances it
    // The count from before the creation goes with the step, so that Undo can set objectCount back
    // as well as remove the entity.
    history().RecordCreated({made}, countBefore);
    history().RecordCreated({scenes.CloneEntity(crate, true)});
    const std::string created = SceneText();
    // Steps are taken back newest first: the clone, then the made object.
    history().Undo();
    history().Undo();
    EXPECT_EQ(SceneText(), before);
    EXPECT_EQ(scenes.objectCount, countBefore);
    history().Redo();
    history().Redo();
    // The text contains the ids, so both entities must return under the ids they had when first
    // created.
    EXPECT_EQ(SceneText(), created);
}

TEST_F(EditHistoryTest, PasteClonesTheCopyPerSelectedEntityAsOneStep) {
    const Entity crate = Make("Crate", {3.f, 4.f});
    const Entity shelf = Make("Shelf", {0.f, 0.f});
    // With no copy made, Paste returns an empty list and tells the user why.
    EXPECT_TRUE(history().Paste({shelf}).empty());  // nothing copied yet
    EXPECT_TRUE(ConsoleMentions("copy an object first"));
    // Copying is a step of its own, which is why the end of this test needs two Undos to clear
    // copySource.
    history().Copy(crate);
    EXPECT_EQ(history().copySource, crate);
    const std::string before = SceneText();
    // The selection only sets how many clones are made, not what is cloned: crate and shelf
    // selected give two clones of the crate.
    const std::vector<Entity> clones = history().Paste({crate, shelf});
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_EQ(history().pastedEntities, clones);
    EXPECT_EQ(history().lastPasted, clones.back());
    EXPECT_EQ(World().GetHierarchyInfo(clones[0]).name, "Crate");
    const std::string pasted = SceneText();
    history().Undo();
    EXPECT_EQ(SceneText(), before);
    // The list of pasted entities follows the history, so it never names clones that Undo has
    // removed, and Redo fills it with the same ids.
    EXPECT_TRUE(history().pastedEntities.empty());
    history().Redo();
    EXPECT_EQ(SceneText(), pasted);
    EXPECT_EQ(history().pastedEntities, clones);
    // Undoing the paste and then the copy leaves nothing to paste; the scene is untouched.
    history().Undo();
    history().Undo();
    EXPECT_EQ(history().copySource, NO_ENTITY);
    EXPECT_EQ(SceneText(), before);
}

TEST_F(EditHistoryTest, ANewEditEmptiesTheRedoList) {
    const Entity crate = Make("Crate", {0.f, 0.f});
    // Two steps, x from 0 to 1 and from 1 to 2. The Undo below takes back the second, leaving x at
    // 1 and one step to redo.
    for (float x : {1.f, 2.f}) {
        history().BeginEdit(crate);
        World().GetComponent<TransformComponent>(crate).position.x = x;
        history().EndEdit(crate);
    }
    history().Undo();
    EXPECT_EQ(history().RedoCount(), 1u);
    history().BeginEdit(crate);
    World().GetHierarchyInfo(crate).name = "Other";
    history().EndEdit(crate);
    EXPECT_EQ(history().RedoCount(), 0u);
    // The dropped step would have set x to 2; the refused Redo leaves it at 1.
    EXPECT_FALSE(history().Redo());
    EXPECT_EQ(World().GetComponent<TransformComponent>(crate).position.x, 1.f);
}

TEST_F(EditHistoryTest, AStepWhoseEntityTheGameDestroyedSaysSoAndChangesNothing) {
    const Entity crate = Make("Crate", {0.f, 0.f});
    Make("Shelf", {5.f, 0.f});
    history().BeginEdit(crate);
    World().GetComponent<TransformComponent>(crate).position.x = 50.f;
    history().EndEdit(crate);
    // Recorded after the crate's move, so the first Undo meets the missing Spark and the second
    // the missing crate.
    history().RecordCreated({Make("Spark", {1.f, 1.f})});
    const Entity spark = World().GetActiveEntities().back();
    // While playing, the game destroys both and hands the crate's id to a new entity.
    World().DestroyEntity(spark);
    World().DestroyEntity(crate);
    // The new entity has the crate's old id, so the id alone cannot tell the history whether its
    // entity still exists.
    const Entity reused = World().ReviveEntity(crate, 0);
    ASSERT_EQ(reused, crate);
    // Gives the new entity a transform that a wrongly applied step could overwrite, which the
    // scene text would then show.
    World().AddComponent(reused, TransformComponent{});
    const std::string scene = SceneText();
    EXPECT_FALSE(history().Undo());
    EXPECT_TRUE(ConsoleMentions("\"Spark\" again: it no longer exists"));
    EXPECT_FALSE(history().Undo());
    EXPECT_TRUE(ConsoleMentions("the change of \"Crate\": it no longer exists"));
    EXPECT_EQ(SceneText(), scene);
    // Steps that could not be undone are used up all the same: the count goes from 2 to 0 although
    // both calls returned false.
    EXPECT_EQ(history().UndoCount(), 0u);
}

TEST_F(EditHistoryTest, StepsFollowAnEntityThatCameBackUnderAnotherId) {
    const Entity crate = Make("Crate", {0.f, 0.f});
    history().BeginEdit(crate);
    World().GetComponent<TransformComponent>(crate).position.x = 50.f;
    history().EndEdit(crate);
    // The history now holds the move from 0 to 50 and then the deletion, both noted under the
    // crate's first id.
    history().RecordDeleting({crate});
    World().QueueEntityDeletion(crate);
    RunDeletions();
    // Its id is taken meanwhile, so undoing the deletion gives it another one.
    const Entity taker = World().ReviveEntity(crate, 0);
    ASSERT_EQ(taker, crate);
    ASSERT_TRUE(history().Undo());
    const Entity back = World().GetActiveEntities().back();
    // Confirms that the last entity in the list is the restored crate and not the one that took
    // its id.
    EXPECT_NE(back, crate);
    EXPECT_EQ(World().GetHierarchyInfo(back).name, "Crate");
    EXPECT_EQ(World().GetComponent<TransformComponent>(back).position.x, 50.f);
    // This step was recorded under the old id and must now reach the restored crate, taking x from
    // 50 back to 0.
    ASSERT_TRUE(history().Undo());
    EXPECT_EQ(World().GetComponent<TransformComponent>(back).position.x, 0.f);
    // The taker never had a transform, so one appearing on it would mean that a step had followed
    // the bare id.
    EXPECT_FALSE(World().HasComponent<TransformComponent>(taker));
}

}  // namespace
}  // namespace Vantor
