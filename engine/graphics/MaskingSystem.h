/*
 * Writes each active mask's window, as start and end fractions of the texture, into its sprite.
 */
#pragma once
#include "engine/core/System.h"

namespace Vantor {

class MaskingSystem : public ListeningSystem {
public:
    MaskingSystem() : ListeningSystem(MASKING_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;
};

}  // namespace Vantor
