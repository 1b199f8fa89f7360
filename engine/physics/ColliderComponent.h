#pragma once
// What an entity collides as (its layer and shape) and with whom (the layers it accepts).
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"
#include "engine/physics/Shapes.h"

namespace Vantor {

// Bit i stands for the layer with index i.
using LayerSet = std::bitset<32>;
constexpr std::uint32_t MAX_LAYERS = 32;
constexpr std::uint32_t DEFAULT_LAYER = 0;

class ColliderComponent : public BaseComponent {
public:
    ColliderComponent() = default;
    explicit ColliderComponent(std::shared_ptr<Shape> initialShape) : shape(std::move(initialShape)) {}

    // A copy gets the layer sets and a new shape of the same kind with default dimensions,
    // never a share of the source's shape. A source without a shape gives a default box and
    // the layer sets of a new collider (so a reused storage slot never leaks the layers of
    // the entity that held it before).
    ColliderComponent(const ColliderComponent& other);
    ColliderComponent& operator=(const ColliderComponent& other);

    // Body: shape word ("CIRCLE", "BOX", "POLYGON" or "NONE"); layer; collidesWith; each
    // followed by ";" (a new collider gives NONE;1;4294967295;).
    std::string Serialize() override;
    // A known shape word installs a new default shape of that kind, any other word keeps the
    // current one. A missing layer gives the default layer, a missing collidesWith gives all
    // layers. Numbers are read as unsigned 64-bit decimals and cut to 32 bits; one that does
    // not convert stops the reading there (it and later fields keep their values) and is
    // recorded for the entity reader.
    void Deserialize(const std::string& body) override;

    // `layer` becomes the single bit of `index` (or of the named layer). An index beyond the
    // 32 layer bits, or an unknown name, is reported and changes nothing.
    bool SetLayer(std::uint32_t index);
    bool SetLayer(const std::string& layerName);
    // Sets or clears one bit of `collidesWith`; an index beyond 31 is reported and ignored.
    bool SetCollidesWith(std::uint32_t index, bool on);

    std::shared_ptr<Shape> shape;
    LayerSet collidesWith = LayerSet().set();
    LayerSet layer = LayerSet().set(DEFAULT_LAYER);
};

// True when each collider's `collidesWith` shares a bit with the other's `layer`.
bool LayersMatch(const ColliderComponent& a, const ColliderComponent& b);
bool LayersMatch(LayerSet layerA, LayerSet collidesWithA, LayerSet layerB, LayerSet collidesWithB);

// Index of the lowest set bit, or -1 when no bit is set (the inspector shows that layer's name).
int LowestLayerIndex(LayerSet layers);

VANTOR_COMPONENT_ID(ColliderComponent, 13)

}  // namespace Vantor
