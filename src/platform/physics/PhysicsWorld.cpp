#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"

// Box2D times each step and each island of it with gettimeofday, for a
// b2Profile that the game never reads. A horde of separate foes is hundreds
// of islands, so those clock reads were a tenth of a headless run. These
// definitions take the place of the library's own (the library calls them
// through its symbol table), so the profile reads zero and no clock is read.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace horde {
namespace detail {

// Which layers meet. Box2D's category and mask bits are 16 wide, too few for
// 32 layers, so each fixture's categoryBits carries its layer number and this
// filter looks the pair up in the layer matrix. It runs before a contact is
// made: pairs that do not interact never become contacts.
class LayerFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return ((*matrix)[a->GetFilterData().categoryBits] >> b->GetFilterData().categoryBits) & 1u;
    }
    const std::array<uint32_t, kLayerCount>* matrix = nullptr;
};

// The side world's: the same matrix, and two mirrors never meet (their
// colliders meet, if at all, in the main world).
class SideFilter : public LayerFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !(IsMirror(a) && IsMirror(b)) && LayerFilter::ShouldCollide(a, b);
    }
};

// Box2D forbids changing the world from inside its callbacks, so this only
// writes down what began and ended; the world delivers it after the step.
class ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsWorld& world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override { m_world.Record(contact, true); }
    void EndContact(b2Contact* contact) override { m_world.Record(contact, false); }

private:
    PhysicsWorld& m_world;
};

} // namespace detail

namespace {
using detail::FromB2;
using detail::PhysicsBody;
using detail::ToB2;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

int EffectiveLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }

bool InMask(const Collider2D* c, uint32_t mask) { return (mask >> EffectiveLayer(c->layer())) & 1u; }

bool ObjectDying(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().isDestroyRequested()) return true;
    return false;
}

// In the world and still wanted: may take part in Enter and Stay.
bool IsLive(const Collider2D* c) {
    return c && c->hasShape() && c->isActiveAndEnabled() && !ObjectDying(c->gameObject());
}

template <class F> void DeliverToObject(GameObject& o, F& f) {
    const auto& comps = o.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        // Only components with a callback of their own (the rest would do
        // nothing): the others are not even read. Asked each time round, as a
        // callback may add components.
        if (i < 64 && !((o.PhysicsHearing() >> i) & 1u)) continue;
        if (ObjectDying(o)) return;
        Component* c = comps[i].get();
        if (c->isActiveAndEnabled()) f(*c);
    }
}

// The collider's object, then the attached rigidbody's object when that is another one.
template <class F> void DeliverToSide(Collider2D& self, F f) {
    GameObject& o = self.gameObject();
    GameObject* rbObject = self.attachedRigidbodyObjectElsewhere();
    DeliverToObject(o, f);
    if (rbObject) DeliverToObject(*rbObject, f);
}

enum class Phase { Enter, Stay, Exit };

void Deliver(Collider2D& self, Collider2D& other, bool sensor, Phase phase, Vector2 point, Vector2 normal,
             Vector2 relativeVelocity) {
    if (sensor) {
        DeliverToSide(self, [&](Component& comp) {
            switch (phase) {
            case Phase::Enter:
                comp.OnTriggerEnter2D(other);
                break;
            case Phase::Stay:
                comp.OnTriggerStay2D(other);
                break;
            case Phase::Exit:
                comp.OnTriggerExit2D(other);
                break;
            }
        });
        return;
    }
    if (phase == Phase::Stay) return;
    Collision2D base{&other, &self, other.attachedRigidbody(), point, normal, relativeVelocity};
    DeliverToSide(self, [&](Component& comp) {
        Collision2D c = base; // each receiver gets its own copy
        if (phase == Phase::Enter)
            comp.OnCollisionEnter2D(c);
        else
            comp.OnCollisionExit2D(c);
    });
}

const b2Shape* MakeB2Shape(const detail::ShapeData& s, b2CircleShape& circle, b2PolygonShape& poly) {
    if (s.kind == detail::ShapeData::Kind::Circle) {
        circle.m_p = s.center;
        circle.m_radius = s.radius;
        return &circle;
    }
    poly.Set(s.points, s.count);
    return &poly;
}

bool SameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType()) return false;
    auto near = [](b2Vec2 p, b2Vec2 q) { return std::fabs(p.x - q.x) < 1e-6f && std::fabs(p.y - q.y) < 1e-6f; };
    if (a.GetType() == b2Shape::e_circle) {
        auto& ca = static_cast<const b2CircleShape&>(a);
        auto& cb = static_cast<const b2CircleShape&>(b);
        return near(ca.m_p, cb.m_p) && std::fabs(ca.m_radius - cb.m_radius) < 1e-6f;
    }
    auto& pa = static_cast<const b2PolygonShape&>(a);
    auto& pb = static_cast<const b2PolygonShape&>(b);
    if (pa.m_count != pb.m_count) return false;
    for (int i = 0; i < pa.m_count; ++i)
        if (!near(pa.m_vertices[i], pb.m_vertices[i])) return false;
    return true;
}

class WakeCallback : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
    }
};

// Keeps what a query may return. While no object changed layer since the
// fixtures were last checked, a fixture's filter holds its collider's layer,
// and the mask and the trigger rule sort out the carpet of pickups lying about
// without looking at their colliders.
class CollectCallback : public b2QueryCallback {
public:
    CollectCallback(std::vector<b2Fixture*>& out, uint32_t layerMask, bool triggers, bool layersCurrent)
        : m_out(out), m_mask(layerMask), m_triggers(triggers), m_layersCurrent(layersCurrent) {}
    bool ReportFixture(b2Fixture* f) override {
        if (detail::IsMirror(f)) return true; // its collider is found in the main world
        if (m_layersCurrent && (!((m_mask >> f->GetFilterData().categoryBits) & 1u) || (f->IsSensor() && !m_triggers)))
            return true;
        m_out.push_back(f);
        return true;
    }

private:
    std::vector<b2Fixture*>& m_out;
    uint32_t m_mask;
    bool m_triggers, m_layersCurrent;
};

