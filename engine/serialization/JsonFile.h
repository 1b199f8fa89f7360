#pragma once
// Reading JSON files and replacing files atomically.
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace Vantor {

// Numbers are parsed exactly, so a document written back reads into the same values and a
// second write gives the same bytes.
constexpr unsigned JSON_PARSE_FLAGS = rapidjson::kParseFullPrecisionFlag;

// Parses the file at `path` (read through a 1 MiB - 1 byte buffer). On failure `error` says
// why: the file cannot be opened, or the parse error and its offset.
bool ReadJsonFile(const std::string& path, rapidjson::Document& document, std::string& error);
bool ParseJsonText(const std::string& text, rapidjson::Document& document, std::string& error);

// The document in the pretty form (four-space indentation, no final line end). False when a
// value cannot be written (a number that is not finite).
bool PrettyJson(const rapidjson::Value& value, std::string& text);

// Replaces the file with `contents`: writes a temporary file beside it, flushes it to disk and
// renames it over the old one, so a crash leaves either the old or the new file, never a torn
// one. False, with a message on stderr, when any step fails; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// Number of files replaced by WriteFileAtomically since start-up.
std::uint64_t FileRewriteCount();

}  // namespace Vantor
