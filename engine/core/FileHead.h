#pragma once
// Reading a file no larger than a reader accepts, without reading all of a larger one.
#include <cstddef>
#include <filesystem>
#include <string>

namespace Vantor {

// The file's first `limit` bytes into `text`: enough to tell that a larger file is too large
// (ask for one byte more than the largest accepted size). False when it cannot be read.
bool ReadFileHead(const std::filesystem::path& path, std::size_t limit, std::string& text);

}  // namespace Vantor
