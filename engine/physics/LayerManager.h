#pragma once
// The named collision layers. Layers live only while the program runs; nothing saves them.
#include <cstdint>
#include <map>
#include <string>

namespace Vantor {

class LayerManager {
public:
    static LayerManager& Instance();

    // Adds `name` at the index equal to the current layer count; nothing changes when that
    // index is taken (after a removal) or when it would lie beyond the 32 layer bits.
    bool AddLayer(const std::string& name);
    // Erases the entry; the other layers keep their indices.
    void RemoveLayer(std::uint32_t index);
    // Index of the first layer, in index order, named exactly `name`; -1 when there is none.
    int GetLayerId(const std::string& name) const;
    // The name stored at exactly `index`, or an empty string.
    std::string GetLayerName(std::uint32_t index) const;
    std::uint32_t GetLayerCount() const { return static_cast<std::uint32_t>(layers.size()); }
    const std::map<std::uint32_t, std::string>& Layers() const { return layers; }

    // Back to "Default", "Light" and "Dark".
    void Reset();
    // Every layer at once, as Layers() gave them (the editor's undo).
    void Replace(const std::map<std::uint32_t, std::string>& all) { layers = all; }

private:
    LayerManager() { Reset(); }

    std::map<std::uint32_t, std::string> layers;
};

}  // namespace Vantor
