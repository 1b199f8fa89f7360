#pragma once
// The engine's two file loggers, created on demand by the editor's console.
#include <memory>

#include <spdlog/spdlog.h>

namespace Vantor {

extern std::shared_ptr<spdlog::logger> CoreLogger;
extern std::shared_ptr<spdlog::logger> ClientLogger;

// Creates "CoreFileLogger" on log/CoreFileLog.txt and "ClientFileLogger" on
// log/ClientFileLog.txt (both truncated), making the log/ folder when it is missing.
// Returns false, with a message on stderr, when the files cannot be opened.
bool InitLoggers();

}  // namespace Vantor
