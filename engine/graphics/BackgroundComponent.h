#pragma once
// Marks a backdrop sprite. Drawing treats it like any sprite; its depth is its z.
#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class BackgroundComponent : public BaseComponent {
public:
    // Text form: parallax; — every piece is read in turn, so the last one wins.
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    float parallax = 1.2f;
};

VANTOR_COMPONENT_ID(BackgroundComponent, 15)

}  // namespace Vantor
