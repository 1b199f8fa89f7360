#pragma once
#include "engine/core/System.h"

namespace Vantor {

class FontSystem : public ListeningSystem {
public:
    FontSystem() : ListeningSystem(FONT_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
