#pragma once
// The editor's one message path: every line goes to standard error and to the console's
// lines, and to the core file logger once the console has created it.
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

// Creates the file loggers under log/ (once) and routes what they log into the console's
// lines too. False when the files cannot be opened; the console then shows only the
// editor's own lines.
bool ConnectConsoleToLoggers();

}  // namespace Vantor