// b2TestOverlap runs GJK even for two circles, the usual case (a skill's
// circle against a crowd's); for them this is the decision GJK comes to, on
// the same two points: their distance, less the radii, within 10 epsilon.
bool Overlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
    if (a.GetType() != b2Shape::e_circle || b.GetType() != b2Shape::e_circle)
        return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
    const auto& ca = static_cast<const b2CircleShape&>(a);
    const auto& cb = static_cast<const b2CircleShape&>(b);
    float d = b2Distance(b2Mul(xfA, ca.m_p), b2Mul(xfB, cb.m_p));
    float radii = ca.m_radius + cb.m_radius;
    return !(d > radii && d > b2_epsilon) || d - radii < 10.0f * b2_epsilon;
}

void SortById(std::vector<Collider2D*>& out) {
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->creationId() < b->creationId(); });
}
} // namespace

PhysicsWorld::PhysicsWorld() {
    const PhysicsSettings& s = Physics2D::Settings();
    m_world = std::make_unique<b2World>(ToB2(s.gravity));
    m_recorder = std::make_unique<detail::ContactRecorder>(*this);
    m_filter = std::make_unique<detail::LayerFilter>();
    m_filter->matrix = &s.collides;
    m_world->SetContactListener(m_recorder.get());
    m_world->SetContactFilter(m_filter.get());
    // Box2D would zero the force of every body it has after each step, a walk
    // over a list that holds every pooled body; the world takes off only what
    // AddForce put on (ClearForces).
    m_world->SetAutoClearForces(false);
    m_side = std::make_unique<b2World>(b2Vec2(0, 0));
    m_sideFilter = std::make_unique<detail::SideFilter>();
    m_sideFilter->matrix = &s.collides;
    m_side->SetContactListener(m_recorder.get());
    m_side->SetContactFilter(m_sideFilter.get());
    m_side->SetContinuousPhysics(false); // nothing in it pushes anything
    m_side->SetAutoClearForces(false);   // nothing in it is pushed: no walk over its carpet of pickups
    m_pairs.reserve(2048);
    m_rebuildFixtures.reserve(16);
    // Changes asked for inside callbacks wait here: an explosion set off by a
    // trigger kills a crowd's worth of foes in one callback, each switching its
    // collider off. Room for a full screen of them, in both lists (they swap).
    for (auto* list : {&m_deferredColliders, &m_deferredCollidersScratch})
        list->reserve(kDeferredRoom);
    for (auto* list : {&m_deferredBodies, &m_deferredBodiesScratch})
        list->reserve(kDeferredRoom);
    Time::SetFixedDeltaTime(s.fixedTimestep);
    ApplyWorldSettings();
}

PhysicsWorld::~PhysicsWorld() {
    // The engine has destroyed every object by now; no component points here any more.
    m_world->SetContactListener(nullptr);
    m_side->SetContactListener(nullptr);
}

void PhysicsWorld::ApplyWorldSettings() {
    m_settingsVersion = Physics2D::Version();
    m_world->SetGravity(ToB2(Physics2D::Settings().gravity));
    m_world->SetContinuousPhysics(Physics2D::Settings().continuousPhysics);
    ReviewSides();
}

int PhysicsWorld::ContactCount() const { return m_world->GetContactCount() + m_side->GetContactCount(); }

// [SECTION] The step

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    ++m_stepIndex;
    FlushEvents();
    if (m_settingsVersion != Physics2D::Version()) ApplyWorldSettings();
    ++m_stepsSinceRebuild;
    if (RebuildDue()) Rebuild();
    SyncIn(dt);
    PlaceMirrors(); // where their bodies start the step, as the main world sees them
    const PhysicsSettings& s = Physics2D::Settings();
    m_world->Step(dt, s.velocityIterations, s.positionIterations);
    m_side->Step(dt, 1, 1); // after the main world: its events follow the main world's
    ClearForces();
    if (m_reconcile) ReconcilePairs();
    SyncOut();
    m_dispatching = true;
    DrainEventsAndDeferred();
    DeliverStays();
    DrainEventsAndDeferred();
    m_dispatching = false;
}

void PhysicsWorld::SyncTransforms() {
    PushMovedTransforms();
    FlushEvents();
}

void PhysicsWorld::PushMovedTransforms() {
    // A moved body rebuilds its fixtures anyway; the others only need looking
    // at when some object changed layer or their colliders sit on children.
    bool relayered = GameObject::LayerChanges() != m_seenLayerChanges;
    m_seenLayerChanges = GameObject::LayerChanges();
    for (size_t i = 0; i < m_inPlay.size(); ++i) {
        PhysicsBody& pb = *m_inPlay[i];
        if (pb.transform->changeCount() != pb.seenChange) {
            Teleport(pb);
        } else if (relayered || pb.hasChildColliders) {
            for (Collider2D* c : pb.colliders)
                if (c->gameObject().layer() != c->m_builtLayer ||
                    (pb.hasChildColliders && c->transform().changeCount() != c->m_seenChange))
                    UpdateFixture(*c);
        }
    }
}

