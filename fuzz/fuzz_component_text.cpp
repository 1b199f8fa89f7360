// Every component's text reader: the first byte picks the component type id, the rest is
// the body. Whatever a component reads, its written text must read back without error into
// the same text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/TextForm.h"
#include "engine/serialization/EntityText.h"

using namespace Vantor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceDiagnostics();
    // The component catalogue is filled by registration; without it no type can be made.
    Fuzzing::RegisterWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Fuzzing::SilenceDiagnostics();
    const auto type = static_cast<ComponentType>(data[0] % COMPONENT_TYPE_COUNT);
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    auto component = MakeComponent(type);
    TextForm::TakeError();
    try {
        component->Deserialize(body);
    } catch (const std::exception&) {
        return 0;  // readers of other layers may throw the standard conversion errors
    }
    TextForm::TakeError();
    const std::string written = component->Serialize();

    auto reread = MakeComponent(type);
    reread->Deserialize(written);
    if (!TextForm::TakeError().empty() || reread->Serialize() != written) __builtin_trap();
    return 0;
}
