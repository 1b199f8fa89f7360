/*
 * Runs the two file loggers in a scratch folder, then the console Log function at each level, and
 * checks what arrives in the files and on the two standard streams. The current folder and the log
 * threshold belong to the whole process, so each test puts back what it changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Logging.h"

using namespace Vantor;
namespace fs = std::filesystem;

TEST(Logging, LoggersCreateTheirFolderAndTruncateTheirFiles) {
    const fs::path previous = fs::current_path();
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path scratch = fs::temp_directory_path() / ("vantor-log-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "log");
    // One file exists with old text and the other is missing, so truncating and creating are both
    // covered.
    std::ofstream(scratch / "log/CoreFileLog.txt") << "stale line\n";
    fs::remove(scratch / "log/ClientFileLog.txt");
    // The log paths are relative, so the folder has to change before InitLoggers opens the files.
    fs::current_path(scratch);

    ASSERT_TRUE(InitLoggers());
    ASSERT_TRUE(CoreLogger);
    ASSERT_TRUE(ClientLogger);
    EXPECT_EQ(CoreLogger->name(), "CoreFileLogger");
    ClientLogger->warn("hello {}", 7);
    // Lines may still sit in a buffer; without the flush the files could be read too early.
    ClientLogger->flush();
    CoreLogger->flush();

    std::ifstream core("log/CoreFileLog.txt");
    std::string coreText((std::istreambuf_iterator<char>(core)), {});
    EXPECT_EQ(coreText.find("stale line"), std::string::npos);
    std::ifstream client("log/ClientFileLog.txt");
    std::string line;
    std::getline(client, line);
    EXPECT_NE(line.find("ClientFileLogger: (warning) hello 7"), std::string::npos) << line;

    // Leaves the scratch folder before deleting it, so the process is not left in a folder that is
    // gone.
    fs::current_path(previous);
    fs::remove_all(scratch);
}

// Each level at the default threshold and at the lowest: where its line goes and its form.
TEST(Logging, LinesBelowTheThresholdAreDroppedAndTheRestGoToTheirStream) {
    struct Case {
        LogLevel level;
        bool shownByDefault;
        const char* out;  // standard output when shown
        const char* err;  // standard error when shown
    };
    // Trace and Debug print the bare text, while the levels from Info up put the category in
    // front. Warning and Error go to standard error.
    const Case cases[] = {
        {LogLevel::Trace, false, "AUDIO VOLUME0.5\n", ""},
        {LogLevel::Debug, false, "AUDIO VOLUME0.5\n", ""},
        {LogLevel::Info, true, "Audio: AUDIO VOLUME0.5\n", ""},
        {LogLevel::Warning, true, "", "Audio: AUDIO VOLUME0.5\n"},
        {LogLevel::Error, true, "", "Audio: AUDIO VOLUME0.5\n"},
    };
    ASSERT_EQ(LogThreshold(), LogLevel::Info) << "the default shows no traces";
    for (const LogLevel threshold : {LogLevel::Info, LogLevel::Trace}) {
        SetLogThreshold(threshold);
        for (const Case& c : cases) {
            const bool shown = threshold == LogLevel::Trace || c.shownByDefault;
            EXPECT_EQ(LogShows(c.level), shown) << LogLevelName(c.level);
            ::testing::internal::CaptureStdout();
            ::testing::internal::CaptureStderr();
            // Called for hidden levels as well, since Log itself has to drop the line.
            Log(c.level, "Audio", "AUDIO VOLUME0.5");
            const std::string out = ::testing::internal::GetCapturedStdout();
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(out, shown ? c.out : "") << LogLevelName(c.level) << " at " << LogLevelName(threshold);
            EXPECT_EQ(err, shown ? c.err : "") << LogLevelName(c.level) << " at " << LogLevelName(threshold);
        }
    }
    SetLogThreshold(LogLevel::Info);
}
