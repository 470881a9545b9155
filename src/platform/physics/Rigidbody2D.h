#pragma once
// The rigidbody component: puts its object (and the colliders on it and its
// children) under physics. The Box2D body is made the first time the object is
// active, is switched off while the object or the component is inactive or not
// simulated, and goes with the component. Settings made before the body exists
// are kept and applied when it is made.
//
// Top-down game: gravity scale is 0 unless set.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace horde {

class PhysicsWorld;

namespace detail {
struct PhysicsBody;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(RigidbodyType2D type) : m_type(type) {}
    ~Rigidbody2D() override;

    // [SECTION] Body settings
    RigidbodyType2D bodyType() const { return m_type; }
    void SetBodyType(RigidbodyType2D type);
    // Off: the body leaves the world (no contacts, no queries) but keeps its state.
    bool simulated() const { return m_simulated; }
    void SetSimulated(bool simulated);
    float mass() const { return m_mass; }
    void SetMass(float mass); // dynamic bodies; must be > 0
    float linearDamping() const { return m_linearDamping; }
    void SetLinearDamping(float damping);
    float angularDamping() const { return m_angularDamping; }
    void SetAngularDamping(float damping);
    float gravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    bool fixedRotation() const { return m_fixedRotation; }
    void SetFixedRotation(bool fixed);
    // Continuous collision for fast small bodies (projectiles).
    bool continuous() const { return m_continuous; }
    void SetContinuous(bool continuous);

    // [SECTION] Motion
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const; // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 position() const; // the body's position; the transform's after each step
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vector2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    // Moves the body to `target` during the next step, sweeping through what is
    // on the way (it pushes dynamic bodies); its own velocity is unchanged after.
    void MovePosition(Vector2 target);
    bool IsAwake() const;
    void WakeUp();
    // Whether the body exists and is in play.
    bool isInPlay() const;

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void ApplyMass();
    void ApplySettings();

    std::unique_ptr<detail::PhysicsBody> m_body;
    PhysicsWorld* m_world = nullptr;
    RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
    Vector2 m_velocity; // kept while there is no body
    float m_angularVelocity = 0;
    float m_mass = 1;
    float m_linearDamping = 0;
    float m_angularDamping = 0.05f;
    float m_gravityScale = 0;
    bool m_fixedRotation = false;
    bool m_continuous = false;
    bool m_simulated = true;
    bool m_refreshQueued = false;
    bool m_moveQueued = false;
    bool m_forceQueued = false;
    bool m_tornDown = false;
    Vector2 m_moveTarget;
    // The forces added since the last step, summed as Box2D sums them, so that
    // the step can take exactly them off again (see PhysicsWorld::ClearForces).
    Vector2 m_forceSum;
};

} // namespace horde
