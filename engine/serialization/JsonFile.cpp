#include "JsonFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace Vantor {

namespace {

constexpr std::size_t READ_BUFFER_SIZE = 1048575;

std::string ParseErrorText(const rapidjson::Document& document) {
    return std::string(rapidjson::GetParseError_En(document.GetParseError())) + " (error " +
           std::to_string(static_cast<int>(document.GetParseError())) + " at offset " +
           std::to_string(document.GetErrorOffset()) + ")";
}

// Sees every number of a document as its text, and every opening bracket, before anything
// converts or builds a value.
struct DocumentCheck : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DocumentCheck> {
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view number(text, length);
        const std::size_t mark = number.find_first_of("eE");
        std::string_view exponent = mark == std::string_view::npos ? std::string_view() : number.substr(mark + 1);
        if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
        const bool exponentFits =
            exponent.size() <= 3 && (exponent.empty() || std::stoi(std::string(exponent)) <= MAX_NUMBER_EXPONENT);
        if (length <= MAX_NUMBER_LENGTH && exponentFits) return true;
        refusedNumber = std::string(number.substr(0, 24)) + (length > 24 ? "..." : "");
        return false;
    }
    bool StartObject() { return Open(); }
    bool StartArray() { return Open(); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool Open() {
        tooDeep = ++depth > MAX_JSON_DEPTH;
        return !tooDeep;
    }
    bool Close() {
        --depth;
        return true;
    }

    unsigned depth = 0;
    bool tooDeep = false;
    std::string refusedNumber;
};

constexpr unsigned DOCUMENT_CHECK_FLAGS = JSON_PARSE_FLAGS | rapidjson::kParseNumbersAsStringsFlag;

std::string RefusedText(const DocumentCheck& check, std::size_t offset) {
    if (check.tooDeep)
        return "nests arrays or objects deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels (at offset " +
               std::to_string(offset) + "), which is not read";
    return "holds the number " + check.refusedNumber + " at offset " + std::to_string(offset) + ", longer than " +
           std::to_string(MAX_NUMBER_LENGTH) + " characters or with an exponent beyond " +
           std::to_string(MAX_NUMBER_EXPONENT) + ", which is not read";
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

JsonRead ReadJsonFile(const std::string& path, rapidjson::Document& document, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file) {
        error = "cannot be opened for reading (" + std::string(std::strerror(errno)) + ")";
        return JsonRead::CannotOpen;
    }
    // The file is read once; the number check and the parse both work on the text in memory.
    // One buffer serves every read: files are read one at a time, on the main thread. It is
    // left unfilled, so only the pages a read writes into take memory.
    static const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(READ_BUFFER_SIZE);
    std::string text;
    for (std::size_t got; (got = std::fread(buffer.get(), 1, READ_BUFFER_SIZE, file.get())) > 0;)
        text.append(buffer.get(), got);
    return ParseJsonText(text, document, error) ? JsonRead::Ok : JsonRead::NotJson;
}

bool ParseJsonText(const std::string& text, rapidjson::Document& document, std::string& error) {
    DocumentCheck check;
    rapidjson::Reader reader;
    // The same stream and flags as the document parse below (it skips byte-order-mark bytes),
    // so the check sees exactly the numbers and brackets the parse will build.
    rapidjson::MemoryStream memory(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    const rapidjson::ParseResult checked = reader.Parse<DOCUMENT_CHECK_FLAGS>(stream, check);
    if (checked.Code() == rapidjson::kParseErrorTermination) {
        error = RefusedText(check, checked.Offset());
        return false;
    }
    document.Parse<JSON_PARSE_FLAGS>(text.data(), text.size());
    if (document.HasParseError()) {
        error = "is not valid JSON: " + ParseErrorText(document);
        return false;
    }
    return true;
}

bool PrettyJson(const rapidjson::Value& value, std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    if (!value.Accept(writer)) return false;
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

}  // namespace Vantor
