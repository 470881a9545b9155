// The side world of PhysicsWorld (see PhysicsWorld.h): which colliders live
// there, the mirrors that stand in for the main world's colliders that meet
// them, and keeping both in step with the settings.
//
// Every foe that moves in a step searches the broad phase around it for new
// pairs; with a thousand pickups lying among the crowd that search walked
// them all, and it was the larger part of a crowded step. Pickups meet only
// the hero's pickup triggers, so they wait in a world of their own where
// only those few triggers (as mirrors) search.
#include <algorithm>
#include <cstring>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace horde {
namespace {
using detail::PhysicsBody;

int LayerOf(const Collider2D& c) {
    int layer = c.layer();
    return layer >= 0 && layer < kLayerCount ? layer : 0;
}

// Exact: the mirror's shape is a copy, so any difference is a change.
bool SameGeometry(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
    if (a.GetType() == b2Shape::e_circle)
        return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
    const auto& pa = static_cast<const b2PolygonShape&>(a);
    const auto& pb = static_cast<const b2PolygonShape&>(b);
    if (pa.m_count != pb.m_count) return false;
    for (int i = 0; i < pa.m_count; ++i)
        if (!(pa.m_vertices[i] == pb.m_vertices[i])) return false;
    return true;
}

bool SamePose(const b2Transform& a, const b2Transform& b) { return a.p == b.p && a.q.s == b.q.s && a.q.c == b.q.c; }
} // namespace

bool PhysicsWorld::WantsSide(const Collider2D& c) const { return c.m_isTrigger && SideLayer(LayerOf(c)); }

bool PhysicsWorld::SearchesSide(uint32_t layerMask) const {
    // While some object changed layer since the fixtures were last checked, a
    // collider may still wait in the side world under a layer it has left.
    return (layerMask & m_sideLayers) != 0 || GameObject::LayerChanges() != m_seenLayerChanges;
}

void PhysicsWorld::PlaceInWorld(Collider2D& c) {
    PhysicsBody* pb = c.m_attached;
    // Only a lone collider's own body moves: a rigidbody's stays with its
    // other colliders in the main world (its colliders on side layers meet
    // the side world's through mirrors, as any other).
    if (!pb || pb != c.m_ownBody) return;
    bool side = WantsSide(c);
    if (side != pb->side) MoveOwnBody(*pb, side);
}

void PhysicsWorld::MoveOwnBody(PhysicsBody& pb, bool side) {
    for (Collider2D* c : pb.colliders)
        DestroyFixture(*c); // ends its pairs in the world it leaves: Exit events
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = pb.body->GetPosition();
    def.angle = pb.body->GetAngle();
    def.enabled = pb.body->IsEnabled();
    def.userData = pb.body->GetUserData();
    pb.body->GetWorld()->DestroyBody(pb.body);
    pb.body = (side ? m_side : m_world)->CreateBody(&def);
    if (pb.slot >= 0) m_sideInPlay += side ? 1 : -1;
    pb.side = side;
}

void PhysicsWorld::SyncMirror(Collider2D& c) {
    PhysicsBody* pb = c.m_attached;
    bool want = c.m_fixture && pb && !pb->side && ((m_mirroredLayers >> LayerOf(c)) & 1u);
    if (!want) {
        DestroyMirror(c);
        return;
    }
    b2Fixture& f = *c.m_fixture;
    if (c.m_mirror && (c.m_mirror->IsSensor() != f.IsSensor() || c.m_mirror->GetType() != f.GetType()))
        DestroyMirror(c);
    if (!pb->mirror) {
        // The type of its body, so that it meets what its body would meet
        // (Box2D pairs a static body only with a dynamic one). It never sleeps
        // and never moves by itself: each step sets its pose, and a trigger
        // pair pushes nothing.
        b2BodyDef def;
        def.type = pb->body->GetType();
        def.position = pb->body->GetPosition();
        def.angle = pb->body->GetAngle();
        def.enabled = pb->body->IsEnabled();
        def.allowSleep = false;
        def.fixedRotation = true;
        def.gravityScale = 0;
        def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
        pb->mirror = m_side->CreateBody(&def);
        m_mirrored.push_back(pb);
    }
    if (!c.m_mirror) {
        b2FixtureDef fd;
        fd.shape = f.GetShape();
        fd.density = 0; // the mirror's mass stays 1 and its centre at its origin
        fd.friction = 0;
        fd.isSensor = f.IsSensor();
        fd.filter = f.GetFilterData();
        fd.filter.groupIndex = detail::kMirrorGroup;
        fd.userData = f.GetUserData();
        c.m_mirror = pb->mirror->CreateFixture(&fd);
        return;
    }
    if (!SameGeometry(*c.m_mirror->GetShape(), *f.GetShape())) {
        if (f.GetType() == b2Shape::e_circle)
            *static_cast<b2CircleShape*>(c.m_mirror->GetShape()) = *static_cast<const b2CircleShape*>(f.GetShape());
        else
            *static_cast<b2PolygonShape*>(c.m_mirror->GetShape()) = *static_cast<const b2PolygonShape*>(f.GetShape());
        pb->mirror->SetTransform(pb->mirror->GetPosition(), pb->mirror->GetAngle()); // refreshes its broad-phase box
    }
    if (c.m_mirror->GetFilterData().categoryBits != f.GetFilterData().categoryBits) {
        b2Filter filter = c.m_mirror->GetFilterData();
        filter.categoryBits = f.GetFilterData().categoryBits;
        c.m_mirror->SetFilterData(filter);
    }
}

