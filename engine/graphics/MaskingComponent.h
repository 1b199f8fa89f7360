#pragma once
// Keeps a window over part of a sprite's texture: 1 / maskSizeX of its width.
#include <cstdint>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class MaskingComponent : public BaseComponent {
public:
    // Text form: maskSizeX;maskVelocity;maskLooping;
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    std::int32_t maskSizeX = 0;
    float maskOffset = 0.f;  // not saved
    float maskVelocity = 0.f;
    bool maskActive = true;  // not saved
    bool maskLooping = false;
};

VANTOR_COMPONENT_ID(MaskingComponent, 18)

}  // namespace Vantor
