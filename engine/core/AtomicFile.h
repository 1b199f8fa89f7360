#pragma once
// Replacing files whole, so a crash or a full disk never leaves a torn file or a stray one.
#include <cstdint>
#include <string>

namespace Vantor {

// Replaces the file with `contents`: writes a temporary file beside it, flushes it to disk and
// renames it over the old one, so a crash leaves either the old or the new file, never a torn
// one. False, with a message on stderr, when any step fails; the old file is then untouched.
//
// The temporary file has no name while it is written (an unnamed file of the folder, linked
// under a temporary name only for the rename) where the file system allows it. A process
// killed in that last instant, or on a file system without unnamed files, leaves a file named
// after TemporaryFileName; each write removes such leftovers of dead processes from its folder,
// and nothing else.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// The temporary name a write of the file `fileName` by the process `pid` uses, with `suffix`
// (six letters or digits) making it unique: ".NAME.tmp-PID-SUFFIX".
std::string TemporaryFileName(const std::string& fileName, long pid, const std::string& suffix);
// True when `entryName` has the form TemporaryFileName gives; `pid` is then the writer's.
bool IsTemporaryFileName(const std::string& entryName, long& pid);

// Number of files replaced by WriteFileAtomically since start-up. WriteFileAtomically may run
// on several threads at once (for different paths).
std::uint64_t FileRewriteCount();

}  // namespace Vantor
