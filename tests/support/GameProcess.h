#pragma once
// Runs the real executable as a child process in a folder of its own: standard output and
// error go to stdout.txt and stderr.txt there, and the sound device is OpenAL's null one
// unless the environment names another.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace Vantor::Testing {

// Starts the game with `arguments` in `folder` and waits for it; false when it did not end
// by itself within `limit` (it is killed then). `exitCode` is -1 for a signal.
inline bool RunGameIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                      int& exitCode, std::chrono::seconds limit = std::chrono::minutes(2)) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        if (!std::freopen((folder / "stdout.txt").c_str(), "w", stdout) ||
            !std::freopen((folder / "stderr.txt").c_str(), "w", stderr) || ::chdir(folder.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(VANTOR_EXECUTABLE)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(VANTOR_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

}  // namespace Vantor::Testing
