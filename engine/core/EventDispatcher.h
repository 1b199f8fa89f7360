#pragma once
// Delivers each event at once to the listeners whose ids are set in its receivers,
// in ascending id order. A listener may dispatch further events; they are delivered
// completely before the outer walk goes on.
#include <functional>
#include <map>

#include "Event.h"

namespace Vantor {

class EventDispatcher {
public:
    using Callback = std::function<void(Event&)>;

    static EventDispatcher& Instance();

    // A second registration for the same id is ignored.
    void AddListener(int id, Callback callback);
    void ClearListeners();
    void DispatchEvent(Event& event);

private:
    std::map<int, Callback> listeners;
};

// Dispatches `event` to the systems named in `ids`.
template <typename E>
void SendEvent(E&& event, std::initializer_list<int> ids) {
    event.receivers = MakeReceivers(ids);
    EventDispatcher::Instance().DispatchEvent(event);
}

}  // namespace Vantor
