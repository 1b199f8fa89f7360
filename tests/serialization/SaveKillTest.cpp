// A process killed (SIGKILL) at any instant of a save leaves every file whole, either as it
// was before that save or as the save wrote it, and no temporary file once the next save
// into the folder has run. A child process saves in a loop through the real save paths (the
// editor's level save, the tile set's own save, the level list and a prefab) and is killed
// at random moments, hundreds of times.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SceneTestSupport.h"
#include "editor/LevelSaving.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/TransformComponent.h"
#include "engine/serialization/SaveComponent.h"
#include "engine/serialization/SceneState.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

constexpr int KILLS = 240;
// The saves cycle through this many states, so every state's bytes are known from one clean run.
constexpr std::uint32_t STATES = 5;
// The waits before the kills are spread evenly up to this many rounds of saves (one save of
// each file), as long as a round takes on this machine.
constexpr double LONGEST_WAIT_ROUNDS = 6;

enum SavedFile : std::uint32_t { LEVEL, TILE_SET_LEVEL, LEVEL_LIST, PREFAB, SAVED_FILE_COUNT };
const std::array<std::string, SAVED_FILE_COUNT> FILE_PATHS = {"Resources/Levels/Five.json", "Resources/Levels/Tiles.json",
                                                              "Resources/Levels.json", "Resources/Archetypes/KillCrate.json"};
static_assert(SAVED_FILE_COUNT == 4, "one path per saved file");
const std::array<std::string, 3> FOLDERS = {"Resources", "Resources/Levels", "Resources/Archetypes"};

// What a save loop child reports after each save it finished.
struct SaveRecord {
    std::uint32_t iteration;
    std::uint32_t file;
};

class SaveKillTest : public SceneTest {
protected:
    // The files live in memory where possible: a kill tests what the process leaves, which
    // does not depend on the disk, and the flushes to a disk would make the saves slow.
    static void SetUpTestSuite() {
        if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    }

    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(scene.LoadLevel("Five.json"));
        std::filesystem::copy_file(FILE_PATHS[LEVEL], FILE_PATHS[TILE_SET_LEVEL]);
        walker = 1;
        ASSERT_EQ(world.GetHierarchyInfo(walker).name, "Walker");
        crate = world.CreateEntity();
        world.GetHierarchyInfo(crate).name = "KillCrate";
        world.AddComponent(crate, TransformComponent{});
    }

    // Puts the scene in state `state` and saves file `file` through its real save path.
    bool Save(std::uint32_t file, std::uint32_t state) {
        const std::string number = std::to_string(state);
        switch (file) {
            case LEVEL:
                world.GetHierarchyInfo(walker).name = "Walker " + number;
                return scene.SaveLevel("Five.json");
            case TILE_SET_LEVEL:
                return LevelSaving::Instance().SaveTextKey("Tiles.json", "Tileset",
                                                           "Resources/Assets/Tiles.png;" + number + ";0;0;0;1;1;");
            case LEVEL_LIST:
                SceneState::Instance().levels = {"Five.json", "Level " + number + ".json"};
                return factory.SaveLevelList();
            case PREFAB:
                world.GetComponent<TransformComponent>(crate).position = {static_cast<float>(state), 2.f};
                return factory.SaveArchetype("KillCrate", crate);
        }
        return false;
    }

    // Saves forever from iteration `first` on, reporting each finished save on `pipe`.
    [[noreturn]] void SaveLoop(std::uint32_t first, int pipe) {
        for (std::uint32_t iteration = first;; ++iteration)
            for (std::uint32_t file = 0; file < SAVED_FILE_COUNT; ++file) {
                if (!Save(file, iteration % STATES)) ::_exit(3);
                const SaveRecord record{iteration, file};
                if (::write(pipe, &record, sizeof record) != sizeof record) ::_exit(4);
            }
    }

    static std::size_t Hash(const std::string& bytes) { return std::hash<std::string>{}(bytes); }

    static std::set<std::string> TemporaryFiles() {
        std::set<std::string> names;
        for (const std::string& folder : FOLDERS)
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                long pid = 0;
                if (IsTemporaryFileName(entry.path().filename().string(), pid)) names.insert(entry.path().string());
            }
        return names;
    }

    Entity walker = NO_ENTITY;
    Entity crate = NO_ENTITY;
};

}  // namespace