void PhysicsWorld::SyncIn(float dt) {
    PushMovedTransforms(); // what this finds ending is delivered with the step's events
    // With no sleepers left by the last step every body is awake now, and the
    // write-back after the step takes them all without asking each.
    m_allAwakeAtStart = m_sleepers == 0;
    if (!m_allAwakeAtStart)
        for (PhysicsBody* pb : m_rigidbodiesInPlay)
            pb->wasAwake = pb->body->IsAwake();
    for (auto& h : m_movers) {
        Rigidbody2D* rb = h.Get();
        if (!rb) continue;
        rb->m_moveQueued = false;
        if (!rb->m_body || rb->m_body->slot < 0) continue;
        b2Body* b = rb->m_body->body;
        m_moveRestores.push_back({rb, FromB2(b->GetLinearVelocity())});
        b->SetLinearVelocity(ToB2((rb->m_moveTarget - FromB2(b->GetPosition())) / dt));
        b->SetAwake(true);
        rb->m_body->wasAwake = true;
    }
    m_movers.clear();
}

void PhysicsWorld::SyncOut() {
    int sleepers = 0, toWake = 0;
    for (PhysicsBody* pb : m_rigidbodiesInPlay) {
        b2Body* b = pb->body;
        if (b->GetType() == b2_staticBody) continue;
        bool awake = b->IsAwake();
        if (!awake) {
            ++sleepers;
            toWake += b->GetType() == b2_dynamicBody && b->GetFixtureList();
        }
        if (!(awake || m_allAwakeAtStart || pb->wasAwake)) continue;
        Transform& t = *pb->transform;
        t.SetPosition(FromB2(b->GetPosition()));
        if (!b->IsFixedRotation()) t.SetRotation(b->GetAngle() * kRad2Deg); // the body is at hand; the component is not
        // Our own write is not a teleport.
        pb->seenChange = t.changeCount();
        if (pb->hasChildColliders)
            for (Collider2D* c : pb->colliders)
                c->m_seenChange = c->transform().changeCount();
    }
    m_sleepers = sleepers;
    m_sleepersToWake = toWake;
    for (auto& r : m_moveRestores)
        if (Rigidbody2D* rb = r.rb.Get(); rb && rb->m_body) rb->m_body->body->SetLinearVelocity(ToB2(r.velocity));
    m_moveRestores.clear();
}

void PhysicsWorld::ClearForces() {
    for (auto& h : m_forced) {
        Rigidbody2D* rb = h.Get();
        if (!rb) continue;
        rb->m_forceQueued = false;
        // Adding the negated sum leaves exactly zero. A body that fell asleep
        // in the step had its force zeroed by Box2D and takes nothing now.
        if (rb->m_body) rb->m_body->body->ApplyForceToCenter(ToB2(-rb->m_forceSum), false);
        rb->m_forceSum = {};
    }
    m_forced.clear();
}

namespace {
// Whether a collider on its body's own transform keeps its shape in body space
// while only position and rotation change: true unless a parent with a
// non-uniform scale skews it as it turns.
bool ShapeFollowsScaleOnly(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (p->localScale().x != p->localScale().y) return false;
    return true;
}
} // namespace

void PhysicsWorld::Teleport(PhysicsBody& pb) {
    Transform& t = *pb.transform;
    pb.seenChange = t.changeCount();
    pb.body->SetTransform(ToB2(t.position()), t.rotation() * kDeg2Rad);
    if (pb.body->GetType() != b2_staticBody) {
        pb.body->SetAwake(true);
    } else if (m_sleepersToWake != 0 && !pb.side) { // the side world's mirrors never sleep
        // A static body moved onto sleeping bodies would never see them: wake
        // what is there. When the last step left none asleep that it could meet, there is none.
        WakeCallback wake;
        for (b2Fixture* f = pb.body->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, pb.body->GetTransform(), 0);
            m_world->QueryAABB(&wake, box);
        }
    }
    // Scale, or a child collider's place on the body, may have changed too.
    // Most teleports are a pickup or a blade moved along: a collider on the
    // body's own transform whose scale and layer stayed keeps its fixture as it is.
    for (Collider2D* c : pb.colliders) {
        Transform& ct = c->transform();
        if (&ct == pb.transform && c->m_fixture && !c->m_recreate && c->m_builtLayer == c->layer() &&
            ct.lossyScale() == c->m_builtScale && ShapeFollowsScaleOnly(ct)) {
            c->m_seenChange = ct.changeCount();
            continue;
        }
        UpdateFixture(*c);
    }
}

// [SECTION] Rebuilding

namespace {
// A rebuild is worth it once as many bodies came, went or changed as are in
// play (at least a few hundred), and every 2 s of play anyway: a jostling
// crowd makes and ends contacts every step, which scatters them over Box2D's
// memory as fast as pool churn does (a crowd of 4,000 steps half again as
// slow within a hundred steps). A rebuild of 4,000 bodies costs about 4 ms
// plus one step of about twice the usual that pairs every body anew; every
// 2 s that is a few percent of what it saves.
constexpr long kMinRebuildChurn = 256;
constexpr long kRebuildEverySteps = 100;
constexpr size_t kMinBodiesForRebuild = 256;
// The side of the cells the bodies are laid out by: a few foes across.
constexpr float kRebuildCell = 2.0f;

PhysicsBody* OwnerOf(b2Body* b) { return reinterpret_cast<PhysicsBody*>(b->GetUserData().pointer); }
} // namespace

bool PhysicsWorld::RebuildDue() const {
    size_t bodies = m_inPlay.size() - m_sideInPlay; // the side world is not rebuilt
    if (m_dispatching || bodies < kMinBodiesForRebuild) return false;
    return m_churn >= std::max(kMinRebuildChurn, long(bodies)) || m_stepsSinceRebuild >= kRebuildEverySteps;
}

