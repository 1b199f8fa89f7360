#pragma once
// Basic identifiers shared by every part of the engine.
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor {

using Entity = std::uint16_t;
constexpr Entity NO_ENTITY = 0xFFFF;
// Number of identifiers, and the most components one array can hold.
constexpr std::uint32_t MAX_ENTITIES = 65535;

using ComponentType = std::uint8_t;
constexpr std::uint32_t MAX_COMPONENTS = 32;
// One bit per component type; stored in level files as an unsigned integer.
using Signature = std::bitset<MAX_COMPONENTS>;

// Per-entity record used by the hierarchy, the level files and the parent-child system.
struct HierarchyInfo {
    std::string name;
    std::string tag;
    std::string archetypeName;
    bool selected = false;
    Entity entity = NO_ENTITY;
    Entity parent = NO_ENTITY;
    std::vector<Entity> children;
};

}  // namespace Vantor
