/*
 * Filters terminal lines against one shared threshold and, separately, opens two spdlog file
 * loggers. Log never touches the file loggers; CoreLogger and ClientLogger stay null until
 * InitLoggers assigns them, so that call must come before their first use.
 */
#include "Logging.h"

#include <atomic>
#include <filesystem>
#include <iostream>
#include <iterator>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/UserFolders.h"

namespace Vantor {

namespace {

constexpr const char* LEVEL_NAMES[] = {"trace", "debug", "info", "warning", "error"};
static_assert(std::size(LEVEL_NAMES) == static_cast<std::size_t>(LogLevel::Count),
              "one LEVEL_NAMES entry per LogLevel, in order");

// Atomic, so one thread can change the threshold while others are logging.
std::atomic<LogLevel> threshold{LogLevel::Info};

}  // namespace

const char* LogLevelName(LogLevel level) {
    const auto index = static_cast<std::size_t>(level);
    // The unsigned cast turns a negative level into a huge index, so one comparison rejects both
    // ends; Count, 5, gives "unknown".
    return index < std::size(LEVEL_NAMES) ? LEVEL_NAMES[index] : "unknown";
}

void SetLogThreshold(LogLevel level) { threshold = level; }

LogLevel LogThreshold() { return threshold; }

bool LogShows(LogLevel level) { return level >= threshold.load(); }

void Log(LogLevel level, std::string_view module, std::string_view text) {
    if (!LogShows(level)) return;
    // Through the C++ streams, which share their order with everything else printed there.
    if (level <= LogLevel::Debug) {
        std::cout << text << '\n';
        return;
    }
    std::ostream& stream = level == LogLevel::Info ? std::cout : std::cerr;
    stream << module << ": " << text << '\n';
}

std::shared_ptr<spdlog::logger> CoreLogger;
std::shared_ptr<spdlog::logger> ClientLogger;

namespace {
std::shared_ptr<spdlog::logger> MakeFileLogger(const char* name, const std::string& path) {
    // spdlog throws when a name is registered twice, so a second InitLoggers call gets the
    // existing logger back and its file is not truncated again.
    if (auto existing = spdlog::get(name)) return existing;
    return spdlog::basic_logger_mt(name, path, /*truncate=*/true);
}
}  // namespace

bool InitLoggers() {
    try {
        const auto folder = OwnFilePath(UserFolder::State, "log");
        if (!folder) return false;
        // With an error_code a failure here does not throw filesystem_error, which the catch below
        // would not take.
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        spdlog::set_pattern("%^[%T] %n: (%l) %v%s");
        CoreLogger = MakeFileLogger("CoreFileLogger", (*folder / "CoreFileLog.txt").string());
        ClientLogger = MakeFileLogger("ClientFileLogger", (*folder / "ClientFileLog.txt").string());
        return true;
    } catch (const spdlog::spdlog_ex& failure) {
        std::cerr << "Could not create the log files: " << failure.what() << '\n';
        return false;
    }
}

}  // namespace Vantor
