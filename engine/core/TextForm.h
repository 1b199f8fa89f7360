#pragma once
// Helpers for the components' text form: bodies are fields separated by ";", numbers in the
// standard stream form, read back with string-to-float / string-to-integer semantics.
//
// A piece that does not convert keeps the field's current value and is recorded as a text
// error; the entity reader checks for one after every component and stops the load.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace Vantor::TextForm {

// Splits at `separator` the way repeated getline does: "a;b;" gives {a, b}, "a;;b" gives
// {a, "", b}, an empty text gives nothing.
std::vector<std::string> Split(const std::string& text, char separator = ';');

// The standard stream form of a value (floats with 6 significant digits: 1234567 -> 1.23457e+06).
template <typename T>
std::string Number(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Conversions with std::stof / std::stoi semantics (leading blanks skipped, trailing text
// ignored). On failure the target is left alone, the error is recorded and false returned.
bool ToFloat(const std::string& piece, float& target);
bool ToInt(const std::string& piece, std::int32_t& target);
// A flag is true when its value as a float is not 0.
bool ToBool(const std::string& piece, bool& target);

// The first text error recorded since the last TakeError, or empty.
std::string TakeError();
void RecordError(const std::string& message);

// Walks the pieces of a body in order; every read of a missing piece returns false and
// leaves the target alone.
class Reader {
public:
    explicit Reader(const std::string& body, char separator = ';') : pieces(Split(body, separator)) {}

    bool AtEnd() const { return next >= pieces.size(); }

    bool Float(float& target) { return !AtEnd() && ToFloat(pieces[next++], target); }
    bool Int(std::int32_t& target) { return !AtEnd() && ToInt(pieces[next++], target); }
    bool Bool(bool& target) { return !AtEnd() && ToBool(pieces[next++], target); }
    bool String(std::string& target) {
        if (AtEnd()) return false;
        target = pieces[next++];
        return true;
    }
    template <typename Vec2>
    void Pair(Vec2& target) {
        Float(target.x);
        Float(target.y);
    }

private:
    std::vector<std::string> pieces;
    std::size_t next = 0;
};

}  // namespace Vantor::TextForm
