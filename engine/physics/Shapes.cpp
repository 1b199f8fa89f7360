/*
 * Works out mass and moment of inertia for each kind of shape, taken as a flat sheet of even
 * density, and maps shape types to default objects and words.
 */
#include "Shapes.h"

#include <cmath>
#include <numbers>

namespace Vantor {

MassData CircleShape::ComputeMass(float density) const {
    const float mass = density * std::numbers::pi_v<float> * radius * radius;
    return {mass, 0.5f * mass * radius * radius};
}

MassData BoxShape::ComputeMass(float density) const {
    const float mass = density * width * height;
    return {mass, mass * (width * width + height * height) / 12.f};
}

MassData PolygonShape::ComputeMass(float density) const {
    if (vertices.size() < 3) return {};
    // Sum over the triangles fanned from the origin, then move the inertia to the centroid.
    float area = 0.f;
    glm::vec2 centroid{0.f, 0.f};
    float inertiaAtOrigin = 0.f;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec2 a = vertices[i];
        const glm::vec2 b = vertices[(i + 1) % vertices.size()];
        // Twice the signed area of the triangle origin, a, b: positive counter-clockwise, negative
        // clockwise, so the parts outside the outline cancel.
        const float cross = a.x * b.y - a.y * b.x;
        area += 0.5f * cross;
        centroid += cross * (a + b) / 6.f;
        inertiaAtOrigin += cross * (a.x * a.x + a.x * b.x + b.x * b.x + a.y * a.y + a.y * b.y + b.y * b.y) / 12.f;
    }
    // Points on one line enclose no area, and the centroid below would divide by zero.
    if (area == 0.f) return {};
    centroid /= area;
    const float mass = density * std::fabs(area);
    // Parallel axis theorem: the square (0,0), (1,0), (1,1), (0,1) at density 1 has 2/3 about the
    // origin and its centroid at (0.5, 0.5), which leaves 2/3 - 1/2 = 1/6, as BoxShape gives.
    const float inertia = density * std::fabs(inertiaAtOrigin) - mass * (centroid.x * centroid.x + centroid.y * centroid.y);
    return {mass, inertia};
}

std::shared_ptr<Shape> MakeDefaultShape(ShapeType type) {
    switch (type) {
        case ShapeType::Circle: return std::make_shared<CircleShape>();
        case ShapeType::Box: return std::make_shared<BoxShape>();
        case ShapeType::Polygon: return std::make_shared<PolygonShape>();
    }
    // Reached only by a number cast to ShapeType that names no shape.
    return std::make_shared<BoxShape>();
}

const char* ShapeWord(const Shape* shape) {
    if (!shape) return "NONE";
    switch (shape->GetType()) {
        case ShapeType::Circle: return "CIRCLE";
        case ShapeType::Box: return "BOX";
        case ShapeType::Polygon: return "POLYGON";
    }
    return "NONE";
}

}  // namespace Vantor