void PhysicsWorld::Rebuild() {
    m_churn = 0;
    m_stepsSinceRebuild = 0;
    ++m_rebuilds;
    // Bodies in play first, row by row of cells; then those out of play, as they were.
    std::vector<RebuildEntry>& order = m_rebuildOrder;
    order.clear();
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
        b2Vec2 p = b->GetPosition();
        order.push_back({b, b->IsEnabled(), int(std::floor(p.y / kRebuildCell)), int(std::floor(p.x / kRebuildCell)),
                         order.size()});
    }
    std::sort(order.begin(), order.end(), [](const RebuildEntry& a, const RebuildEntry& b) {
        if (a.enabled != b.enabled) return a.enabled;
        if (a.enabled && a.row != b.row) return a.row < b.row;
        if (a.enabled && a.column != b.column) return a.column < b.column;
        return a.index < b.index;
    });

    // The world the last rebuild left behind, emptied, takes the bodies: a
    // rebuild makes no world object of its own after the first.
    std::unique_ptr<b2World> fresh = m_spareWorld ? std::move(m_spareWorld) : std::make_unique<b2World>(b2Vec2(0, 0));
    fresh->SetGravity(m_world->GetGravity());
    fresh->SetContactListener(m_recorder.get());
    fresh->SetContactFilter(m_filter.get());
    fresh->SetAllowSleeping(m_world->GetAllowSleeping());
    fresh->SetContinuousPhysics(m_world->GetContinuousPhysics());
    fresh->SetAutoClearForces(m_world->GetAutoClearForces());
    std::vector<b2Fixture*>& fixtures = m_rebuildFixtures;
    // Box2D puts a new body (and fixture) at the head of its list: made last to first, they read first to last.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        b2Body* old = it->body;
        b2BodyDef def;
        def.type = old->GetType();
        def.position = old->GetPosition();
        def.angle = old->GetAngle();
        def.linearVelocity = old->GetLinearVelocity();
        def.angularVelocity = old->GetAngularVelocity();
        def.linearDamping = old->GetLinearDamping();
        def.angularDamping = old->GetAngularDamping();
        def.allowSleep = old->IsSleepingAllowed();
        def.awake = old->IsAwake();
        def.fixedRotation = old->IsFixedRotation();
        def.bullet = old->IsBullet();
        def.enabled = old->IsEnabled();
        def.gravityScale = old->GetGravityScale();
        def.userData = old->GetUserData();
        b2Body* body = fresh->CreateBody(&def);
        fixtures.clear();
        for (b2Fixture* f = old->GetFixtureList(); f; f = f->GetNext())
            fixtures.push_back(f);
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
            b2FixtureDef fd;
            fd.shape = (*f)->GetShape();
            fd.friction = (*f)->GetFriction();
            fd.restitution = (*f)->GetRestitution();
            fd.restitutionThreshold = (*f)->GetRestitutionThreshold();
            fd.density = (*f)->GetDensity();
            fd.isSensor = (*f)->IsSensor();
            fd.filter = (*f)->GetFilterData();
            fd.userData = (*f)->GetUserData();
            b2Fixture* made = body->CreateFixture(&fd);
            if (Collider2D* c = ColliderOf(*f)) c->m_fixture = made;
        }
        b2MassData mass;
        old->GetMassData(&mass);
        body->SetMassData(&mass); // the rigidbody's own mass, not the fixtures' density
        if (PhysicsBody* pb = OwnerOf(old)) pb->body = body;
    }
    // The old world goes without callbacks; its touching pairs are still ours (m_pairs).
    m_world->SetContactListener(nullptr);
    m_world->SetContactFilter(nullptr);
    std::unique_ptr<b2World> old = std::exchange(m_world, std::move(fresh));
    // Emptied where it stands (its bodies, contacts and blocks go as they did
    // with the object) and made anew, for the next rebuild.
    old->~b2World();
    ::new (old.get()) b2World(b2Vec2(0, 0));
    m_spareWorld = std::move(old);
    ApplyWorldSettings();
    m_reconcile = true;
    // Forces added before this step are still to act: the fresh bodies take them.
    for (auto& h : m_forced)
        if (Rigidbody2D* rb = h.Get(); rb && rb->m_body)
            rb->m_body->body->ApplyForceToCenter(ToB2(rb->m_forceSum), false);
}

void PhysicsWorld::ReserveRebuildRoom() {
    // Room for every body the world has, taken as a body is made (which makes
    // its own record anyway): the rebuild that follows never grows its list.
    size_t bodies = size_t(m_world->GetBodyCount());
    if (m_rebuildOrder.capacity() < bodies) m_rebuildOrder.reserve(bodies * 2);
}

void PhysicsWorld::ReconcilePairs() {
    // The fresh world has just told Begin for what touches (Enter was had
    // already, so it is ignored); a pair we hold that it did not find has
    // stopped touching over the step and ends as it would have.
    m_reconcile = false;
    m_touchingScratch.clear();
    for (b2Contact* contact = m_world->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) continue;
        if (b->creationId() < a->creationId()) std::swap(a, b);
        m_touchingScratch.push_back((uint64_t(a->creationId()) << 32) | b->creationId());
    }
    AppendSideTouching(m_touchingScratch); // the side world was not rebuilt: its pairs carry on
    for (const ContactEvent& e : m_events)
        if (e.begin) m_touchingScratch.push_back(e.key);
    std::sort(m_touchingScratch.begin(), m_touchingScratch.end());
    std::vector<uint64_t>& ended = m_endedScratch;
    ended.clear();
    for (const auto& [key, pair] : m_pairs)
        if (!std::binary_search(m_touchingScratch.begin(), m_touchingScratch.end(), key)) ended.push_back(key);
    std::sort(ended.begin(), ended.end());
    for (uint64_t key : ended) {
        const TouchingPair& p = m_pairs[key];
        ContactEvent e;
        e.a = p.a;
        e.b = p.b;
        e.key = key;
        e.begin = false;
        e.sensor = p.sensor;
        m_events.push_back(e);
    }
}

