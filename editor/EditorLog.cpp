/*
 * Gathers editor messages and logger output into the lines of the console window. EditorLog writes
 * to standard error, then to the core logger, whose ConsoleSink brings the text back through
 * AppendConsoleLine; without that logger it appends the line itself. ErrorCopy takes the place of
 * std::cerr's buffer while it lives and keeps what passes through.
 */
#include "EditorLog.h"

#include <iostream>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include <spdlog/spdlog.h>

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
    // At 2000 lines the oldest 1000 go in one erase and the append leaves 1001, so the vector is
    // shifted once per thousand lines and not on each append.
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

ErrorCopy::ErrorCopy() : original(std::cerr.rdbuf(this)) {}

// Copies whose lives overlap must end in reverse order, since each puts back the buffer it found.
ErrorCopy::~ErrorCopy() { std::cerr.rdbuf(original); }

std::string ErrorCopy::Reason() const {
    std::string reason;
    std::size_t start = 0;
    while (start < kept.size()) {
        std::size_t end = kept.find('\n', start);
        if (end == std::string::npos) end = kept.size();
        // Empty lines add nothing: "a\n\nb\n" becomes "a; b".
        if (end > start) reason += (reason.empty() ? "" : "; ") + kept.substr(start, end - start);
        start = end + 1;
    }
    return reason;
}

int ErrorCopy::overflow(int character) {
    if (character == traits_type::eof()) return traits_type::not_eof(character);
    kept += static_cast<char>(character);
    return original->sputc(static_cast<char>(character));
}

std::streamsize ErrorCopy::xsputn(const char* text, std::streamsize count) {
    kept.append(text, static_cast<std::size_t>(count));
    return original->sputn(text, count);
}

int ErrorCopy::sync() { return original->pubsync(); }

bool ConnectConsoleToLoggers() {
    static bool connected = false;
    if (connected) return true;
    if (!InitLoggers()) return false;
    auto sink = std::make_shared<ConsoleSink>();
    for (auto& logger : {CoreLogger, ClientLogger})
        if (logger) logger->sinks().push_back(sink);
    // Set only on success, so a failed InitLoggers can be tried again, while later calls cannot
    // attach a second sink and double each message.
    connected = true;
    return true;
}

}  // namespace Vantor
