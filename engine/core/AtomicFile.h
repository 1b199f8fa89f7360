#pragma once
// Replacing files whole, so a crash or a full disk never leaves a torn file.
#include <cstdint>
#include <string>

namespace Vantor {

// Replaces the file with `contents`: writes a temporary file beside it, flushes it to disk and
// renames it over the old one, so a crash leaves either the old or the new file, never a torn
// one. False, with a message on stderr, when any step fails; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// Number of files replaced by WriteFileAtomically since start-up.
std::uint64_t FileRewriteCount();

}  // namespace Vantor
