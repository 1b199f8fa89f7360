/*
 * Builds readable text for the key and mouse events from their numeric codes, in place of the bare
 * event name that Event::ToString gives. Combined forms put the modifier before the key: modifier
 * 2 and key 65 give "2 + 65".
 */
#include "Event.h"

namespace Vantor {

std::string KeyPressEvent::ToString() const {
    return "KeyPressEvent: " + std::to_string(keyCode) + " with " + std::to_string(repeatCount) + " repeats.";
}

std::string KeyPressCombinedEvent::ToString() const {
    return "KeyPressCombinedEvent: " + std::to_string(modifier) + " + " + std::to_string(keyCode) + " with " +
           std::to_string(repeatCount) + " repeats.";
}

std::string KeyReleaseEvent::ToString() const { return "KeyReleasedEvent: " + std::to_string(keyCode); }

std::string KeyReleasedCombinedEvent::ToString() const {
    return "KeyReleaseEvent: " + std::to_string(modifier) + " + " + std::to_string(keyCode);
}

std::string KeyTriggeredEvent::ToString() const { return "KeyTriggeredEvent: " + std::to_string(keyCode); }

// The text starts with firstWord, which is 0 unless the sender sets it, so modifier 2 and key 65
// give "0:2 + 65".
std::string KeyTriggeredCombinedEvent::ToString() const {
    return "KeyTriggeredCombinedEvent: " + std::to_string(firstWord) + ":" + std::to_string(modifier) + " + " +
           std::to_string(keyCode);
}

std::string MouseDoubleClickEvent::ToString() const { return "MouseDoubleClickEvent: " + std::to_string(keyCode) + ")"; }

}  // namespace Vantor