// [SECTION] Bodies and colliders

void PhysicsWorld::RequestRefresh(Rigidbody2D& rb) {
    rb.m_world = this;
    if (rb.m_tornDown) return;
    if (m_dispatching) {
        if (!rb.m_refreshQueued) {
            rb.m_refreshQueued = true;
            m_deferredBodies.push_back(&rb);
        }
        return;
    }
    RefreshNow(rb);
    FlushEvents();
}

void PhysicsWorld::RequestRefresh(Collider2D& c) {
    c.m_world = this;
    if (c.m_tornDown) return;
    if (m_dispatching) {
        if (!c.m_refreshQueued) {
            c.m_refreshQueued = true;
            m_deferredColliders.push_back(&c);
        }
        return;
    }
    RefreshNow(c);
    FlushEvents();
}

void PhysicsWorld::RefreshNow(Rigidbody2D& rb) {
    rb.m_world = this;
    if (rb.m_tornDown) return;
    bool want = rb.isActiveAndEnabled() && rb.m_simulated;
    if (!rb.m_body) {
        if (!want) return; // made lazily, the first time it is wanted
        EnsureBody(rb);
        return;
    }
    b2Body* b = rb.m_body->body;
    if (b->GetType() != detail::ToB2(rb.m_type)) {
        b->SetType(detail::ToB2(rb.m_type)); // zeroes the body's force
        rb.m_forceSum = {};
        rb.ApplyMass();
        if (rb.m_body->mirror) MatchMirror(*rb.m_body); // its pairs end now here as they do there
    }
    SetInPlay(*rb.m_body, want);
}

PhysicsBody* PhysicsWorld::EnsureBody(Rigidbody2D& rb) {
    rb.m_world = this;
    if (rb.m_body) return rb.m_body.get();
    Transform& t = rb.transform();
    b2BodyDef def;
    def.type = detail::ToB2(rb.m_type);
    def.position = ToB2(t.position());
    def.angle = t.rotation() * kDeg2Rad;
    def.linearVelocity = ToB2(rb.m_velocity);
    def.angularVelocity = rb.m_angularVelocity * kDeg2Rad;
    def.enabled = false; // SetInPlay puts it in
    auto pb = std::make_unique<PhysicsBody>();
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb.get()); // the rebuild finds its owner by it
    pb->body = m_world->CreateBody(&def);
    ReserveRebuildRoom();
    pb->transform = &t;
    pb->rigidbody = &rb;
    rb.m_body = std::move(pb);
    rb.ApplySettings();
    SetInPlay(*rb.m_body, rb.isActiveAndEnabled() && rb.m_simulated);
    // Colliders already in the world on their own (or on a rigidbody higher up) move to this body.
    std::vector<Collider2D*> cols;
    rb.gameObject().GetComponentsInChildren<Collider2D>(cols, true);
    for (Collider2D* c : cols)
        if (c->m_attached && c->m_attached != rb.m_body.get() && c->FindRigidbody() == &rb) RefreshNow(*c);
    return rb.m_body.get();
}

PhysicsBody* PhysicsWorld::EnsureOwnBody(Collider2D& c) {
    if (c.m_ownBody) {
        SetInPlay(*c.m_ownBody, true);
        return c.m_ownBody;
    }
    Transform& t = c.transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(t.position());
    def.angle = t.rotation() * kDeg2Rad;
    def.enabled = false;
    auto* pb = new PhysicsBody;
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
    pb->side = WantsSide(c);
    pb->body = (pb->side ? m_side : m_world)->CreateBody(&def);
    ReserveRebuildRoom();
    pb->transform = &t;
    c.m_ownBody = pb;
    SetInPlay(*pb, true);
    return pb;
}

void PhysicsWorld::DestroyOwnBody(Collider2D& c) {
    PhysicsBody* pb = c.m_ownBody;
    if (!pb) return;
    if (c.m_attached == pb) Detach(c);
    SetInPlay(*pb, false);
    pb->body->GetWorld()->DestroyBody(pb->body);
    delete pb;
    c.m_ownBody = nullptr;
}

void PhysicsWorld::SetInPlay(PhysicsBody& pb, bool inPlay) {
    if (inPlay == (pb.slot >= 0)) return;
    if (!pb.side) ++m_churn; // the side world is not rebuilt
    m_sideInPlay += pb.side ? (inPlay ? 1 : -1) : 0;
    if (inPlay) {
        Transform& t = *pb.transform;
        pb.body->SetTransform(ToB2(t.position()), t.rotation() * kDeg2Rad);
        pb.body->SetEnabled(true);
        if (pb.mirror) MatchMirror(pb);
        pb.seenChange = t.changeCount();
        pb.slot = int(m_inPlay.size());
        m_inPlay.push_back(&pb);
        if (pb.rigidbody) {
            pb.rigidbodySlot = int(m_rigidbodiesInPlay.size());
            m_rigidbodiesInPlay.push_back(&pb);
        }
        if (pb.body->GetType() != b2_staticBody) pb.body->SetAwake(true);
        // Shapes may be stale if the object was scaled, its children moved or
        // its layer changed while out of play.
        for (Collider2D* c : pb.colliders)
            if (c->transform().changeCount() != c->m_seenChange || c->layer() != c->m_builtLayer) UpdateFixture(*c);
    } else {
        pb.body->SetEnabled(false); // ends its contacts: Exit events
        if (pb.mirror) MatchMirror(pb);
        int i = pb.slot;
        m_inPlay[size_t(i)] = m_inPlay.back();
        m_inPlay[size_t(i)]->slot = i;
        m_inPlay.pop_back();
        pb.slot = -1;
        if (pb.rigidbodySlot >= 0) {
            int j = pb.rigidbodySlot;
            m_rigidbodiesInPlay[size_t(j)] = m_rigidbodiesInPlay.back();
            m_rigidbodiesInPlay[size_t(j)]->rigidbodySlot = j;
            m_rigidbodiesInPlay.pop_back();
            pb.rigidbodySlot = -1;
        }
    }
}

