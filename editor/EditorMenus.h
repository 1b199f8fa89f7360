#pragma once
// The menus of the main menu bar: "File"; "Edit" and "Assets"; "GameObject".
#include "editor/IEditable.h"

namespace Vantor {

class ImGuiEditorFile : public IEditable {
public:
    void Update() override;
    bool IsMenu() const override { return true; }
};

class ImGuiEditorEdit : public IEditable {
public:
    void Update() override;
    bool IsMenu() const override { return true; }
};

class ImGuiGameObject : public IEditable {
public:
    void Update() override;
    bool IsMenu() const override { return true; }
};

// "New Scene": an empty scene with one default object, saved as the next numbered level
// and appended to the level list.
void NewScene();
// Deletes every selected entity at once, undoably (the "Assets" menu's "Delete").
void DeleteSelected();

}  // namespace Vantor
