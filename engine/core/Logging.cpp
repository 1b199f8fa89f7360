#include "Logging.h"

#include <filesystem>
#include <iostream>

#include <spdlog/sinks/basic_file_sink.h>

namespace Vantor {

std::shared_ptr<spdlog::logger> CoreLogger;
std::shared_ptr<spdlog::logger> ClientLogger;

namespace {
std::shared_ptr<spdlog::logger> MakeFileLogger(const char* name, const char* path) {
    if (auto existing = spdlog::get(name)) return existing;
    return spdlog::basic_logger_mt(name, path, /*truncate=*/true);
}
}  // namespace

bool InitLoggers() {
    try {
        std::error_code error;
        std::filesystem::create_directories("log", error);
        spdlog::set_pattern("%^[%T] %n: (%l) %v%s");
        CoreLogger = MakeFileLogger("CoreFileLogger", "log/CoreFileLog.txt");
        ClientLogger = MakeFileLogger("ClientFileLogger", "log/ClientFileLog.txt");
        return true;
    } catch (const spdlog::spdlog_ex& failure) {
        std::cerr << "Could not create the log files: " << failure.what() << '\n';
        return false;
    }
}

}  // namespace Vantor
