/*
 * Wraps Dear ImGui's drag-and-drop target and modal popup calls so that callers get a dropped file
 * or an error box in one call.
 */
#include "FileDrops.h"

#include <imgui.h>

namespace Vantor {

const FileRecord* DroppedFile() {
    const FileRecord* record = nullptr;
    if (ImGui::BeginDragDropTarget()) {
        // Null until the button is released over the target.
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(DATA_PAYLOAD))
            record = *static_cast<const FileRecord* const*>(payload->Data);
        ImGui::EndDragDropTarget();
    }
    return record;
}

void ErrorPopup(const char* name, const char* text) {
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(text);
    if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

}  // namespace Vantor