void PhysicsWorld::RefreshNow(Collider2D& c) {
    c.m_world = this;
    if (c.m_tornDown) return;
    bool want = c.isActiveAndEnabled();
    if (!want && c.m_ownBody && c.m_attached == c.m_ownBody) {
        // Off, not gone: the body leaves play (its contacts end) and waits with
        // its fixture, as a pooled pickup or effect comes back many times a run.
        SetInPlay(*c.m_ownBody, false);
        return;
    }
    Rigidbody2D* rb = want ? c.FindRigidbody() : nullptr;
    PhysicsBody* target = nullptr;
    if (want) target = rb ? EnsureBody(*rb) : EnsureOwnBody(c);
    if (c.m_attached && c.m_attached != target) Detach(c);
    if (c.m_ownBody && c.m_ownBody != target) DestroyOwnBody(c);
    if (!target) return;
    if (!c.m_attached) {
        target->colliders.push_back(&c);
        c.m_attached = target;
        c.m_attachedRigidbody = target->rigidbody;
        c.m_rigidbodyObjectElsewhere = target->rigidbody && &target->rigidbody->gameObject() != &c.gameObject()
                                           ? &target->rigidbody->gameObject()
                                           : nullptr;
        RefreshChildFlag(*target);
    }
    UpdateFixture(c);
}

void PhysicsWorld::Detach(Collider2D& c) {
    if (!c.m_attached) return;
    DestroyFixture(c);
    std::erase(c.m_attached->colliders, &c);
    RefreshChildFlag(*c.m_attached);
    c.m_attached = nullptr;
    c.m_attachedRigidbody = nullptr;
    c.m_rigidbodyObjectElsewhere = nullptr;
}

void PhysicsWorld::RefreshChildFlag(PhysicsBody& pb) {
    pb.hasChildColliders = false;
    for (Collider2D* c : pb.colliders)
        if (&c->transform() != pb.transform) pb.hasChildColliders = true;
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    DestroyMirror(c);
    if (!c.m_fixture) return;
    c.m_fixture->GetBody()->DestroyFixture(c.m_fixture); // ends its contacts: Exit events
    c.m_fixture = nullptr;
    if (c.m_attached && c.m_attached->rigidbody) c.m_attached->rigidbody->ApplyMass();
}

void PhysicsWorld::UpdateFixture(Collider2D& c) {
    PhysicsBody& pb = *c.m_attached;
    c.m_seenChange = c.transform().changeCount();
    c.m_builtLayer = c.layer();
    c.m_builtScale = c.transform().lossyScale();
    detail::ShapeFrame frame{&c.transform(), pb.transform->position(), pb.transform->rotation()};
    detail::ShapeData shape;
    std::string problem;
    if (!c.BuildShape(frame, shape, problem)) {
        DestroyFixture(c);
        std::string line = std::string(c.TypeName()) + " on '" + c.gameObject().name() + "': " + problem +
                           "; the collider is left out of physics";
        if (line != c.m_problem) Log::Error(line);
        c.m_problem = std::move(line);
        return;
    }
    c.m_problem.clear();
    int layer = EffectiveLayer(c.m_builtLayer);
    if (layer != c.m_builtLayer)
        Log::Error("Collider on '" + c.gameObject().name() + "': layer " + std::to_string(c.m_builtLayer) +
                   " is outside 0.." + std::to_string(kLayerCount - 1) + "; using layer 0");
    PlaceInWorld(c);
    if (c.m_recreate) DestroyFixture(c);
    c.m_recreate = false;

    b2CircleShape circle;
    b2PolygonShape poly;
    const b2Shape* s = MakeB2Shape(shape, circle, poly);
    if (!c.m_fixture) {
        b2FixtureDef fd;
        fd.shape = s;
        fd.density = 1;
        fd.friction = 0; // top-down crowds slide past each other
        fd.restitution = 0;
        fd.isSensor = c.m_isTrigger;
        fd.filter.categoryBits = uint16_t(layer);
        fd.filter.maskBits = 0xFFFF;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.m_fixture = pb.body->CreateFixture(&fd);
        if (!pb.side) ++m_churn;
        // A sleeping body that grows a fixture is one a moved static body must wake.
        if (pb.body->GetType() == b2_dynamicBody && !pb.body->IsAwake() && m_sleepersToWake >= 0) ++m_sleepersToWake;
        if (pb.rigidbody) pb.rigidbody->ApplyMass();
        SyncMirror(c);
        return;
    }
    if (!SameShape(*c.m_fixture->GetShape(), *s)) {
        // Same kind of shape, new size or place: change it in place so touching pairs carry on.
        if (s->GetType() == b2Shape::e_circle)
            *static_cast<b2CircleShape*>(c.m_fixture->GetShape()) = circle;
        else
            *static_cast<b2PolygonShape*>(c.m_fixture->GetShape()) = poly;
        if (pb.rigidbody) pb.rigidbody->ApplyMass();
        pb.body->SetTransform(pb.body->GetPosition(), pb.body->GetAngle()); // refreshes the broad-phase boxes
    }
    if (c.m_fixture->GetFilterData().categoryBits != layer) {
        b2Filter filter = c.m_fixture->GetFilterData();
        filter.categoryBits = uint16_t(layer);
        c.m_fixture->SetFilterData(filter);
    }
    SyncMirror(c);
}

