/*
 * Keeps the list of pending forces: AddForce appends, CancelForces flags, and AgeForces counts
 * entries down and removes the finished ones.
 */
#include "ForceManager.h"

#include <algorithm>

namespace Vantor {

ForceManager& ForceManager::Instance() {
    static ForceManager manager;
    return manager;
}

void ForceManager::AddForce(Entity entity, glm::vec2 force) {
    // Entries are not merged, so two calls for one entity act as two forces.
    forces.push_back(ForceInfo{entity, FORCE_LIFETIME, FORCE_LIFETIME, force, true});
}

void ForceManager::CancelForces(Entity entity) {
    // Flagging instead of erasing leaves the list's size and positions unchanged.
    for (ForceInfo& info : forces)
        if (info.isActive && info.entity == entity) info.isActive = false;
}

void ForceManager::AgeForces(float step) {
    for (ForceInfo& info : forces) {
        if (!info.isActive) continue;
        info.age -= step;
        // The strict comparison keeps an entry whose age is exactly 0 for another step.
        if (info.age < 0.f) info.isActive = false;
    }
    std::erase_if(forces, [](const ForceInfo& info) { return !info.isActive; });
}

void ForceManager::PrintForces(std::ostream& out) const {
    out << "Size: " << forces.size() << std::endl;
    for (const ForceInfo& info : forces) {
        out << "Entity: " << info.entity << " Force: " << "(" << info.force.x << "," << info.force.y << ")"
            << " Age: " << info.age << " Lifetime: " << info.lifetime
            << " Is active: " << (info.isActive ? "true" : "false") << "\n=========================================" << std::endl;
    }
}

}  // namespace Vantor
