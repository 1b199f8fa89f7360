/*
 * Copies, saves and loads a collider's shape kind and layer sets, and decides whether two
 * colliders accept each other. Copying and loading both build shapes through MakeDefaultShape, so
 * dimensions are not carried over. The setters check the index before touching a bit.
 */
#include "ColliderComponent.h"

#include <bit>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "engine/core/TextForm.h"
#include "engine/physics/LayerManager.h"

namespace Vantor {

namespace {

ShapeType ParseShapeWord(const std::string& word, bool& known) {
    known = true;
    if (word == "BOX") return ShapeType::Box;
    if (word == "CIRCLE") return ShapeType::Circle;
    if (word == "POLYGON") return ShapeType::Polygon;
    known = false;
    return ShapeType::Box;
}

// std::stoull semantics, cut to 32 bits; a failure is recorded and leaves `target` alone.
bool ToLayerSet(const std::string& piece, LayerSet& target) {
    // The assignment happens after the conversion, so a throw leaves target as it was. stoull
    // takes leading digits and wraps a minus sign: "12abc" gives 12, "-1" sets all 32 bits, and
    // 4294967297 is cut to 1.
    try {
        target = LayerSet(static_cast<std::uint32_t>(std::stoull(piece)));
        return true;
    } catch (const std::invalid_argument&) {
        TextForm::RecordError("Collider layer \"" + piece + "\" is not a number (invalid stoull argument)");
    } catch (const std::out_of_range&) {
        TextForm::RecordError("Collider layer \"" + piece + "\" is out of range (stoull argument out of range)");
    }
    return false;
}

}  // namespace

// Members start from their defaults and the assignment fills them, so copying and assigning share
// one rule.
ColliderComponent::ColliderComponent(const ColliderComponent& other) : BaseComponent(other) { *this = other; }

ColliderComponent& ColliderComponent::operator=(const ColliderComponent& other) {
    // Without this check, self-assignment would replace the shape with one of default dimensions.
    if (this == &other) return *this;
    active = other.active;
    if (other.shape) {
        shape = MakeDefaultShape(other.shape->GetType());
        collidesWith = other.collidesWith;
        layer = other.layer;
    } else {
        shape = MakeDefaultShape(ShapeType::Box);
        collidesWith = LayerSet().set();
        layer = LayerSet().set(DEFAULT_LAYER);
    }
    return *this;
}

std::string ColliderComponent::Serialize() {
    std::ostringstream out;
    // A box on layer 3 that accepts every layer gives BOX;8;4294967295; because the sets are
    // written as bit masks, not indices.
    out << ShapeWord(shape.get()) << ';' << layer.to_ulong() << ';' << collidesWith.to_ulong() << ';';
    return out.str();
}

void ColliderComponent::Deserialize(const std::string& body) {
    TextForm::Reader reader(body);
    std::string piece;
    if (reader.String(piece)) {
        bool known = false;
        const ShapeType type = ParseShapeWord(piece, known);
        if (known) shape = MakeDefaultShape(type);
    }
    // A body that ends after the shape word resets both sets, whereas a layer that fails to
    // convert leaves both unchanged.
    if (!reader.String(piece)) {
        layer = LayerSet().set(DEFAULT_LAYER);
        collidesWith = LayerSet().set();
        return;
    }
    if (!ToLayerSet(piece, layer)) return;
    if (!reader.String(piece)) {
        collidesWith = LayerSet().set();
        return;
    }
    ToLayerSet(piece, collidesWith);
}

bool ColliderComponent::SetLayer(std::uint32_t index) {
    if (index >= MAX_LAYERS) {
        std::cerr << "Collider: layer index " << index << " is beyond the " << MAX_LAYERS << " layer bits\n";
        return false;
    }
    // Clearing first leaves exactly one bit: moving from layer 0 to layer 3 gives the mask 8, not
    // 9.
    layer.reset();
    layer.set(index);
    return true;
}

bool ColliderComponent::SetLayer(const std::string& layerName) {
    const int index = LayerManager::Instance().GetLayerId(layerName);
    // This must come before the cast, which would turn -1 into 4294967295 and report a bad index
    // instead of an unknown name.
    if (index < 0) {
        std::cerr << "Collider: there is no layer named \"" << layerName << "\"\n";
        return false;
    }
    return SetLayer(static_cast<std::uint32_t>(index));
}

bool ColliderComponent::SetCollidesWith(std::uint32_t index, bool on) {
    if (index >= MAX_LAYERS) {
        std::cerr << "Collider: layer index " << index << " is beyond the " << MAX_LAYERS << " layer bits\n";
        return false;
    }
    collidesWith.set(index, on);
    return true;
}

bool LayersMatch(LayerSet layerA, LayerSet collidesWithA, LayerSet layerB, LayerSet collidesWithB) {
    // Both directions must agree. If A is on layer 0 and accepts all, but B accepts only layer 1,
    // the second test is 2 & 1 = 0 and the pair is rejected. An empty set on either side matches
    // nothing.
    return (collidesWithA & layerB).any() && (collidesWithB & layerA).any();
}

bool LayersMatch(const ColliderComponent& a, const ColliderComponent& b) {
    return LayersMatch(a.layer, a.collidesWith, b.layer, b.collidesWith);
}

int LowestLayerIndex(LayerSet layers) {
    const auto bits = static_cast<std::uint32_t>(layers.to_ulong());
    // countr_zero of 0 is 32, not a layer index, hence the separate case. Mask 12, binary 1100,
    // gives 2.
    return bits == 0 ? -1 : std::countr_zero(bits);
}

}  // namespace Vantor
