#pragma once
// Whether OpenGL calls can be made right now.
//
// Levels load in tests and tools that have no window; everything that touches OpenGL asks
// this first and otherwise keeps its work for later (textures) or skips it (drawing).
namespace Vantor {

// True when an OpenGL context is current on this thread.
bool GlContextCurrent();

// True when a context is current and GLEW has loaded the entry points.
bool GlReady();

// While on, every draw call is made and every pass runs as always, but no primitive reaches
// the pixels: a frame costs its game work and its calls, not its fill. Nothing when OpenGL
// is not ready.
void SetPixelsDiscarded(bool discarded);

}  // namespace Vantor