void PhysicsWorld::TearDown(Rigidbody2D& rb) {
    if (rb.m_tornDown) return;
    rb.m_tornDown = true;
    if (!rb.m_body) return;
    PhysicsBody& pb = *rb.m_body;
    std::vector<Collider2D*> cols = pb.colliders;
    for (Collider2D* c : cols)
        Detach(*c);
    SetInPlay(pb, false);
    m_world->DestroyBody(pb.body);
    rb.m_body.reset();
    // Colliders that outlive the body go to a static body of their own (or a rigidbody higher up).
    for (Collider2D* c : cols)
        if (!c->m_tornDown) RefreshNow(*c);
    FlushEvents();
}

void PhysicsWorld::TearDown(Collider2D& c) {
    if (c.m_tornDown) return;
    c.m_tornDown = true;
    Detach(c);
    DestroyOwnBody(c);
    FlushEvents(); // Exit for what it touched, while it still exists
}

void PhysicsWorld::Refilter(int layerA, int layerB) {
    for (b2World* w : {m_world.get(), m_side.get()})
        for (b2Body* b = w->GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                int l = f->GetFilterData().categoryBits;
                if (layerA < 0 || l == layerA || l == layerB) f->Refilter();
            }
}

// [SECTION] Callbacks

void PhysicsWorld::Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    ContactEvent e;
    e.begin = begin;
    e.sensor = fa->IsSensor() || fb->IsSensor();
    if (!e.sensor) {
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        // An Exit tells where its pair began (the pair keeps that): only a begin needs a point.
        int n = contact->GetManifold()->pointCount;
        if (begin && n > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            b2Vec2 p = wm.points[0];
            if (n > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
            e.point = FromB2(p);
            e.normal = FromB2(wm.normal);
        } else if (begin) {
            e.point = FromB2(0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter()));
            e.normal = FromB2(bb->GetWorldCenter() - ba->GetWorldCenter()).Normalized();
        }
        e.velocityA = FromB2(ba->GetLinearVelocity());
        e.velocityB = FromB2(bb->GetLinearVelocity());
    }
    if (b->creationId() < a->creationId()) {
        std::swap(a, b);
        std::swap(e.velocityA, e.velocityB);
        e.normal = -e.normal;
    }
    e.a = a;
    e.b = b;
    e.key = (uint64_t(a->creationId()) << 32) | b->creationId();
    // An end is handled after Box2D has finished with the fixture (and a
    // switched-off foe's other contacts): the pair and both registry slots
    // its handles resolve through are in cache by then.
    if (!begin) {
        m_pairs.prefetch(e.key);
        __builtin_prefetch(&detail::g_objectSlots[a->Id().index]);
        __builtin_prefetch(&detail::g_objectSlots[b->Id().index]);
    }
    m_events.push_back(e);
}

void PhysicsWorld::FlushEvents() {
    if (m_dispatching) return; // the running dispatch picks them up
    if (m_events.empty() && m_deferredBodies.empty() && m_deferredColliders.empty()) return;
    m_dispatching = true;
    DrainEventsAndDeferred();
    m_dispatching = false;
}

void PhysicsWorld::DrainEventsAndDeferred() {
    for (;;) {
        while (m_eventCursor < m_events.size()) {
            ContactEvent e = m_events[m_eventCursor++]; // a copy: callbacks may add events
            if (e.begin)
                HandleBegin(e);
            else
                HandleEnd(e);
        }
        m_events.clear();
        m_eventCursor = 0;
        if (m_deferredBodies.empty() && m_deferredColliders.empty()) return;
        // Requests made inside callbacks; bodies first, so colliders find them.
        // Swapped with lists kept for it, so that neither loses its room.
        auto& bodies = m_deferredBodiesScratch;
        auto& colliders = m_deferredCollidersScratch;
        bodies.swap(m_deferredBodies);
        colliders.swap(m_deferredColliders);
        m_deferredBodies.clear();
        m_deferredColliders.clear();
        for (auto& h : bodies)
            if (Rigidbody2D* rb = h.Get()) {
                rb->m_refreshQueued = false;
                RefreshNow(*rb);
            }
        for (auto& h : colliders)
            if (Collider2D* c = h.Get()) {
                c->m_refreshQueued = false;
                RefreshNow(*c);
            }
        bodies.clear();
        colliders.clear();
    }
}

void PhysicsWorld::HandleBegin(const ContactEvent& e) {
    Collider2D* a = e.a.Get();
    Collider2D* b = e.b.Get();
    if (!IsLive(a) || !IsLive(b) || m_pairs.count(e.key)) return;
    TouchingPair p;
    p.a = e.a;
    p.b = e.b;
    p.sensor = e.sensor;
    p.stepEntered = m_stepIndex;
    p.point = e.point;
    p.normal = e.normal;
    p.enteredA = true;
    Deliver(*a, *b, e.sensor, Phase::Enter, e.point, e.normal, e.velocityB - e.velocityA);
    // The first side's callbacks may have switched either collider off.
    if (IsLive(a) && IsLive(b)) {
        p.enteredB = true;
        Deliver(*b, *a, e.sensor, Phase::Enter, e.point, -e.normal, e.velocityA - e.velocityB);
    }
    auto [it, inserted] = m_pairs.emplace(e.key, p);
    if (inserted && p.sensor) AddSensorPair(e.key, it->second);
}

void PhysicsWorld::HandleEnd(const ContactEvent& e) {
    auto it = m_pairs.find(e.key);
    if (it == m_pairs.end()) return; // its Enter was never delivered
    if (it->second.sensor) RemoveSensorPair(it->second);
    TouchingPair p = it->second;
    m_pairs.erase(it);
    Collider2D* a = p.a.Get();
    Collider2D* b = p.b.Get();
    if (!a || !b) return;
    if (p.enteredA) Deliver(*a, *b, p.sensor, Phase::Exit, p.point, p.normal, e.velocityB - e.velocityA);
    if (p.enteredB) Deliver(*b, *a, p.sensor, Phase::Exit, p.point, -p.normal, e.velocityA - e.velocityB);
}

