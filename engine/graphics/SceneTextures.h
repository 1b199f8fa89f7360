#pragma once
// Which images the scene in the world uses, for letting go of the rest when a level is left.
#include <set>
#include <string>

namespace Vantor {

// The image paths of every living entity's sprite and particle emitter.
std::set<std::string> SceneTexturePaths();

// Forgets every cached image the scene does not use (see TextureManager::ReleaseExcept):
// called once a new level is built, it frees what only the left level drew, and keeps the
// images both levels share without reading them again. An image a script shows later is
// read again then.
void ReleaseTexturesTheSceneDoesNotUse();

}  // namespace Vantor