void PhysicsWorld::DestroyMirror(Collider2D& c) {
    if (!c.m_mirror) return;
    b2Fixture* f = c.m_mirror;
    b2Body* mirror = f->GetBody();
    c.m_mirror = nullptr;
    mirror->DestroyFixture(f); // ends its pairs: Exit events
    if (mirror->GetFixtureList()) return;
    auto* pb = reinterpret_cast<PhysicsBody*>(mirror->GetUserData().pointer);
    m_side->DestroyBody(mirror);
    pb->mirror = nullptr;
    std::erase(m_mirrored, pb);
}

void PhysicsWorld::MatchMirror(PhysicsBody& pb) {
    b2Body* mirror = pb.mirror;
    if (mirror->GetType() != pb.body->GetType()) mirror->SetType(pb.body->GetType());
    bool enabled = pb.body->IsEnabled();
    if (enabled && !SamePose(mirror->GetTransform(), pb.body->GetTransform()))
        mirror->SetTransform(pb.body->GetPosition(), pb.body->GetAngle());
    if (mirror->IsEnabled() != enabled) mirror->SetEnabled(enabled); // off ends its pairs: Exit events
}

void PhysicsWorld::PlaceMirrors() {
    for (PhysicsBody* pb : m_mirrored)
        MatchMirror(*pb);
}

void PhysicsWorld::AppendSideTouching(std::vector<uint64_t>& keys) const {
    for (b2Contact* contact = m_side->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!a || !b) continue;
        if (b->creationId() < a->creationId()) std::swap(a, b);
        keys.push_back((uint64_t(a->creationId()) << 32) | b->creationId());
    }
}

void PhysicsWorld::ReviewSides() {
    const PhysicsSettings& s = Physics2D::Settings();
    uint32_t mirrored = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (s.collides[size_t(layer)] & s.sideLayers) mirrored |= 1u << layer;
    if (s.sideLayers == m_sideLayers && mirrored == m_mirroredLayers) return;
    m_sideLayers = s.sideLayers;
    m_mirroredLayers = mirrored;
    // Rare (a settings change): every body of both worlds, in or out of play,
    // looked at once. Listed first, as bodies move between the worlds.
    std::vector<PhysicsBody*> bodies;
    for (b2World* w : {m_world.get(), m_side.get()})
        for (b2Body* b = w->GetBodyList(); b; b = b->GetNext())
            if (auto* pb = reinterpret_cast<PhysicsBody*>(b->GetUserData().pointer); pb && pb->mirror != b)
                bodies.push_back(pb);
    for (PhysicsBody* pb : bodies)
        for (Collider2D* c : pb->colliders) {
            bool sideWrong = pb == c->m_ownBody && WantsSide(*c) != pb->side;
            bool mirrorWrong = c->m_fixture && !pb->side && ((m_mirroredLayers >> LayerOf(*c)) & 1u) != !!c->m_mirror;
            if (sideWrong || mirrorWrong) UpdateFixture(*c);
        }
}

} // namespace horde
