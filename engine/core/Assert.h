#pragma once
// Preconditions of the engine's own code. A failed VANTOR_ASSERT is a programmer's error,
// never the user's: it prints where and how to fix it, then stops the program, in every
// build type (a release build that carried on would read or write some other object's
// data). Bad data from files or input is not asserted: it gets a clear message and an
// orderly stop of that operation.
#include <string_view>

namespace Vantor {

// Prints "file:line: assertion `condition` failed: fix" to standard error and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line, std::string_view fix);

}  // namespace Vantor

// `fix` says what the caller must change, not only what went wrong.
#define VANTOR_ASSERT(condition, fix)                                                   \
    do {                                                                                \
        if (!(condition)) [[unlikely]]                                                  \
            ::Vantor::AssertFailed(#condition, __FILE__, __LINE__, (fix));              \
    } while (false)
