/*
 * Prints the failed condition, then aborts.
 */
#include "Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Vantor {

void AssertFailed(const char* condition, const char* file, int line, std::string_view fix) {
    // The precision is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "%s:%d: assertion `%s` failed: %.*s\n", file, line, condition, static_cast<int>(fix.size()),
                 fix.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace Vantor
