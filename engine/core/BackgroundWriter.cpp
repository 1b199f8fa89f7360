/*
 * Queues texts by path under one mutex, and a single thread, started by the first Write, replaces
 * the files one by one. Write signals wake; the thread signals idle once the queue is empty, which
 * releases Wait.
 */
#include "BackgroundWriter.h"

#include <filesystem>
#include <system_error>

#include "AtomicFile.h"

namespace Vantor {

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void BackgroundWriter::Write(const std::string& path, std::string contents) {
    {
        std::lock_guard lock(mutex);
        waiting[path] = std::move(contents);
        if (!thread.joinable()) thread = std::thread(&BackgroundWriter::Run, this);
    }
    wake.notify_one();
}

void BackgroundWriter::Wait() {
    std::unique_lock lock(mutex);
    // The map alone is not enough: a file being written has already left it.
    idle.wait(lock, [this] { return waiting.empty() && !writing; });
}

std::uint64_t BackgroundWriter::Finished() const {
    std::lock_guard lock(mutex);
    return finished;
}

std::uint64_t BackgroundWriter::Failed() const {
    std::lock_guard lock(mutex);
    return failed;
}

// Takes one waiting file at a time; the lock is not held while the disk is written.
void BackgroundWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (waiting.empty()) return;  // stopping, with nothing left to write
        // Extracting the entry lets a Write for the same path queue a fresh one while this text is
        // on its way to disk.
        auto next = waiting.extract(waiting.begin());
        writing = true;
        lock.unlock();
        std::error_code error;
        // The error is not checked here: without the folder, the write below fails and is counted.
        std::filesystem::create_directories(std::filesystem::path(next.key()).parent_path(), error);
        const bool written = WriteFileAtomically(next.key(), next.mapped());
        lock.lock();
        writing = false;
        ++finished;
        if (!written) ++failed;
        if (waiting.empty()) idle.notify_all();
    }
}

}  // namespace Vantor
