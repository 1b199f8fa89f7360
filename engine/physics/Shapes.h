#pragma once
// Collision shapes held by a ColliderComponent.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace Vantor {

enum class ShapeType : std::int32_t { Circle = 1, Box = 2, Polygon = 3 };

struct MassData {
    float mass = 0.f;
    float inertia = 0.f;  // about the shape's centre
};

class Shape {
public:
    // Mass and moment of inertia of the shape filled with `density`; no step uses them yet.
    virtual MassData ComputeMass(float density) const = 0;
    virtual ShapeType GetType() const = 0;
    virtual ~Shape() = default;
};

class CircleShape : public Shape {
public:
    MassData ComputeMass(float density) const override;
    ShapeType GetType() const override { return ShapeType::Circle; }

    float radius = 1.f;
};

class BoxShape : public Shape {
public:
    MassData ComputeMass(float density) const override;
    ShapeType GetType() const override { return ShapeType::Box; }

    float width = 1.f;
    float height = 1.f;
};

class PolygonShape : public Shape {
public:
    // Vertices in order around the outline; fewer than three enclose nothing.
    MassData ComputeMass(float density) const override;
    ShapeType GetType() const override { return ShapeType::Polygon; }

    std::vector<glm::vec2> vertices;
};

// A new shape of `type` with its default dimensions.
std::shared_ptr<Shape> MakeDefaultShape(ShapeType type);

// "CIRCLE", "BOX" or "POLYGON"; "NONE" for no shape.
const char* ShapeWord(const Shape* shape);

}  // namespace Vantor
