#pragma once
// The editor's one message path: every line goes to standard error and to the console's
// lines, and to the core file logger once the console has created it.
#include <streambuf>
#include <string>
#include <vector>

namespace Vantor {

// The lines the "Console" window shows, oldest first. Kept to CONSOLE_LINE_LIMIT lines so a
// chatty session cannot grow memory without end.
std::vector<std::string>& ConsoleLines();
constexpr std::size_t CONSOLE_LINE_LIMIT = 2000;
void AppendConsoleLine(std::string line);

// Reports `text` with the "Editor: " prefix.
void EditorLog(const std::string& text);

// While it lives, what is written to standard error still goes there and is also kept: the
// engine's writers and readers below the editor say why something failed on standard error,
// and the console shows it too.
class ErrorCopy : public std::streambuf {
public:
    ErrorCopy();
    ~ErrorCopy() override;
    ErrorCopy(const ErrorCopy&) = delete;
    ErrorCopy& operator=(const ErrorCopy&) = delete;

    // The kept lines joined by "; ", without their line ends.
    std::string Reason() const;

protected:
    int overflow(int character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::streambuf* original;
    std::string kept;
};

// Creates the file loggers under log/ (once) and routes what they log into the console's
// lines too. False when the files cannot be opened; the console then shows only the
// editor's own lines.
bool ConnectConsoleToLoggers();

}  // namespace Vantor
