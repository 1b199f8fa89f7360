#pragma once
// A screen-fixed element of the menus; drawn only while uiActive is set.
#include <string>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

class UIComponent : public BaseComponent {
public:
    // Body: uiActive as 0 or 1 followed by ";". Reading converts every piece to a number
    // and sets the flag from the last one (not 0 means set).
    std::string Serialize() override;
    void Deserialize(const std::string& body) override;

    bool uiActive = false;
};

VANTOR_COMPONENT_ID(UIComponent, 11)

}  // namespace Vantor
