// Drives the editor through the real executable: --editor, --input, --dump, --screenshot.
//
// Each run works on a copy of Resources/ in a temporary folder (the executable takes the
// folder it starts in when that folder holds Resources/), with the three-entity fixture
// level "Level 2.json" (Crate, Lamp, Door). No imgui.ini exists there, so the windows take
// their first-use layout on the 1280 x 720 display, and the points below are that layout's
// with Dear ImGui's default font and spacing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/FileText.h"
#include "tests/support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

// Hierarchy entries (window at the top left; the thirteen menu entities made at load come
// first, the level's follow) and inspector controls (window at the right).
constexpr const char* FIRST_ENTRY = "40 320";
constexpr const char* SECOND_ENTRY = "40 337";
constexpr const char* TRANSFORM_HEADER = "1060 176";
constexpr const char* POSITION_X_FIELD = "1140 222";
constexpr const char* NEW_NAME_BOX = "1130 90";
// The hierarchy's "Make Root" button (beside "Create New Object") and the first item of an
// entry's context menu opened on the second entry.
constexpr const char* MAKE_ROOT = "178 57";
constexpr const char* MAKE_ROOT_IN_CONTEXT_MENU = "70 348";
constexpr const char* ADD_COMPONENT = "1080 204";
constexpr const char* RIGIDBODY_IN_ADD_POPUP = "1100 253";
constexpr const char* TEXT_IN_ADD_POPUP = "1100 321";
constexpr const char* DELETE_COMPONENT_WITH_BODY = "1200 227";
constexpr const char* RIGIDBODY_IN_DELETE_POPUP = "1200 276";
constexpr const char* CLONE_OBJECT = "1060 227";
constexpr const char* DELETE_OBJECT = "1180 227";
constexpr const char* SPRITE_HEADER = "1060 199";
constexpr const char* SPRITE_DROP_TEXT = "1080 345";
constexpr const char* ERROR_POPUP_CLOSE = "517 378";
// The project window's folders and the file window's first entry.
constexpr const char* ASSETS_FOLDER = "60 601";
constexpr const char* LEVELS_FOLDER = "60 635";
constexpr const char* FIRST_FILE = "300 566";
constexpr const char* FIXTURE_LEVEL = "Level 2.json";
constexpr unsigned RIGIDBODY_BIT = 1u << 1;

using Vantor::Testing::ReadAll;

// A click at `point` spread over three frames from `frame`.
std::string Click(int frame, const char* point) {
    return std::to_string(frame) + " mouse " + point + "\n" + std::to_string(frame + 1) + " down LMB\n" +
           std::to_string(frame + 2) + " up LMB\n";
}

// Each key of `keys` pressed and released in turn from `frame`, two frames a key.
std::string Type(int frame, const std::vector<std::string>& keys) {
    std::string lines;
    for (const std::string& key : keys) {
        lines += std::to_string(frame) + " down " + key + "\n" + std::to_string(frame + 1) + " up " + key + "\n";
        frame += 2;
    }
    return lines;
}

struct Entity {
    unsigned id = 0;
    std::string name;
    unsigned parent = 0;
    unsigned signature = 0;
    std::string record;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
        folder = fs::path(::testing::TempDir()) / ("vantor-editor-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Resources", folder / "Resources", fs::copy_options::recursive);
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "tests/data/editor" / FIXTURE_LEVEL, LevelPath(FIXTURE_LEVEL));
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path LevelPath(const std::string& name) const { return folder / "Resources/Levels" / name; }

    // Runs the executable in the folder with the script; returns its exit code, and keeps
    // its standard error in `errors`.
    int Run(const std::string& script, std::vector<std::string> arguments) {
        std::ofstream(folder / "input.txt") << script;
        arguments.insert(arguments.begin(), {"--editor", "--frame-time", "0.017", "--input", "input.txt"});
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("ALSOFT_DRIVERS", "null", 0);
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            if (!std::freopen("stdout.txt", "w", stdout) || !std::freopen("stderr.txt", "w", stderr)) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(VANTOR_EXECUTABLE)};
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(VANTOR_EXECUTABLE, argv.data());
            ::_exit(127);
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        errors = ReadAll(folder / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    rapidjson::Document Dump(const std::string& name) const {
        rapidjson::Document dump;
        dump.Parse(ReadAll(folder / name).c_str());
        return dump;
    }

    std::vector<Entity> Entities(const std::string& dumpName) const {
        const rapidjson::Document dump = Dump(dumpName);
        std::vector<Entity> entities;
        if (!dump.IsObject() || !dump.HasMember("entities")) return entities;
        for (const auto& value : dump["entities"].GetArray())
            entities.push_back({value["id"].GetUint(), value["name"].GetString(), value["parent"].GetUint(),
                                value["signature"].GetUint(), value["record"].GetString()});
        return entities;
    }

    static const Entity* Named(const std::vector<Entity>& entities, const std::string& name) {
        for (const Entity& entity : entities)
            if (entity.name == name) return &entity;
        return nullptr;
    }

    fs::path folder;
    std::string errors;
};

