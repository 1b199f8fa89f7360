#pragma once
// Connects the layers: every place where a lower layer calls up (the frame loop's level
// transition and its menu reset, entity destruction, the level start position, the camera
// and the interface after a load, the renderer's characters and debug outlines, the vsync key, the sound requests, the
// reverb placement, the listener, the particles' prefab and push, the level's tile map) gets the higher layer's
// function here, and nowhere else.
namespace Vantor {

class EcsWorld;

// After RegisterComponents and RegisterSystems.
void ConnectLayers(EcsWorld& world);

}  // namespace Vantor
