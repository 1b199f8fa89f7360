#include "EventDispatcher.h"

#include <bit>

namespace Vantor {

EventDispatcher& EventDispatcher::Instance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::AddListener(int id, Callback callback) {
    if (id < 0 || id >= LISTENER_SLOTS) return;
    const std::uint32_t bit = std::uint32_t{1} << id;
    if (listening & bit) return;
    listeners[static_cast<std::size_t>(id)] = std::move(callback);
    listening |= bit;
}

void EventDispatcher::ClearListeners() {
    for (Callback& callback : listeners) callback = nullptr;
    listening = 0;
}

void EventDispatcher::DispatchEvent(Event& event) {
    const std::uint32_t addressed = Mask(event.receivers);
    std::uint32_t pending = addressed & listening;
    while (pending != 0) {
        const int id = std::countr_zero(pending);
        listeners[static_cast<std::size_t>(id)](event);
        // The walk goes on above `id` with the listeners there now: a callback may have
        // added or removed some, as in an ordered walk of a live table.
        const std::uint64_t above = ~std::uint64_t{0} << (id + 1);
        pending = addressed & listening & static_cast<std::uint32_t>(above);
    }
}

}  // namespace Vantor
