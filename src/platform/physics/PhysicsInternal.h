#pragma once
// Pieces shared by the physics sources only: Box2D conversions, the shape
// description a collider hands to the world, and the convex-outline check
// that keeps bad shapes away from Box2D (whose asserts would end the game).
#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace horde::detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Dynamic:
        return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    }
    return b2_dynamicBody;
}
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Maps points of a collider's local space into its body's space.
struct ShapeFrame {
    const Transform* collider = nullptr;
    Vector2 bodyPosition;
    float bodyAngleDeg = 0;

    Vector2 Scale() const { return collider->lossyScale(); }
    b2Vec2 ToBody(Vector2 local) const {
        Vector2 world = collider->TransformPoint(local);
        return ToB2((world - bodyPosition).Rotated(-bodyAngleDeg));
    }
};

struct ShapeData {
    enum class Kind { None, Circle, Polygon };
    Kind kind = Kind::None;
    b2Vec2 center{0, 0};
    float radius = 0;
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;

    bool SameAs(const ShapeData& o) const;
};

// Welds near points, takes the convex hull and checks Box2D can take it.
bool MakeConvexPolygon(const b2Vec2* points, int count, ShapeData& out, std::string& problem);

// A fixture of the side world that stands in for a main world collider's
// (PhysicsWorld.h): marked by its filter's group, which the layer filters leave unused.
inline constexpr int16_t kMirrorGroup = -1;
inline bool IsMirror(const b2Fixture* f) { return f->GetFilterData().groupIndex == kMirrorGroup; }

// The running engine's world, or null when there is no engine.
PhysicsWorld* CurrentWorld();

} // namespace horde::detail
