#pragma once
// Collider components: the shapes the physics world collides, triggers and
// queries. A collider joins the Rigidbody2D on its object or the nearest one
// above it; with none, it gets a static body of its own that follows its
// transform. Shape sizes are in the object's local units: the transform's
// lossy scale applies (a circle takes the larger of the two scale factors).
// Its layer is its object's layer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Fixture;

namespace horde {

class PhysicsWorld;
class Rigidbody2D;

namespace detail {
struct PhysicsBody;
struct ShapeFrame;
struct ShapeData;
} // namespace detail

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // [SECTION] Settings
    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 offset);
    int layer() const { return gameObject().layer(); }

    // [SECTION] State
    // The rigidbody this collider moves with, or null for a static collider.
    // Kept on the collider: every callback of a pair asks it of the other side,
    // and a blast ends thousands of pairs in a frame.
    Rigidbody2D* attachedRigidbody() const { return m_attachedRigidbody; }
    // That rigidbody's object when it is not the collider's own (a collider on
    // a child of its body), else null: callbacks go to that object too.
    GameObject* attachedRigidbodyObjectElsewhere() const { return m_rigidbodyObjectElsewhere; }
    // World-space box around the shape; a zero box at the transform when the collider has no shape in play.
    Rect bounds() const;
    // Whether the collider is in the world now (enabled, active, with a valid shape).
    bool hasShape() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Grows with every collider made: queries and callbacks order by it.
    uint32_t creationId() const { return m_creationId; }

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D();
    // Subclasses call this after changing a size.
    void ShapeChanged();
    // Describes the shape in its body's space; false (with the reason) when it cannot be built.
    virtual bool BuildShape(const detail::ShapeFrame& frame, detail::ShapeData& out, std::string& problem) const = 0;
    virtual const char* TypeName() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    Rigidbody2D* FindRigidbody() const;

    PhysicsWorld* m_world = nullptr;
    detail::PhysicsBody* m_attached = nullptr;  // the body carrying the fixture (or that would)
    Rigidbody2D* m_attachedRigidbody = nullptr; // m_attached's rigidbody, while attached
    GameObject* m_rigidbodyObjectElsewhere = nullptr;
    detail::PhysicsBody* m_ownBody = nullptr; // our static body when there is no rigidbody
    b2Fixture* m_fixture = nullptr;
    b2Fixture* m_mirror = nullptr; // its stand-in in the side world, when its layer meets a side layer
    std::string m_problem;         // last shape problem logged, to log each once
    uint32_t m_creationId = 0;
    uint32_t m_seenChange = 0;
    int m_builtLayer = 0;
    Vector2 m_builtScale; // the transform's lossy scale when the fixture was last built
    bool m_isTrigger = false;
    bool m_recreate = false; // the fixture must be made again (trigger flag changed)
    bool m_refreshQueued = false;
    bool m_tornDown = false;
    Vector2 m_offset;
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : m_radius(radius) {}
    float radius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    bool BuildShape(const detail::ShapeFrame& frame, detail::ShapeData& out, std::string& problem) const override;
    const char* TypeName() const override { return "CircleCollider2D"; }

private:
    float m_radius;
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vector2 size = {1, 1}) : m_size(size) {}
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size);

protected:
    bool BuildShape(const detail::ShapeFrame& frame, detail::ShapeData& out, std::string& problem) const override;
    const char* TypeName() const override { return "BoxCollider2D"; }

private:
    Vector2 m_size;
};

// A convex outline of up to 8 corners; a concave point list is replaced by its
// convex hull, so split concave shapes into several colliders.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vector2> points) : m_points(std::move(points)) {}
    const std::vector<Vector2>& points() const { return m_points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    bool BuildShape(const detail::ShapeFrame& frame, detail::ShapeData& out, std::string& problem) const override;
    const char* TypeName() const override { return "PolygonCollider2D"; }

private:
    std::vector<Vector2> m_points;
};

// What OnCollisionEnter2D / OnCollisionExit2D receive, seen from the receiver.
struct Collision2D {
    Collider2D* collider = nullptr;      // the other object's collider
    Collider2D* otherCollider = nullptr; // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;    // attached to `collider`, or null
    Vector2 point;                       // where the contact began, world space
    Vector2 normal;                      // unit, from the receiver toward `collider`
    Vector2 relativeVelocity; // the other body's velocity minus the receiver's, when it began (Enter) or ended (Exit)
    GameObject& gameObject() const { return collider->gameObject(); }
};

} // namespace horde
