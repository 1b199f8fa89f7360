// The editor's rules that need no drawing: ranges, dropped files, typed names and numbers,
// re-parenting refusals and the component menus' items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/ComponentTable.h"
#include "editor/EditorLog.h"
#include "editor/HierarchyWindow.h"
#include "editor/InspectorRules.h"
#include "editor/ToolWindows.h"
#include "engine/audio/AudioEmitterComponent.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "engine/physics/Shapes.h"
#include "game/LogicComponent.h"
#include "game/StatsComponent.h"
#include "tests/support/TestWorld.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;

// Hands plain values and bare components to the editor's rule functions and compares what comes
// back; the first tests need no world. From EditorWorldTest on, entities made in a test world go
// through CheckReparent, DropOnEntry, AddItem and RemoveItem, and the outcome is read back from
// the world itself. The last test rebuilds the menus and section headers from ComponentRows(), so
// a row added, moved or relabelled there has to be matched by the lists here.
TEST(InspectorRanges, BoundedFieldsClampAndUnboundedOnesPassThrough) {
    EXPECT_FLOAT_EQ(Ranges::VELOCITY.Clamp(5000.f), 2000.f);
    EXPECT_FLOAT_EQ(Ranges::VELOCITY.Clamp(-5000.f), -2000.f);
    // The limit is the literal 6.28, so 7 comes back as 6.28 and is not wrapped round to about
    // 0.72.
    EXPECT_FLOAT_EQ(Ranges::ROTATION.Clamp(7.f), 6.28f);
    EXPECT_FLOAT_EQ(Ranges::UNBOUNDED.Clamp(-123456.f), -123456.f);
    EXPECT_FALSE(Ranges::UNBOUNDED.Bounded());
}

// SettleMass works in place. It lifts the mass to at least 0.01 and derives the inverse from the
// lifted value, so a mass of 0 gives 1 / 0.01 = 100 instead of a division by zero. A static body
// overrides this: with mass 4 its inverse is 0, where a moving body would get 0.25.
TEST(InspectorRanges, MassStaysAboveItsMinimumAndTheInverseMassFollows) {
    RigidbodyComponent body;
    body.mass = 0.f;
    SettleMass(body);
    EXPECT_FLOAT_EQ(body.mass, 0.01f);
    EXPECT_FLOAT_EQ(body.invMass, 100.f);
    body.mass = 4.f;
    body.isStatic = true;
    SettleMass(body);
    EXPECT_FLOAT_EQ(body.invMass, 0.f);
}

TEST(DroppedFiles, OnlyExactLowerCaseExtensionsAreAccepted) {
    struct Case {
        const char* name;
        bool texture;
        bool sound;
    };
    // Only the text after the last dot counts, so x.tar.ogg is a sound, while "png" has no dot and
    // therefore no extension. The match is case-sensitive: a.PNG is refused although a.png is
    // accepted.
    const Case cases[] = {{"a.png", true, false},     {"a.bmp", true, false},   {"a.PNG", false, false},
                          {"a.jpg", false, false},    {"a.ogg", false, true},   {"a.wav", false, true},
                          {"a.mp3", false, false},    {"noextension", false, false}, {"Level 1.json", false, false},
                          {"x.tar.ogg", false, true}, {"png", false, false}};
    for (const Case& c : cases) {
        const FileRecord file = MakeFileRecord("Resources/Assets", c.name);
        // Both questions are asked of every name, so a texture that also passed as a sound would
        // be noticed.
        EXPECT_EQ(IsTextureFile(file), c.texture) << c.name;
        EXPECT_EQ(IsSoundFile(file), c.sound) << c.name;
    }
    EXPECT_EQ(MakeFileRecord("Resources/Sounds", "Cave.ogg").path, "Resources/Sounds/Cave.ogg");
}

