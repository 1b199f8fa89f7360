#pragma once
// Files dragged from the project browser: the "Data" payload every drop target accepts, and
// the modal that refuses a file of the wrong kind.
#include "editor/InspectorRules.h"

namespace Vantor {

// The payload type of one project-browser file; it carries a pointer to a FileRecord.
inline constexpr const char* DATA_PAYLOAD = "Data";

// The file dropped on the last item this frame, or null.
const FileRecord* DroppedFile();

// Draws the modal popup `name` (opened with ImGui::OpenPopup) with `text` and a "Close" button.
void ErrorPopup(const char* name, const char* text);

}  // namespace Vantor
