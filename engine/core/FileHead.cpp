/*
 * Reads a bounded prefix of a file in binary mode.
 */
#include "FileHead.h"

#include <fstream>

namespace Vantor {

bool ReadFileHead(const std::filesystem::path& path, std::size_t limit, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.resize(limit);
    file.read(text.data(), static_cast<std::streamsize>(limit));
    // Reaching the end early sets eofbit and failbit, not badbit, so a shorter file still
    // succeeds.
    if (file.bad()) return false;
    text.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

}  // namespace Vantor