TEST(DroppedFiles, TheSoundErrorRefusalLeavesTheEmitterAsItWas) {
    AudioEmitterComponent emitter;
    // The emitter starts with a path so that a refusal which cleared or replaced it would show.
    emitter.soundPath = "Resources/Sounds/Old.ogg";
    EXPECT_FALSE(DropSoundFile(emitter, MakeFileRecord("Resources/Assets", "Crate.png")));
    EXPECT_EQ(emitter.soundPath, "Resources/Sounds/Old.ogg");
    EXPECT_TRUE(DropSoundFile(emitter, MakeFileRecord("Resources/Sounds", "New.wav")));
    EXPECT_EQ(emitter.soundPath, "Resources/Sounds/New.wav");
}

// FileNameProblem returns the reason as text, and an empty text means the name is fine. Two dots
// in a row are refused anywhere in the name, so x..json fails while x.y passes, and a name of
// nothing but blanks counts as no name. A semicolon separates the entries of the level list, so a
// name holding one would read as two levels.
TEST(TypedText, FileNamesWithSeparatorsParentStepsOrNothingAreRefused) {
    for (const char* bad : {"", "   ", "a/b", "..", "x..json", "a\\b", "one;two"})
        EXPECT_FALSE(FileNameProblem(bad).empty()) << '"' << bad << '"';
    for (const char* good : {"Level 3.json", "Crate Prefab", "x.y"}) EXPECT_EQ(FileNameProblem(good), "") << good;
}

// Leading blanks and a sign are taken, and reading stops at the first character that is no digit,
// so " 7x" gives 7. A number too large for an int, such as 99999999999 against a 32-bit limit of
// 2147483647, gives 0 and not the limit.
TEST(TypedText, IntegersAreTheLeadingNumberOrZero) {
    const std::pair<const char*, int> cases[] = {{"12", 12}, {"-4", -4}, {" 7x", 7}, {"abc", 0},
                                                 {"", 0},    {"99999999999", 0}, {"+3", 3}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseTypedInt(text), value) << text;
}

// The text has to stand at the very start. An empty search matches everything, so a list filtered
// by it stays whole.
TEST(TypedText, SearchesArePrefixMatches) {
    EXPECT_TRUE(BeginsWith("Loading level", "Load"));
    EXPECT_FALSE(BeginsWith("Level loaded", "Load"));
    EXPECT_TRUE(BeginsWith("anything", ""));
}

TEST(Profiler, ShareOfTheFrameInPercentOrSecondsBeforeTheFirstFrame) {
    // The first argument is in microseconds and the second in seconds: 1000 microseconds are 0.001
    // s, which is 10 percent of a 0.01 s frame. With a frame time of 0 there is nothing to divide
    // by, and the plain 0.001 s comes back.
    EXPECT_FLOAT_EQ(ShareOfFrame(1000.0, 0.01f), 10.f);
    EXPECT_FLOAT_EQ(ShareOfFrame(1000.0, 0.f), 0.001f);
}

TEST(ProjectBrowser, ScansFoldersRecursivelyWithSortedFilesAndNothingForAMissingRoot) {
    // The process id in the folder name keeps test runs going on side by side out of each other's
    // files.
    const fs::path root = fs::path(::testing::TempDir()) / ("vantor-scan-" + std::to_string(::getpid()));
    fs::create_directories(root / "Levels");
    fs::create_directories(root / "Empty");
    // Written in the order b, a, so that the sorted result cannot simply be the order of creation.
    std::ofstream(root / "Levels" / "b.json") << "{}";
    std::ofstream(root / "Levels" / "a.json") << "{}";
    const auto folders = ScanFolders(root.string());
    // The root counts as a folder of its own, so the three are the root, Levels and Empty. Each is
    // keyed by its full path with forward slashes, which is why the lookups use generic_string().
    ASSERT_EQ(folders.size(), 3u);
    const auto& levels = folders.at((root / "Levels").generic_string());
    ASSERT_EQ(levels.files.size(), 2u);
    EXPECT_EQ(levels.files[0].name, "a.json");
    // The extension is stored without its dot.
    EXPECT_EQ(levels.files[1].extension, "json");
    EXPECT_TRUE(folders.at((root / "Empty").generic_string()).files.empty());
    // A missing root gives an empty result and no exception.
    EXPECT_TRUE(ScanFolders((root / "missing").string()).empty());
    fs::remove_all(root);
}

class EditorWorldTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::SetUpTestWorld(); }

    // Makes an entity with just a transform and a name, so that any other component found on it
    // later must come from the call under test.
    Entity Make(const std::string& name) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        world.AddComponent(entity, TransformComponent{});
        // The record is taken by reference, so the name and the entity are written into the
        // world's own copy.
        HierarchyInfo& info = world.GetHierarchyInfo(entity);
        info.name = name;
        info.entity = entity;
        return entity;
    }
};

// In DropOnEntry and CheckReparent the first argument is the entry dropped on, the future parent,
// and the second is the entity being moved. Once child hangs below parent, CheckReparent(child,
// parent) asks to put the parent under its own child, which would close a loop in the hierarchy.
TEST_F(EditorWorldTest, DropsOnTheOwnEntryOrADescendantAreRefused) {
    const Entity parent = Make("Parent");
    const Entity child = Make("Child");
    const Entity other = Make("Other");
    EXPECT_EQ(CheckReparent(parent, parent), ReparentVerdict::SameEntity);
    ASSERT_TRUE(DropOnEntry(parent, child));
    EXPECT_EQ(World().GetHierarchyInfo(child).parent, parent);
    EXPECT_EQ(CheckReparent(child, parent), ReparentVerdict::WouldCycle);
    // Only the number of lines is compared, so the wording of the message stays free to change.
    const std::size_t linesBefore = ConsoleLines().size();
    EXPECT_FALSE(DropOnEntry(child, parent));
    EXPECT_EQ(World().GetHierarchyInfo(parent).parent, NO_ENTITY);
    EXPECT_GT(ConsoleLines().size(), linesBefore) << "the refusal is reported";
    EXPECT_EQ(CheckReparent(other, child), ReparentVerdict::Accepted);
    // The handle outlives its entity, so the same question that was accepted a moment ago must now
    // be answered with NotAlive.
    World().DestroyEntity(other);
    EXPECT_EQ(CheckReparent(other, child), ReparentVerdict::NotAlive);
}

// Stats have no menu item in the lists checked below; they arrive and leave with the Logic item.
// The entity starts without them, so the ones found here can only come from AddItem.
TEST_F(EditorWorldTest, LogicComesAndGoesWithItsStats) {
    const Entity entity = Make("Scripted");
    AddItem(entity, ComponentItem::Logic);
    EXPECT_TRUE(World().HasComponent<LogicComponent>(entity));
    EXPECT_TRUE(World().HasComponent<StatsComponent>(entity));
    RemoveItem(entity, ComponentItem::Logic);
    EXPECT_FALSE(World().HasComponent<LogicComponent>(entity));
    EXPECT_FALSE(World().HasComponent<StatsComponent>(entity));
}

// Circle and box each have a component of their own but share one ColliderComponent, which holds
// the shape. The first item added creates it, the second finds it and leaves it alone, and it may
// go only when neither of the two is left.
TEST_F(EditorWorldTest, TheSharedColliderGoesWithTheLastShapeOnly) {
    const Entity entity = Make("Collider");
    AddItem(entity, ComponentItem::CircleCollider);
    ASSERT_TRUE(World().HasComponent<ColliderComponent>(entity));
    EXPECT_EQ(World().GetComponent<ColliderComponent>(entity).shape->GetType(), ShapeType::Circle);
    AddItem(entity, ComponentItem::BoxCollider);
    EXPECT_EQ(World().GetComponent<ColliderComponent>(entity).shape->GetType(), ShapeType::Circle)
        << "a second shape keeps the shared collider it found";
    RemoveItem(entity, ComponentItem::CircleCollider);
    EXPECT_TRUE(World().HasComponent<ColliderComponent>(entity)) << "the box is still there";
    // With false the call removes the box. The circle went before, so this is the last shape and
    // the shared collider leaves with it.
    RemoveColliderShape(entity, false);
    EXPECT_FALSE(World().HasComponent<BoxCollider2DComponent>(entity));
    EXPECT_FALSE(World().HasComponent<ColliderComponent>(entity));
}

