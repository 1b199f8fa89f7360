#include "SceneManager.h"

namespace Vantor {

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

// Placeholder until the scene manager lands.
void SceneManager::StartUp(const std::string&) {}

}  // namespace Vantor
