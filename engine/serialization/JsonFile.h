#pragma once
// Reading and writing JSON files.
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace Vantor {

// Numbers are parsed exactly, so a document written back reads into the same values and a
// second write gives the same bytes. The parse keeps its own stack on the heap instead of
// recursing, so no input can exhaust the call stack.
constexpr unsigned JSON_PARSE_FLAGS = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag;

enum class JsonRead { Ok, CannotOpen, NotJson };

// Parses the file at `path` (read once, through a 1 MiB - 1 byte buffer). On failure `error` says
// why: the file cannot be opened, the parse error and its offset, or a number or a nesting
// depth that is refused (below). On a parse error the document holds its code and offset.
JsonRead ReadJsonFile(const std::string& path, rapidjson::Document& document, std::string& error);
bool ParseJsonText(const std::string& text, rapidjson::Document& document, std::string& error);

// The exact number conversion of the packaged RapidJSON (1.1.0) reads past its tables of
// powers of ten for numbers with very many digits or far-out exponents
// (0.000...0001e-300). Numbers longer than this, or with an exponent beyond the limit, are
// refused before the document is parsed. Every number this engine writes is far shorter.
constexpr std::size_t MAX_NUMBER_LENGTH = 40;
constexpr int MAX_NUMBER_EXPONENT = 280;

// Arrays and objects nested deeper than this are refused before the document is built:
// releasing, copying and writing a document recurse through its values. Our files nest a
// handful of levels.
constexpr unsigned MAX_JSON_DEPTH = 512;

// The document in the pretty form (four-space indentation, no final line end). False when a
// value cannot be written (a number that is not finite).
bool PrettyJson(const rapidjson::Value& value, std::string& text);

}  // namespace Vantor