TEST_F(EditorWorldTest, AddingAComponentTheEntityHasChangesNothing) {
    const Entity entity = Make("Body");
    AddItem(entity, ComponentItem::Rigidbody);
    // The mass of 7 marks the component, so a new one put in its place by the second AddItem would
    // show.
    World().GetComponent<RigidbodyComponent>(entity).mass = 7.f;
    EXPECT_TRUE(HasItem(entity, ComponentItem::Rigidbody));
    AddItem(entity, ComponentItem::Rigidbody);
    EXPECT_FLOAT_EQ(World().GetComponent<RigidbodyComponent>(entity).mass, 7.f);
}

// The menus and the sections as a designer sees them, read from the one component table.
TEST(ComponentTable, MenusAndSectionsListTheirItemsInOrder) {
    // Each row names one place for adding and one for deleting, and the flag chooses which of them
    // is compared. The labels come out in table order, so the order of the rows is the order of
    // the menu.
    const auto labels = [](MenuPlace place, bool adding) {
        std::vector<std::string> found;
        for (const ComponentRow& row : ComponentRows())
            if ((adding ? row.addPlace : row.deletePlace) == place) found.emplace_back(row.MenuLabel(adding));
        return found;
    };
    using Labels = std::vector<std::string>;
    const Labels components{"Sprite Component", "Animation Component", "Fade Component", "Transform Component",
                            "Player Controller Component", "Logic Component", "Cursor Component",
                            "Particle Emitter Component"};
    Labels addComponents = components;
    addComponents.insert(addComponents.end(), {"Foreground Component", "Background Component", "Masking Component",
                                               "Light Component", "Soul Component"});
    // The two menus differ on purpose in this check: Foreground and Background are listed for
    // adding only, and Soul is added from the component menu but deleted from the top level.
    Labels deleteComponents = components;
    deleteComponents.insert(deleteComponents.end(), {"Masking Component", "Light Component"});
    EXPECT_EQ(labels(MenuPlace::ComponentMenu, true), addComponents);
    EXPECT_EQ(labels(MenuPlace::ComponentMenu, false), deleteComponents);
    for (bool adding : {true, false})
        EXPECT_EQ(labels(MenuPlace::CollidersMenu, adding), (Labels{"Circle Collider", "Box Collider 2D"}));
    EXPECT_EQ(labels(MenuPlace::TopLevel, true), (Labels{"RigidBody", "Camera", "Sound", "UI", "Text"}));
    EXPECT_EQ(labels(MenuPlace::TopLevel, false), (Labels{"RigidBody", "Camera", "Sound", "UI", "Text", "Soul"}));

    std::vector<const ComponentRow*> sections;
    // Rows without a section label have no header and are passed over.
    for (const ComponentRow& row : ComponentRows())
        if (row.sectionLabel) sections.push_back(&row);
    // Sections follow their own rank and not the table order: Transform comes first here but
    // fourth in the component menu. The stable sort keeps rows of equal rank in table order.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const ComponentRow* a, const ComponentRow* b) { return a->sectionRank < b->sectionRank; });
    Labels headers;
    for (const ComponentRow* row : sections) headers.emplace_back(row->sectionLabel);
    EXPECT_EQ(headers, (Labels{"Transform", "Sprite", "Animation", "Fade", "Circle 2D Collider", "Box2D Collider",
                               "RigidBody", "Logic", "Stats", "Camera", "UI", "Player Controller", "Sound",
                               "Particle Emitter", "Foreground", "Background", "Text", "Masking", "Light", "Soul"}));
}

}  // namespace
}  // namespace Vantor
