// The saved progress file: any bytes are refused with a reason or read; what is read writes
// back into a text that reads into the same progress.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "game/Progress.h"

using namespace Vantor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ProgressParse parse = ParseProgress(std::string(reinterpret_cast<const char*>(data), size));
    if (!parse.progress) {
        if (parse.problem == ProgressProblem::None || parse.message.empty()) std::abort();
        return 0;
    }
    std::string text;
    if (!ProgressText(*parse.progress, text)) std::abort();
    const ProgressParse again = ParseProgress(text);
    if (!again.progress || !(*again.progress == *parse.progress)) std::abort();
    return 0;
}
