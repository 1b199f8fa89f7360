#pragma once
// Registers the engine's component types and systems in their fixed order.
namespace Vantor {

class EcsWorld;

// The 26 component types, in type-id order, each with the name entity records give it.
void RegisterComponents(EcsWorld& world);
// The 25 systems, in SystemID order (the InputManager first).
void RegisterSystems(EcsWorld& world);

}  // namespace Vantor
