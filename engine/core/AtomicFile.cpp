#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantor {

namespace {

std::uint64_t rewriteCount = 0;

bool WriteAll(int descriptor, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t result = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

void SyncDirectory(const std::filesystem::path& directory) {
    const int descriptor = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
    const std::filesystem::path target(path);
    std::string temporary = path + ".tmp-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        std::cerr << "Could not write \"" << path << "\": " << std::strerror(errno) << '\n';
        return false;
    }
    // Keep the permissions of the file being replaced (mkstemp makes the file private).
    struct stat existing {};
    ::fchmod(descriptor, ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);

    const bool written = WriteAll(descriptor, contents) && ::fsync(descriptor) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = !written ? writeErrno : errno;
        ::unlink(temporary.c_str());
        std::cerr << "Could not write \"" << path << "\": " << std::strerror(failure) << "; the file is unchanged\n";
        return false;
    }
    SyncDirectory(target.parent_path());
    ++rewriteCount;
    return true;
}

std::uint64_t FileRewriteCount() { return rewriteCount; }

}  // namespace Vantor
