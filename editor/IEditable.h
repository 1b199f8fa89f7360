#pragma once
// One editor window (or menu of the menu bar), drawn once per editor frame.
#include <string>

namespace Vantor {

class IEditable {
public:
    virtual ~IEditable() = default;
    // Once, after the Dear ImGui context exists.
    virtual void Init() {}
    // Draws the window; once per editor frame.
    virtual void Update() = 0;
    virtual void Shutdown() {}
    // Menus draw into the main menu bar instead of a window of their own.
    virtual bool IsMenu() const { return false; }

    std::string name;
};

}  // namespace Vantor
