#pragma once
// Delivers each event at once to the listeners whose ids are set in its receivers,
// in ascending id order. A listener may dispatch further events; they are delivered
// completely before the outer walk goes on.
//
// Listeners sit in a flat table indexed by id, beside a mask of the ids that have one, so
// a dispatch visits only the addressed listeners and an event that reaches no listener
// costs one mask test.
#include <array>
#include <cstdint>
#include <functional>

#include "Event.h"

namespace Vantor {

class EventDispatcher {
public:
    using Callback = std::function<void(Event&)>;
    // Ids a receivers set can address; a listener outside them could never be reached.
    static constexpr int LISTENER_SLOTS = static_cast<int>(Receivers().size());

    static EventDispatcher& Instance();

    // A second registration for the same id is ignored, and so is an id no receivers set
    // can address.
    void AddListener(int id, Callback callback);
    void ClearListeners();
    void DispatchEvent(Event& event);
    // Whether an event addressed to `receivers` would reach any listener.
    bool Reaches(Receivers receivers) const { return (Mask(receivers) & listening) != 0; }

private:
    static std::uint32_t Mask(Receivers receivers) { return static_cast<std::uint32_t>(receivers.to_ulong()); }

    std::array<Callback, LISTENER_SLOTS> listeners;
    // Bit n set: listeners[n] holds a callback.
    std::uint32_t listening = 0;
};

// Dispatches `event` to the systems named in `ids`.
template <typename E>
void SendEvent(E&& event, std::initializer_list<int> ids) {
    event.receivers = MakeReceivers(ids);
    EventDispatcher::Instance().DispatchEvent(event);
}

}  // namespace Vantor
