/*
 * Splits text into pieces and converts them to numbers, reporting failure through one pending
 * message instead of exceptions. The converters catch what std::stof and std::stoi throw, pass a
 * message to RecordError and return false. The message waits in a static string shared by all
 * callers until TakeError empties it.
 */
#include "TextForm.h"

#include <stdexcept>

namespace Vantor::TextForm {

namespace {
std::string& PendingError() {
    static std::string error;
    return error;
}

// Cuts by bytes: a piece of 41 or more shows its first 40 and "...".
std::string Quoted(const std::string& piece) {
    constexpr std::size_t shown = 40;
    return "\"" + (piece.size() > shown ? piece.substr(0, shown) + "..." : piece) + "\"";
}
}  // namespace

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        pieces.emplace_back(text, start, end - start);
        // A trailing separator puts start at text.size(), which ends the loop without an empty
        // last piece.
        start = end + 1;
    }
    return pieces;
}

void RecordError(const std::string& message) {
    // Later errors are dropped until TakeError runs, so the first cause survives.
    if (PendingError().empty()) PendingError() = message;
}

std::string TakeError() {
    std::string error;
    error.swap(PendingError());
    return error;
}

bool ToFloat(const std::string& piece, float& target) {
    try {
        target = std::stof(piece);
        return true;
    } catch (const std::invalid_argument&) {
        RecordError(Quoted(piece) + " is not a number (invalid stof argument)");
    } catch (const std::out_of_range&) {
        RecordError(Quoted(piece) + " is out of range (stof argument out of range)");
    }
    return false;
}

bool ToInt(const std::string& piece, std::int32_t& target) {
    try {
        target = std::stoi(piece);
        return true;
    } catch (const std::invalid_argument&) {
        RecordError(Quoted(piece) + " is not a number (invalid stoi argument)");
    } catch (const std::out_of_range&) {
        RecordError(Quoted(piece) + " is out of range (stoi argument out of range)");
    }
    return false;
}

bool ToBool(const std::string& piece, bool& target) {
    float value = 0.f;
    if (!ToFloat(piece, value)) return false;
    // Goes through float, so "0.5" is true, whereas ToInt would cut it to 0.
    target = value != 0.f;
    return true;
}

}  // namespace Vantor::TextForm
