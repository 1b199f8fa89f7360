/*
 * Hooks a system's Receive into the dispatcher; the callback holds a bare this.
 */
#include "System.h"

#include "EventDispatcher.h"

namespace Vantor {

void ListeningSystem::ListenToEvents() {
    EventDispatcher::Instance().AddListener(systemID, [this](Event& event) { Receive(event); });
}

}  // namespace Vantor
