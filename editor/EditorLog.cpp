#include "EditorLog.h"

#include <iostream>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "engine/core/Logging.h"

namespace Vantor {

namespace {

constexpr const char* PREFIX = "Editor: ";

// Hands each logged message's text to the console.
class ConsoleSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        AppendConsoleLine(std::string(message.payload.data(), message.payload.size()));
    }
    void flush_() override {}
};

}  // namespace

std::vector<std::string>& ConsoleLines() {
    static std::vector<std::string> lines;
    return lines;
}

void AppendConsoleLine(std::string line) {
    std::vector<std::string>& lines = ConsoleLines();
    if (lines.size() >= CONSOLE_LINE_LIMIT) lines.erase(lines.begin(), lines.begin() + CONSOLE_LINE_LIMIT / 2);
    lines.push_back(std::move(line));
}

void EditorLog(const std::string& text) {
    const std::string line = PREFIX + text;
    std::cerr << line << '\n';
    if (CoreLogger) {
        CoreLogger->info(line);
        CoreLogger->flush();
    } else {
        AppendConsoleLine(line);
    }
}

bool ConnectConsoleToLoggers() {
    static bool connected = false;
    if (connected) return true;
    if (!InitLoggers()) return false;
    auto sink = std::make_shared<ConsoleSink>();
    for (auto& logger : {CoreLogger, ClientLogger})
        if (logger) logger->sinks().push_back(sink);
    connected = true;
    return true;
}

}  // namespace Vantor
