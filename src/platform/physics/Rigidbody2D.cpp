/*
 * Keeps the wanted state of one physics body in plain members and passes it on to the Box2D body
 * whenever there is one. Most setters store the value first and then forward it, so ApplySettings
 * can replay the stored values onto a body made later. Changes of type, activity or simulation go
 * through RequestRefresh instead, as the world handles them. Forces and moves also enter this
 * component once in a list of the world (m_forced, m_movers), guarded by a queued flag.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace horde {
namespace {
// Vector callers pass x + y as one number: a NaN or infinity in either part survives the addition,
// and opposite infinities add up to NaN, so one test covers both.
bool CheckFinite(const GameObject& o, const char* what, float v) {
    if (std::isfinite(v)) return true;
    Log::Error(std::string("Rigidbody2D on '") + o.name() + "': " + what + " is not a finite number; ignored");
    return false;
}
} // namespace

Rigidbody2D::~Rigidbody2D() {
    if (m_world) m_world->TearDown(*this);
}

// [SECTION] Life cycle

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = detail::CurrentWorld()) w->RequestRefresh(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = m_world ? m_world : detail::CurrentWorld()) w->RequestRefresh(*this);
}

void Rigidbody2D::OnDestroy() {
    if (m_world) m_world->TearDown(*this);
}

// Everything but the type and whether it is in play, which the world handles.
void Rigidbody2D::ApplySettings() {
    // The body must exist already. ApplyMass comes last because a change of fixed rotation makes
    // Box2D recompute the mass from the fixtures, which would overwrite m_mass.
    b2Body* b = m_body->body;
    b->SetLinearDamping(m_linearDamping);
    b->SetAngularDamping(m_angularDamping);
    b->SetGravityScale(m_gravityScale);
    b->SetFixedRotation(m_fixedRotation);
    b->SetBullet(m_continuous);
    ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    if (!m_body || !m_body->body) return;
    b2Body* b = m_body->body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData(); // centre and inertia from the fixtures, at density 1
    b2MassData md;
    b->GetMassData(&md);
    float scale = md.mass > 0 ? m_mass / md.mass : 1.0f;
    md.mass = m_mass;
    md.I *= scale;
    b->SetMassData(&md);
}

// [SECTION] Settings

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == m_type) return;
    m_type = type;
    if (m_world && m_body) m_world->RequestRefresh(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == m_simulated) return;
    m_simulated = simulated;
    // An inactive component asks for nothing here; its OnEnable requests the refresh later.
    if (PhysicsWorld* w = m_world ? m_world : detail::CurrentWorld(); w && isActiveAndEnabled())
        w->RequestRefresh(*this);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("Rigidbody2D on '" + gameObject().name() + "': mass " + std::to_string(mass) +
                   " must be above 0; kept " + std::to_string(m_mass));
        return;
    }
    m_mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetLinearDamping(float damping) {
    if (!CheckFinite(gameObject(), "linear damping", damping)) return;
    // A negative value is clamped to 0, not refused: negative damping would speed the body up.
    m_linearDamping = std::max(0.0f, damping);
    if (m_body) m_body->body->SetLinearDamping(m_linearDamping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    if (!CheckFinite(gameObject(), "angular damping", damping)) return;
    m_angularDamping = std::max(0.0f, damping);
    if (m_body) m_body->body->SetAngularDamping(m_angularDamping);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!CheckFinite(gameObject(), "gravity scale", scale)) return;
    m_gravityScale = scale;
    if (m_body) m_body->body->SetGravityScale(scale);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    m_fixedRotation = fixed;
    if (m_body) {
        m_body->body->SetFixedRotation(fixed);
        // Box2D has just reset the mass data from the fixtures, so m_mass has to be put back.
        ApplyMass();
    }
}

void Rigidbody2D::SetContinuous(bool continuous) {
    m_continuous = continuous;
    if (m_body) m_body->body->SetBullet(continuous);
}

// [SECTION] Motion

Vector2 Rigidbody2D::velocity() const {
    return m_body ? detail::FromB2(m_body->body->GetLinearVelocity()) : m_velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!CheckFinite(gameObject(), "velocity", v.x + v.y)) return;
    m_velocity = v;
    if (m_body) m_body->body->SetLinearVelocity(detail::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians, this class in degrees.
    return m_body ? m_body->body->GetAngularVelocity() * kRad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(gameObject(), "angular velocity", degreesPerSecond)) return;
    m_angularVelocity = degreesPerSecond;
    if (m_body) m_body->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vector2 Rigidbody2D::position() const {
    return m_body ? detail::FromB2(m_body->body->GetPosition()) : transform().position();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!CheckFinite(gameObject(), "force", force.x + force.y)) return;
    if (!m_body || m_body->slot < 0) return; // not in play: nothing to push
    b2Body* b = m_body->body;
    // An impulse changes the velocity at once, so it stays out of m_forceSum, which covers only
    // forces waiting for the step.
    if (mode == ForceMode2D::Impulse) {
        b->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
        return;
    }
    if (b->GetType() != b2_dynamicBody) return; // Box2D pushes dynamic bodies only
    // Waking matters: Box2D drops a force on a sleeping body, and m_forceSum would then hold one
    // the body never got.
    b->ApplyForceToCenter(detail::ToB2(force), true);
    b2Vec2 sum = detail::ToB2(m_forceSum);
    sum += detail::ToB2(force); // the very addition Box2D made to its own sum
    m_forceSum = detail::FromB2(sum);
    // Forces (1, 0) and (2, 0) before one step leave a sum of (3, 0) but a single entry in the
    // list.
    if (!m_forceQueued) {
        m_forceQueued = true;
        m_world->m_forced.push_back(this);
    }
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!detail::Finite(target)) {
        // Called only for its error message; the target is already refused.
        CheckFinite(gameObject(), "move target", target.x + target.y);
        return;
    }
    if (!m_body || m_body->slot < 0 || m_type == RigidbodyType2D::Static) {
        transform().SetPosition(target); // nothing to sweep: just place it
        return;
    }
    // A second call before the step replaces the target, so the last one wins.
    m_moveTarget = target;
    if (!m_moveQueued) {
        m_moveQueued = true;
        m_world->m_movers.push_back(this);
    }
}

bool Rigidbody2D::IsAwake() const { return m_body && m_body->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (m_body) m_body->body->SetAwake(true);
}

// A negative slot marks a body that exists but is out of play.
bool Rigidbody2D::isInPlay() const { return m_body && m_body->slot >= 0; }

} // namespace horde
