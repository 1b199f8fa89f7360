#pragma once
// Whole-file reads for tests that compare what the game wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Vantor::Testing {

// The file's bytes; empty when it cannot be opened.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace Vantor::Testing
