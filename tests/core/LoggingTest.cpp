#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Logging.h"

using namespace Vantor;
namespace fs = std::filesystem;

TEST(Logging, LoggersCreateTheirFolderAndTruncateTheirFiles) {
    const fs::path previous = fs::current_path();
    const fs::path scratch = fs::temp_directory_path() / ("vantor-log-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "log");
    std::ofstream(scratch / "log/CoreFileLog.txt") << "stale line\n";
    fs::remove(scratch / "log/ClientFileLog.txt");
    fs::current_path(scratch);

    ASSERT_TRUE(InitLoggers());
    ASSERT_TRUE(CoreLogger);
    ASSERT_TRUE(ClientLogger);
    EXPECT_EQ(CoreLogger->name(), "CoreFileLogger");
    ClientLogger->warn("hello {}", 7);
    ClientLogger->flush();
    CoreLogger->flush();

    std::ifstream core("log/CoreFileLog.txt");
    std::string coreText((std::istreambuf_iterator<char>(core)), {});
    EXPECT_EQ(coreText.find("stale line"), std::string::npos);
    std::ifstream client("log/ClientFileLog.txt");
    std::string line;
    std::getline(client, line);
    EXPECT_NE(line.find("ClientFileLogger: (warning) hello 7"), std::string::npos) << line;

    fs::current_path(previous);
    fs::remove_all(scratch);
}
