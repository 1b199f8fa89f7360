#include "AtomicFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantor {

namespace {

constexpr const char* TEMPORARY_MARK = ".tmp-";
constexpr std::size_t SUFFIX_LENGTH = 6;
// Attempts at a free temporary name before giving up (each name is random).
constexpr int NAME_ATTEMPTS = 16;

std::atomic<std::uint64_t> rewriteCount = 0;

// Closes the descriptor when it goes out of scope.
struct Descriptor {
    int value = -1;
    explicit Descriptor(int descriptor) : value(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (value >= 0) ::close(value);
    }
    bool Close() {
        const int closing = value;
        value = -1;
        return ::close(closing) == 0;
    }
};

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

std::string RandomSuffix() {
    static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(LETTERS) - 2);
    std::string suffix(SUFFIX_LENGTH, ' ');
    for (char& letter : suffix) letter = LETTERS[pick(generator)];
    return suffix;
}

bool ProcessIsGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes the temporary files that writers killed mid-write left in the folder: only names of
// the writer's own form, only regular files, only those of processes that no longer run (a
// live writer's file is about to be renamed).
void RemoveLeftovers(int folder) {
    const int listing = ::dup(folder);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        long pid = 0;
        if (!IsTemporaryFileName(entry->d_name, pid) || !ProcessIsGone(pid)) continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// Gives the unnamed file `file` of `folder` the name `name`; false (errno set) when it cannot.
bool LinkUnnamed(int file, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    // Without /proc the descriptor can be linked directly (this needs CAP_DAC_READ_SEARCH).
    return ::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Writes `contents` into a file of `folder` and leaves it under the temporary name `name`.
// False with errno set on failure; nothing is left behind then.
bool WriteTemporary(int folder, const std::string& fileName, const std::string& contents, mode_t mode,
                    std::string& name) {
    const long pid = static_cast<long>(::getpid());
    Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    const bool unnamed = file.value >= 0;
    if (!unnamed) {
        // Only a folder or file system without unnamed files falls back to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
        for (int attempt = 0; attempt < NAME_ATTEMPTS && file.value < 0; ++attempt) {
            name = TemporaryFileName(fileName, pid, RandomSuffix());
            file.value = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (file.value < 0 && errno != EEXIST) return false;
        }
        if (file.value < 0) return false;
    }
    const bool written = ::fchmod(file.value, mode) == 0 && WriteAll(file.value, contents) && ::fsync(file.value) == 0;
    bool named = !unnamed;
    if (written && unnamed)
        for (int attempt = 0; attempt < NAME_ATTEMPTS && !named; ++attempt) {
            name = TemporaryFileName(fileName, pid, RandomSuffix());
            named = LinkUnnamed(file.value, folder, name);
            if (!named && errno != EEXIST) break;
        }
    const int failure = errno;
    const bool closed = file.Close();
    if (written && named && closed) return true;
    if (named) ::unlinkat(folder, name.c_str(), 0);
    errno = written && named ? EIO : failure;
    return false;
}

}  // namespace

std::string TemporaryFileName(const std::string& fileName, long pid, const std::string& suffix) {
    return "." + fileName + TEMPORARY_MARK + std::to_string(pid) + "-" + suffix;
}

bool IsTemporaryFileName(const std::string& entryName, long& pid) {
    if (entryName.size() < 2 || entryName[0] != '.') return false;
    const std::size_t mark = entryName.rfind(TEMPORARY_MARK);
    if (mark == std::string::npos || mark < 2) return false;
    const std::size_t digits = mark + std::strlen(TEMPORARY_MARK);
    const std::size_t dash = entryName.find('-', digits);
    if (dash == std::string::npos || dash == digits || dash - digits > 9) return false;
    if (entryName.size() != dash + 1 + SUFFIX_LENGTH) return false;
    for (std::size_t i = digits; i < dash; ++i)
        if (!std::isdigit(static_cast<unsigned char>(entryName[i]))) return false;
    for (std::size_t i = dash + 1; i < entryName.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entryName[i]))) return false;
    pid = std::stol(entryName.substr(digits, dash - digits));
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
    const std::filesystem::path target(path);
    const std::string fileName = target.filename().string();
    const std::filesystem::path folderPath = target.parent_path().empty() ? "." : target.parent_path();
    Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.value < 0 || fileName.empty()) {
        std::cerr << "Could not write \"" << path << "\": " << std::strerror(folder.value < 0 ? errno : EISDIR) << '\n';
        return false;
    }
    RemoveLeftovers(folder.value);

    // Keep the permissions of the file being replaced (a new file gets rw-r--r--).
    struct stat existing {};
    const mode_t mode = ::fstatat(folder.value, fileName.c_str(), &existing, 0) == 0 ? (existing.st_mode & 07777) : 0644;
    std::string temporary;
    if (!WriteTemporary(folder.value, fileName, contents, mode, temporary)) {
        std::cerr << "Could not write \"" << path << "\": " << std::strerror(errno) << "; the file is unchanged\n";
        return false;
    }
    if (::renameat(folder.value, temporary.c_str(), folder.value, fileName.c_str()) != 0) {
        const int failure = errno;
        ::unlinkat(folder.value, temporary.c_str(), 0);
        std::cerr << "Could not write \"" << path << "\": " << std::strerror(failure) << "; the file is unchanged\n";
        return false;
    }
    ::fsync(folder.value);
    ++rewriteCount;
    return true;
}

std::uint64_t FileRewriteCount() { return rewriteCount; }

}  // namespace Vantor
