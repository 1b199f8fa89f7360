#pragma once
// The engine's one logging call and its two file loggers. Log() writes a line to the
// terminal when its level is at or above the threshold (Info unless --verbose lowers it to
// Trace), so a player starting the game from a terminal sees only real problems. The file
// loggers are the editor console's, created on demand.
#include <cstddef>
#include <memory>
#include <string_view>

namespace spdlog {
class logger;
}

namespace Vantor {

// Trace: per-frame listings (a fade's volume, an animation frame). Debug: listings asked for
// by a key and start-up facts. Info: what a user asked to be told. Warning: a problem the
// program works around. Error: an operation that failed.
enum class LogLevel { Trace, Debug, Info, Warning, Error, Count };

// "trace", "debug", "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

// Lines below `level` are dropped. The default is LogLevel::Info.
void SetLogThreshold(LogLevel level);
LogLevel LogThreshold();
bool LogShows(LogLevel level);

// One line: Trace and Debug lines go to standard output as `text` alone (their forms are
// fixed listings other tools read); Info to standard output and Warning and Error to standard
// error as "`module`: `text`". `text` carries no line end.
void Log(LogLevel level, std::string_view module, std::string_view text);

extern std::shared_ptr<spdlog::logger> CoreLogger;
extern std::shared_ptr<spdlog::logger> ClientLogger;

// Creates "CoreFileLogger" on log/CoreFileLog.txt and "ClientFileLogger" on
// log/ClientFileLog.txt (both truncated), making the log/ folder when it is missing. The
// log/ folder is the resource root's in a source-tree run and the state folder's in an
// installed one (OwnFilePath). Returns false, with a message on stderr, when the files
// cannot be opened.
bool InitLoggers();

}  // namespace Vantor