TEST_F(SaveKillTest, KilledSavesLeaveOldOrNewFilesAndNoTemporaryFiles) {
    testing::internal::CaptureStderr();
    // The bytes each file has in each state, from one clean pass (and a second one that must
    // give the same bytes: a save depends only on the state it saves).
    std::array<std::array<std::size_t, STATES>, SAVED_FILE_COUNT> known{};
    const auto started = std::chrono::steady_clock::now();
    constexpr std::uint32_t PASSES = 2;
    for (std::uint32_t pass = 0; pass < PASSES; ++pass)
        for (std::uint32_t state = 0; state < STATES; ++state)
            for (std::uint32_t file = 0; file < SAVED_FILE_COUNT; ++file) {
                ASSERT_TRUE(Save(file, state)) << FILE_PATHS[file];
                const std::string bytes = ReadFile(FILE_PATHS[file]);
                rapidjson::Document parsed;
                ASSERT_FALSE(parsed.Parse(bytes.c_str()).HasParseError()) << FILE_PATHS[file];
                if (pass == 0) known[file][state] = Hash(bytes);
                ASSERT_EQ(known[file][state], Hash(bytes)) << FILE_PATHS[file] << " state " << state;
            }

    // Every file now holds the last state; the loop goes on from the next iteration.
    std::array<std::uint32_t, SAVED_FILE_COUNT> current{};
    current.fill(STATES - 1);
    std::uint32_t next = STATES;
    const auto round = (std::chrono::steady_clock::now() - started) / (PASSES * STATES);
    std::mt19937 random(26);
    std::uniform_int_distribution<long> wait(
        0, static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(round).count() * LONGEST_WAIT_ROUNDS));
    int saves = 0, torn = 0, unparsable = 0;
    std::set<std::string> leftoversSeen;
    for (int kill = 0; kill < KILLS; ++kill) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            SaveLoop(next, ends[1]);
        }
        ::close(ends[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself with status " << status;

        // The save after the last reported one may have happened or not.
        std::uint32_t inFlightIteration = next, inFlightFile = 0;
        SaveRecord record{};
        while (::read(ends[0], &record, sizeof record) == sizeof record) {
            ++saves;
            current[record.file] = record.iteration % STATES;
            inFlightFile = record.file + 1;
            inFlightIteration = record.iteration;
            if (inFlightFile == SAVED_FILE_COUNT) {
                inFlightFile = 0;
                ++inFlightIteration;
            }
        }
        ::close(ends[0]);

        for (std::uint32_t file = 0; file < SAVED_FILE_COUNT; ++file) {
            const std::string bytes = ReadFile(FILE_PATHS[file]);
            rapidjson::Document parsed;
            unparsable += parsed.Parse(bytes.c_str()).HasParseError() ? 1 : 0;
            const std::size_t hash = Hash(bytes);
            if (hash == known[file][current[file]]) continue;
            const std::uint32_t newState = inFlightIteration % STATES;
            if (file == inFlightFile && hash == known[file][newState]) {
                current[file] = newState;
                continue;
            }
            ++torn;
            ADD_FAILURE() << FILE_PATHS[file] << " after kill " << kill << " is neither its old nor its new bytes";
        }
        // Whatever the kill left is the next writer's to remove.
        for (const std::string& name : TemporaryFiles()) leftoversSeen.insert(name);
        next = inFlightIteration;
    }

    // One more round of saves, not killed: every folder is written into again.
    for (std::uint32_t file = 0; file < SAVED_FILE_COUNT; ++file) ASSERT_TRUE(Save(file, 0));
    const std::size_t leftoversAfter = TemporaryFiles().size();
    testing::internal::GetCapturedStderr();

    std::cout << "Kill loop: " << KILLS << " kills, " << saves << " saves finished, " << torn << " torn files, "
              << unparsable << " unparsable, " << leftoversSeen.size() << " temporary files left by the kills, "
              << leftoversAfter << " left after the next saves\n";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(unparsable, 0);
    EXPECT_EQ(leftoversAfter, 0u);
    // The kills fell while saves were running, not only before the first one.
    EXPECT_GT(saves, KILLS);
}
