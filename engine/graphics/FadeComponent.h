#pragma once
// Raises or lowers a sprite's alpha over time.
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class FadeComponent : public BaseComponent {
public:
    // Text form: fadeVelocity;isFading; (the direction is not saved).
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    float fadeVelocity = 1.f;
    bool isFading = true;
    bool fadingIn = true;
};

VANTOR_COMPONENT_ID(FadeComponent, 19)

}  // namespace Vantor
