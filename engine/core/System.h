#pragma once
// Base of every system: the entities matching its signature, and its update hooks.
#include "EntitySet.h"
#include "Event.h"
#include "SystemIds.h"
#include "Types.h"

namespace Vantor {

class System {
public:
    explicit System(int id) : systemID(id) {}
    virtual ~System() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void Shutdown() = 0;

    // The entities whose signature contains the system's, in ascending order.
    EntitySet entities;
    int systemID;
};

class BaseEventListener {
public:
    virtual ~BaseEventListener() = default;
    virtual void Receive(Event& event) = 0;
};

class EventListener : public BaseEventListener {};

// A system that listens to the events addressed to its SystemID.
class ListeningSystem : public System, public EventListener {
public:
    using System::System;

protected:
    // Registers Receive with the dispatcher under this system's id.
    void ListenToEvents();
};

}  // namespace Vantor