void PhysicsWorld::DeliverStays() {
    if (m_sensorPairs.empty()) return;
    std::vector<uint64_t>& keys = m_staysScratch; // a copy: callbacks may add or end pairs
    keys.assign(m_sensorPairs.begin(), m_sensorPairs.end());
    for (uint64_t key : keys) {
        auto it = m_pairs.find(key);
        if (it == m_pairs.end()) continue;
        TouchingPair p = it->second;
        if (p.stepEntered == m_stepIndex) continue; // Enter was this step
        Collider2D* a = p.a.Get();
        Collider2D* b = p.b.Get();
        if (p.enteredA && IsLive(a) && IsLive(b)) Deliver(*a, *b, true, Phase::Stay, {}, {}, {});
        if (p.enteredB && IsLive(a) && IsLive(b)) Deliver(*b, *a, true, Phase::Stay, {}, {}, {});
    }
}

void PhysicsWorld::AddSensorPair(uint64_t key, TouchingPair& p) {
    p.sensorIndex = int(m_sensorPairs.size());
    m_sensorPairs.push_back(key);
}

void PhysicsWorld::RemoveSensorPair(TouchingPair& p) {
    size_t i = size_t(p.sensorIndex);
    uint64_t last = m_sensorPairs.back();
    m_sensorPairs[i] = last;
    if (auto moved = m_pairs.find(last); moved != m_pairs.end()) moved->second.sensorIndex = int(i);
    m_sensorPairs.pop_back();
    p.sensorIndex = -1;
}

// [SECTION] Queries

void PhysicsWorld::Query(const b2Shape& shape, const b2Transform& xf, uint32_t layerMask,
                         std::vector<Collider2D*>& out) {
    out.clear();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    m_queryScratch.clear();
    bool triggers = Physics2D::Settings().queriesHitTriggers;
    CollectCallback collect(m_queryScratch, layerMask, triggers, GameObject::LayerChanges() == m_seenLayerChanges);
    m_world->QueryAABB(&collect, box);
    if (SearchesSide(layerMask)) m_side->QueryAABB(&collect, box);
    for (b2Fixture* f : m_queryScratch) {
        Collider2D* c = ColliderOf(f);
        if (!c || !InMask(c, layerMask) || (f->IsSensor() && !triggers)) continue;
        // The broad phase only knows padded boxes: test the real shapes.
        if (Overlap(shape, xf, *f->GetShape(), f->GetBody()->GetTransform())) out.push_back(c);
    }
    SortById(out);
}

void PhysicsWorld::OverlapCircle(Vector2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!(radius > 0) || !std::isfinite(radius) || !detail::Finite(center)) return;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.Set(ToB2(center), 0);
    Query(circle, xf, layerMask, out);
}

void PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angleDeg, uint32_t layerMask,
                              std::vector<Collider2D*>& out) {
    out.clear();
    if (!(size.x > 0) || !(size.y > 0) || !detail::Finite(center) || !detail::Finite(size) || !std::isfinite(angleDeg))
        return;
    b2PolygonShape box;
    box.SetAsBox(size.x / 2, size.y / 2);
    box.m_radius = 0; // no skin: the query box is exactly the box asked for
    b2Transform xf;
    xf.Set(ToB2(center), angleDeg * kDeg2Rad);
    Query(box, xf, layerMask, out);
}

void PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!detail::Finite(point)) return;
    b2AABB box;
    box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    m_queryScratch.clear();
    bool triggers = Physics2D::Settings().queriesHitTriggers;
    CollectCallback collect(m_queryScratch, layerMask, triggers, GameObject::LayerChanges() == m_seenLayerChanges);
    m_world->QueryAABB(&collect, box);
    if (SearchesSide(layerMask)) m_side->QueryAABB(&collect, box);
    for (b2Fixture* f : m_queryScratch) {
        Collider2D* c = ColliderOf(f);
        if (!c || !InMask(c, layerMask) || (f->IsSensor() && !triggers)) continue;
        if (f->TestPoint(ToB2(point))) out.push_back(c);
    }
    SortById(out);
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    Vector2 d = direction.Normalized();
    if (d == Vector2{} || !(distance > 0) || !detail::Finite(origin)) return hit;
    distance = std::min(distance, 1e5f); // "as far as it goes"
    class Nearest : public b2RayCastCallback {
    public:
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(f);
            if (!c || detail::IsMirror(f) || !InMask(c, mask) || (f->IsSensor() && !triggers))
                return -1; // ignore, go on
            if (!hit->collider || fraction < best ||
                (fraction == best && c->creationId() < hit->collider->creationId())) {
                best = fraction;
                hit->collider = c;
                hit->point = FromB2(point);
                hit->normal = FromB2(normal);
            }
            return fraction; // only nearer hits from now on
        }
        RaycastHit2D* hit = nullptr;
        uint32_t mask = 0;
        bool triggers = true;
        float best = 1;
    } nearest;
    nearest.hit = &hit;
    nearest.mask = layerMask;
    nearest.triggers = Physics2D::Settings().queriesHitTriggers;
    m_world->RayCast(&nearest, ToB2(origin), ToB2(origin + d * distance));
    if (SearchesSide(layerMask)) m_side->RayCast(&nearest, ToB2(origin), ToB2(origin + d * distance));
    if (hit.collider) hit.distance = nearest.best * distance;
    return hit;
}

} // namespace horde
