/*
 * Maps layer indices to names in an ordered map that starts with three defaults; lookups work by
 * name or by index.
 */
#include "LayerManager.h"

#include <iostream>

#include "engine/physics/ColliderComponent.h"

namespace Vantor {

LayerManager& LayerManager::Instance() {
    static LayerManager manager;
    return manager;
}

void LayerManager::Reset() { layers = {{0, "Default"}, {1, "Light"}, {2, "Dark"}}; }

bool LayerManager::AddLayer(const std::string& name) {
    const std::uint32_t index = GetLayerCount();
    // Colliders keep layers in 32-bit sets; a 33rd layer could never be assigned.
    if (index >= MAX_LAYERS) {
        std::cerr << "Cannot add layer \"" << name << "\": all " << MAX_LAYERS << " layers are in use\n";
        return false;
    }
    // emplace does not overwrite. After layer 1 of the three defaults is removed, the count is 2,
    // index 2 still holds "Dark", and the call returns false.
    return layers.emplace(index, name).second;
}

void LayerManager::RemoveLayer(std::uint32_t index) { layers.erase(index); }

int LayerManager::GetLayerId(const std::string& name) const {
    // The map iterates by ascending index, so the lowest index wins among duplicate names.
    for (const auto& [index, layerName] : layers)
        if (layerName == name) return static_cast<int>(index);
    return -1;
}

std::string LayerManager::GetLayerName(std::uint32_t index) const {
    auto found = layers.find(index);
    return found == layers.end() ? std::string() : found->second;
}

}  // namespace Vantor
