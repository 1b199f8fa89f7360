#pragma once
// The in-game editor's host: registered last so it draws over the frame. It has no windows yet;
// the "Tileset" text a level file holds is kept by the loader until the tile-set painter exists.
#include "engine/core/System.h"

namespace Vantor {

class EditorSystem : public ListeningSystem {
public:
    EditorSystem() : ListeningSystem(EDITOR_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
