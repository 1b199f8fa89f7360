#pragma once
// What a window event asks of the application, whether it came from the window system or
// from an input script.
namespace Vantor {

enum class WindowAction {
    None,
    FocusLost,         // windowFocused false, cursor released, time frozen
    FocusGained,       // windowFocused true, cursor confined, time at 1.0
    Close,             // ends the frame loop after the current frame
    Resized,           // the GL viewport follows the drawable size
    ToggleFullScreen,  // F11
};

}  // namespace Vantor
