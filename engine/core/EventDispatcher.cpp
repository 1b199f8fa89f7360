#include "EventDispatcher.h"

namespace Vantor {

EventDispatcher& EventDispatcher::Instance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::AddListener(int id, Callback callback) { listeners.emplace(id, std::move(callback)); }

void EventDispatcher::ClearListeners() { listeners.clear(); }

void EventDispatcher::DispatchEvent(Event& event) {
    for (auto& [id, callback] : listeners) {
        // Ids outside the receivers' width can never be addressed.
        if (id < 0 || id >= static_cast<int>(event.receivers.size())) continue;
        if (event.receivers.test(static_cast<size_t>(id))) callback(event);
    }
}

}  // namespace Vantor
