/*
 * Writes the active flag as one short piece of text and reads it back.
 */
#include "UIComponent.h"

#include "engine/core/TextForm.h"

namespace Vantor {

std::string UIComponent::Serialize() { return uiActive ? "1;" : "0;"; }

void UIComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    while (!reader.AtEnd()) reader.Bool(uiActive);
}

}  // namespace Vantor
