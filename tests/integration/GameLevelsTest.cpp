// Each level the game lists starts in the real executable and plays 300 frames without a
// single message on standard error (a missing picture or sound, a malformed record or a
// failed load would print one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/ShippedLevels.h"

namespace fs = std::filesystem;

namespace {

using Vantor::Testing::ReadAll;

using Vantor::Testing::ListedLevels;

class GameLevelsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GameLevelsTest, PlaysThreeHundredFramesWithoutAMessage) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const std::string& level = GetParam();
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-levels-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    const std::string command = "cd '" + std::string(VANTOR_SOURCE_DIR) + "' && ALSOFT_DRIVERS=null '" +
                                VANTOR_EXECUTABLE + "' --level '" + level +
                                "' --frames 300 --frame-time 0.017 >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadAll(err);
    EXPECT_EQ(ReadAll(err), "");
    EXPECT_NE(ReadAll(out).find("Ran 300 frames"), std::string::npos) << ReadAll(out);
    fs::remove_all(folder);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Listed, GameLevelsTest, ::testing::ValuesIn(ListedLevels()), TestName);

}  // namespace