using Vantor::Testing::RegionDifference;

}  // namespace

TEST_F(EditorTest, WindowsAppearF5HidesThemAndTheConsoleLogsToFiles) {
    const std::string script = Type(6, {"F5"});
    ASSERT_EQ(Run(script, {"--level", FIXTURE_LEVEL, "--frames", "14", "--screenshot", "4:on.png", "--screenshot",
                           "12:off.png", "--dump", "4:on.json", "--dump", "12:off.json"}),
              0)
        << errors;
    EXPECT_TRUE(Dump("on.json")["editorEnabled"].GetBool());
    EXPECT_FALSE(Dump("off.json")["editorEnabled"].GetBool());
    // The hierarchy's corner of the window changes once the editor is hidden.
    EXPECT_GT(RegionDifference(folder / "on.png", folder / "off.png", 0, 20, 250, 150), 5.0);
    EXPECT_TRUE(fs::exists(folder / "log/CoreFileLog.txt"));
    EXPECT_TRUE(fs::exists(folder / "log/ClientFileLog.txt"));
}

TEST_F(EditorTest, EditingThePositionMovesTheEntityAndSaveWritesWhatLoadsAgain) {
    std::string script = Click(2, FIRST_ENTRY) + Click(6, TRANSFORM_HEADER);
    // A double click turns the drag field into a text box with its text selected.
    script += Click(10, POSITION_X_FIELD) + "13 down LMB\n14 up LMB\n";
    script += Type(16, {"2", "5", "0", "Enter"});
    script += "26 down Ctrl\n27 down S\n28 up S\n29 up Ctrl\n";
    ASSERT_EQ(Run(script, {"--level", FIXTURE_LEVEL, "--frames", "32", "--dump", "31:edited.json"}), 0) << errors;
    const std::vector<Entity> edited = Entities("edited.json");
    const Entity* crate = Named(edited, "Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NE(crate->record.find("Transform{250;0;"), std::string::npos) << crate->record;
    EXPECT_NE(ReadAll(LevelPath(FIXTURE_LEVEL)).find("Transform{250;0;"), std::string::npos);

    // Loading the saved level again gives the same level entities (the menus' own entities
    // follow the camera, which the selection moved).
    ASSERT_EQ(Run("", {"--level", FIXTURE_LEVEL, "--frames", "3", "--dump", "2:reloaded.json"}), 0) << errors;
    const std::vector<Entity> reloaded = Entities("reloaded.json");
    for (const char* name : {"Crate", "Lamp", "Door"}) {
        const Entity* before = Named(edited, name);
        const Entity* after = Named(reloaded, name);
        ASSERT_NE(before, nullptr) << name;
        ASSERT_NE(after, nullptr) << name;
        EXPECT_EQ(after->record, before->record) << name;
        EXPECT_EQ(after->parent, before->parent) << name;
    }
}

TEST_F(EditorTest, RenameAndReparentByDragRefusingACycle) {
    std::string script = Click(2, FIRST_ENTRY) + Click(6, NEW_NAME_BOX) + Type(10, {"B", "O", "X", "Enter"});
    // Lamp dragged onto the first entry (Crate, now "box") becomes its child.
    script += "20 mouse 40 337\n21 down LMB\n22 mouse 40 331\n23 mouse 40 325\n24 mouse 40 320\n25 mouse 42 320\n"
              "26 up LMB\n";
    // The parent dragged onto its own child (now the second entry) is refused.
    script += "30 mouse 40 320\n31 down LMB\n32 mouse 40 326\n33 mouse 40 332\n34 mouse 40 337\n35 mouse 42 337\n"
              "36 up LMB\n";
    ASSERT_EQ(Run(script, {"--level", FIXTURE_LEVEL, "--frames", "40", "--dump", "28:parented.json", "--dump",
                           "39:refused.json"}),
              0)
        << errors;
    for (const char* dump : {"parented.json", "refused.json"}) {
        const std::vector<Entity> entities = Entities(dump);
        const Entity* box = Named(entities, "box");
        const Entity* lamp = Named(entities, "Lamp");
        ASSERT_NE(box, nullptr) << dump;
        ASSERT_NE(lamp, nullptr) << dump;
        EXPECT_EQ(lamp->parent, box->id) << dump;
        EXPECT_EQ(box->parent, 65535u) << dump;
    }
    EXPECT_NE(errors.find("cannot become a child of its own descendant"), std::string::npos) << errors;
}

// Drags an entry from `from` to `to` over seven frames from `frame`.
std::string DragEntry(int frame, const char* from, const char* to) {
    const auto at = [frame](int offset) { return std::to_string(frame + offset); };
    return at(0) + " mouse " + from + "\n" + at(1) + " down LMB\n" + at(2) + " mouse 60 310\n" + at(3) + " mouse 90 200\n" +
           at(4) + " mouse " + to + "\n" + at(5) + " mouse " + to + "\n" + at(6) + " up LMB\n";
}

// In a level of any length the space below the list may be gone: the "Make Root" button and
// each entry's context menu still make a child a root again, each one undo step.
TEST_F(EditorTest, MakeRootByTheButtonOrTheContextMenuAndUndo) {
    std::string script = DragEntry(2, SECOND_ENTRY, FIRST_ENTRY) + DragEntry(12, SECOND_ENTRY, MAKE_ROOT);
    script += DragEntry(24, SECOND_ENTRY, FIRST_ENTRY);
    script += "34 mouse " + std::string(SECOND_ENTRY) + "\n36 down RMB\n37 up RMB\n" + Click(40, MAKE_ROOT_IN_CONTEXT_MENU);
    script += "48 down Ctrl\n49 down Z\n50 up Z\n51 up Ctrl\n";
    ASSERT_EQ(Run(script, {"--level", FIXTURE_LEVEL, "--frames", "56", "--dump", "10:child.json", "--dump",
                           "21:button.json", "--dump", "32:again.json", "--dump", "46:menu.json", "--dump",
                           "54:undone.json"}),
              0)
        << errors;
    const auto lampParent = [this](const char* dump) {
        const std::vector<Entity> entities = Entities(dump);
        const Entity* lamp = Named(entities, "Lamp");
        const Entity* crate = Named(entities, "Crate");
        if (!lamp || !crate) return std::string("missing");
        return lamp->parent == crate->id ? std::string("Crate") : lamp->parent == 65535u ? "root" : "other";
    };
    EXPECT_EQ(lampParent("child.json"), "Crate");
    EXPECT_EQ(lampParent("button.json"), "root");
    EXPECT_EQ(lampParent("again.json"), "Crate");
    EXPECT_EQ(lampParent("menu.json"), "root");
    EXPECT_EQ(lampParent("undone.json"), "Crate");
}

TEST_F(EditorTest, AddRemoveCloneAndDeleteShowInTheDump) {
    std::string script = Click(2, SECOND_ENTRY) + Click(6, ADD_COMPONENT) + Click(10, RIGIDBODY_IN_ADD_POPUP);
    script += Click(16, DELETE_COMPONENT_WITH_BODY) + Click(20, RIGIDBODY_IN_DELETE_POPUP);
    script += Click(26, CLONE_OBJECT) + Click(32, DELETE_OBJECT);
    ASSERT_EQ(Run(script, {"--level", FIXTURE_LEVEL, "--frames", "38", "--dump", "14:added.json", "--dump",
                           "24:removed.json", "--dump", "30:cloned.json", "--dump", "37:deleted.json"}),
              0)
        << errors;
    const auto lampSignature = [this](const char* dump) { return Named(Entities(dump), "Lamp")->signature; };
    EXPECT_NE(lampSignature("added.json") & RIGIDBODY_BIT, 0u);
    EXPECT_EQ(lampSignature("removed.json") & RIGIDBODY_BIT, 0u);
    const std::vector<Entity> removed = Entities("removed.json");
    const std::vector<Entity> cloned = Entities("cloned.json");
    ASSERT_EQ(cloned.size(), removed.size() + 1);
    const Entity original = *Named(removed, "Lamp");
    EXPECT_EQ(cloned.back().name, "Lamp");
    EXPECT_EQ(cloned.back().signature, original.signature);
    const std::vector<Entity> deleted = Entities("deleted.json");
    ASSERT_EQ(deleted.size(), removed.size());
    for (const Entity& entity : deleted) EXPECT_NE(entity.id, original.id) << "the original Lamp is gone";
    EXPECT_NE(Named(deleted, "Lamp"), nullptr) << "its clone stays";
}

// The lines where two lists differ (and a note when their lengths do); empty when equal.
std::string Differences(const std::vector<std::string>& got, const std::vector<std::string>& wanted) {
    std::string text;
    if (got.size() != wanted.size())
        text += std::to_string(got.size()) + " entities, wanted " + std::to_string(wanted.size()) + "\n";
    for (std::size_t i = 0; i < got.size() && i < wanted.size(); ++i)
        if (got[i] != wanted[i]) text += "got    " + got[i] + "\nwanted " + wanted[i] + "\n";
    return text;
}

// Ctrl+Z, then Ctrl+Y, each held over four frames from `frame` and `frame` + 6.
std::string UndoThenRedo(int frame) {
    const auto chord = [](int at, const char* key) {
        return std::to_string(at) + " down Ctrl\n" + std::to_string(at + 1) + " down " + key + "\n" +
               std::to_string(at + 2) + " up " + key + "\n" + std::to_string(at + 3) + " up Ctrl\n";
    };
    return chord(frame, "Z") + chord(frame + 6, "Y");
}

TEST_F(EditorTest, CtrlZUndoesEachKindOfEditExactlyAndCtrlYRedoesIt) {
    struct Case {
        const char* name;
        std::string edit;  // done by frame 27, with nothing changed before frame 7
    };
    std::string drag = Click(2, FIRST_ENTRY) + Click(6, TRANSFORM_HEADER);
    // Dragging the drag field along x over many frames is one step.
    drag += std::string("10 mouse ") + POSITION_X_FIELD + "\n11 down LMB\n";
    for (int frame = 12; frame < 24; ++frame) drag += std::to_string(frame) + " mouse " + std::to_string(1140 + 6 * (frame - 11)) + " 222\n";
    drag += "25 up LMB\n";
    const Case cases[] = {
        {"typed position", Click(2, FIRST_ENTRY) + Click(6, TRANSFORM_HEADER) + Click(10, POSITION_X_FIELD) +
                               "13 down LMB\n14 up LMB\n" + Type(16, {"2", "5", "0", "Enter"})},
        {"dragged position", drag},
        {"rename", Click(2, FIRST_ENTRY) + Click(8, NEW_NAME_BOX) + Type(12, {"B", "O", "X", "Enter"})},
        // A component that keeps the entity still, as the game runs on under the editor.
        {"add component", Click(2, SECOND_ENTRY) + Click(8, ADD_COMPONENT) + Click(14, TEXT_IN_ADD_POPUP)},
        {"delete object", Click(2, SECOND_ENTRY) + Click(8, DELETE_OBJECT)},
        // Lamp (the second entry) dragged onto Crate becomes its child.
        {"re-parent", "20 mouse 40 337\n21 down LMB\n22 mouse 40 331\n23 mouse 40 325\n24 mouse 40 320\n"
                      "25 mouse 42 320\n26 up LMB\n"},
    };
    // The dump's entities, each whole as one line of text. The crosshair follows the mouse and
    // the selection is the editor's view of the scene, not an edit: undo leaves both alone.
    const auto scene = [this](const char* name) {
        rapidjson::Document dump = Dump(name);
        std::vector<std::string> lines;
        if (!dump.IsObject() || !dump.HasMember("entities")) return lines;
        for (auto& entity : dump["entities"].GetArray()) {
            if (std::string_view(entity["name"].GetString()) == "crosshair") continue;
            entity.RemoveMember("selected");
            rapidjson::StringBuffer text;
            rapidjson::Writer<rapidjson::StringBuffer> writer(text);
            entity.Accept(writer);
            lines.emplace_back(text.GetString());
        }
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run(c.edit + UndoThenRedo(30), {"--level", FIXTURE_LEVEL, "--frames", "44", "--dump", "6:before.json",
                                                  "--dump", "29:edited.json", "--dump", "35:undone.json", "--dump",
                                                  "42:redone.json"}),
                  0)
            << errors;
        ASSERT_FALSE(scene("before.json").empty());
        EXPECT_NE(scene("edited.json"), scene("before.json"));
        EXPECT_EQ(Differences(scene("undone.json"), scene("before.json")), "");
        EXPECT_EQ(Differences(scene("redone.json"), scene("edited.json")), "");
    }
}

// A drag from `from` released over `to` over six frames from `frame`.
std::string Drag(int frame, const char* from, const char* to) {
    const auto at = [frame](int offset) { return std::to_string(frame + offset); };
    return at(0) + " mouse " + from + "\n" + at(1) + " down LMB\n" + at(2) + " mouse 500 500\n" + at(3) + " mouse " +
           to + "\n" + at(4) + " mouse " + to + "\n" + at(5) + " up LMB\n";
}

TEST_F(EditorTest, OnlyATextureDroppedOnTheSpriteChangesIt) {
    std::string script = Click(2, FIRST_ENTRY) + Click(6, SPRITE_HEADER);
    // A level file is refused: the sprite keeps its texture and the console says why.
    script += Click(10, LEVELS_FOLDER) + Drag(14, FIRST_FILE, SPRITE_DROP_TEXT);
    // The error popup is closed; then the first image of Assets/ is taken.
    script += Click(22, ERROR_POPUP_CLOSE);
    script += Click(26, ASSETS_FOLDER) + Drag(30, FIRST_FILE, SPRITE_DROP_TEXT);
    ASSERT_EQ(Run(script, {"--level", FIXTURE_LEVEL, "--frames", "40", "--dump", "21:refused.json", "--dump",
                           "39:taken.json"}),
              0)
        << errors;
    EXPECT_NE(errors.find("\"Level 1.json\" is not a png or bmp texture"), std::string::npos) << errors;
    EXPECT_NE(Named(Entities("refused.json"), "Crate")->record.find("Sprite{Resources/Assets/DefaultSprite.png;"),
              std::string::npos);
    EXPECT_NE(Named(Entities("taken.json"), "Crate")->record.find("Sprite{Resources/Assets/Black.png;"),
              std::string::npos)
        << Named(Entities("taken.json"), "Crate")->record;
}

TEST_F(EditorTest, AnUnchangedLevelSavesToTheSameBytes) {
    const std::string before = ReadAll(LevelPath("Level 1.json"));
    const std::string script = "3 down Ctrl\n4 down S\n5 up S\n6 up Ctrl\n";
    ASSERT_EQ(Run(script, {"--frames", "9"}), 0) << errors;
    EXPECT_NE(errors.find("saved \"Level 1.json\""), std::string::npos) << errors;
    EXPECT_EQ(ReadAll(LevelPath("Level 1.json")), before);
}

TEST_F(EditorTest, CtrlSDoesNothingWhileTheEditorIsOff) {
    const std::string before = ReadAll(LevelPath(FIXTURE_LEVEL));
    // F5 first turns the editor off; the level must not be touched afterwards.
    const std::string script = Type(1, {"F5"}) + "5 down Ctrl\n6 down S\n7 up S\n8 up Ctrl\n";
    const auto modified = fs::last_write_time(LevelPath(FIXTURE_LEVEL));
    ASSERT_EQ(Run(script, {"--level", FIXTURE_LEVEL, "--frames", "10"}), 0) << errors;
    EXPECT_EQ(fs::last_write_time(LevelPath(FIXTURE_LEVEL)), modified);
    EXPECT_EQ(errors.find("saved"), std::string::npos) << errors;
}
