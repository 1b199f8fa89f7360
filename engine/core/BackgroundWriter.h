#pragma once
// Files replaced on a thread of their own, so that a frame never waits for the disk: the
// caller makes the text, the writer's thread makes the folder and replaces the file whole
// (WriteFileAtomically, which flushes it to the device). A newer text for a path whose write
// has not begun replaces the older one: only the latest state of a file matters.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Vantor {

class BackgroundWriter {
public:
    BackgroundWriter() = default;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    // Finishes every write handed over, then ends the thread.
    ~BackgroundWriter();

    // Hands `contents` over for `path`; returns at once. The thread starts on the first call.
    void Write(const std::string& path, std::string contents);
    // Returns once every write handed over before the call has finished.
    void Wait();
    // Writes finished, and those of them that failed (each reported on stderr by the writer).
    std::uint64_t Finished() const;
    std::uint64_t Failed() const;

private:
    void Run();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<std::string, std::string> waiting;
    bool writing = false;
    bool stopping = false;
    std::uint64_t finished = 0;
    std::uint64_t failed = 0;
    std::thread thread;
};

}  // namespace Vantor
