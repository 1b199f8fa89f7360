#pragma once
// Moves the crosshair entity with the mouse, in the window or the editor's viewport. It moves nothing yet.
#include "engine/core/System.h"

namespace Vantor {

class CursorSystem : public ListeningSystem {
public:
    CursorSystem() : ListeningSystem(CURSOR_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
