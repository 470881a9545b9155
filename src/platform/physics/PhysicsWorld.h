#pragma once
// The 2D physics world over Box2D, owned by the engine.
//
// Bodies come from Rigidbody2D components, and from colliders that have no
// rigidbody on their object or above it (those get a static body of their own).
// The world keeps a dense list of the bodies in play; each fixed step it pushes
// moved transforms into Box2D, steps, writes body poses back, and then delivers
// the trigger and collision callbacks that Box2D reported during the step.
//
// Callback rules (the game relies on them):
//   * Enter/Exit go to every enabled component of both objects (and of the
//     attached rigidbody's object when that is a parent).
//   * OnTriggerStay2D comes once per step for trigger pairs that were already
//     touching before the step and still are.
//   * Enabling, disabling and creating bodies or colliders from inside a
//     callback is deferred until the callbacks of that step are over; a
//     collider that was disabled, deactivated or marked for destruction in the
//     meantime gets no further Enter or Stay.
//   * A collider that stops touching because it was disabled, deactivated or
//     destroyed delivers Exit to the other side at once (to each side that got
//     the matching Enter), while the collider still exists; a component that is
//     disabled or whose object is being destroyed never gets a callback.
//
// The side world (SideWorld.cpp): lone triggers on the side layers of the
// settings (the pickups lying about) live in a second Box2D world, out of the
// broad phase the crowd searches every step. Each collider of the main world
// whose layer meets a side layer has a mirror fixture there, on a body that
// takes its body's pose at the start of each step; the mirror's user data is
// the collider itself, so its pairs are recorded, keyed and delivered as any
// other, the side world's events after the main world's in the same step.
// Mirrors never meet each other, and queries skip them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/physics/PairTable.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
struct b2Transform;

namespace horde {

class Collider2D;
class Rigidbody2D;
class Transform;
struct RaycastHit2D;

namespace detail {
// One Box2D body: a Rigidbody2D's, or the static body of a lone collider.
struct PhysicsBody {
    b2Body* body = nullptr;
    Transform* transform = nullptr;   // of the object that owns the body
    Rigidbody2D* rigidbody = nullptr; // null for a lone collider's static body
    std::vector<Collider2D*> colliders;
    uint32_t seenChange = 0;        // transform change count when last synced
    int slot = -1;                  // index in the world's list of bodies in play
    int rigidbodySlot = -1;         // index in its list of rigidbodies in play (a lone collider's body has none)
    bool hasChildColliders = false; // a collider sits on a child object of the body's
    bool wasAwake = false;          // awake when the step began: its pose may have changed
    bool side = false;              // a lone collider's body that lives in the side world
    b2Body* mirror = nullptr;       // its stand-in in the side world, while a collider of it has a mirror
};
class ContactRecorder;
class LayerFilter;
class SideFilter;

} // namespace detail

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: push moved transforms into bodies, step the world, write
    // body poses back, then deliver trigger and contact callbacks.
    void Step(float dt);

    // Pushes transforms moved since the last step into their bodies now (the
    // step does this itself); queries otherwise see the world as the last step left it.
    void SyncTransforms();

    // Moves every body into a fresh Box2D world, laid out crowd cell by crowd
    // cell. A world whose bodies came and went through the pools for a while
    // (and whose contacts a jostling crowd makes and ends every step) has them
    // scattered over its memory and lists; the same bodies in a fresh world
    // step about twice as fast. The step does it by itself after enough churn;
    // touching pairs carry on without Exit or Enter.
    void Rebuild();
    long Rebuilds() const { return m_rebuilds; }

    // [SECTION] Queries (Physics2D forwards here); results sorted by collider creation id
    void OverlapCircle(Vector2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    void OverlapBox(Vector2 center, Vector2 size, float angleDeg, uint32_t layerMask, std::vector<Collider2D*>& out);
    void OverlapPoint(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask);

    // [SECTION] Counts for tests and the debug overlay
    size_t BodiesInPlay() const { return m_inPlay.size(); }
    size_t SideBodiesInPlay() const { return m_sideInPlay; } // of those, the side world's
    int ContactCount() const;                                // Box2D contacts, touching or not
    size_t TouchingPairs() const { return m_pairs.size(); }
    bool IsDispatching() const { return m_dispatching; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class Physics2D;
    friend class detail::ContactRecorder;

    struct ContactEvent {
        Handle<Collider2D> a, b; // a has the lower creation id
        uint64_t key = 0;
        bool begin = false;
        bool sensor = false;
        Vector2 point, normal; // normal points from a to b
        Vector2 velocityA, velocityB;
    };
    struct TouchingPair {
        Handle<Collider2D> a, b;
        bool sensor = false;
        bool enteredA = false, enteredB = false; // that side got its Enter
        long stepEntered = 0;
        int sensorIndex = -1; // slot in m_sensorPairs
        Vector2 point, normal;
    };

    // [SECTION] Bodies and colliders (called by the components)
    void RequestRefresh(Rigidbody2D& rb);
    void RequestRefresh(Collider2D& c);
    void RefreshNow(Rigidbody2D& rb);
    void RefreshNow(Collider2D& c);
    void TearDown(Rigidbody2D& rb);
    void TearDown(Collider2D& c);
    detail::PhysicsBody* EnsureBody(Rigidbody2D& rb);
    detail::PhysicsBody* EnsureOwnBody(Collider2D& c);
    void DestroyOwnBody(Collider2D& c);
    void SetInPlay(detail::PhysicsBody& pb, bool inPlay);
    void Detach(Collider2D& c);
    void UpdateFixture(Collider2D& c);
    void DestroyFixture(Collider2D& c);
    void RefreshChildFlag(detail::PhysicsBody& pb);
    void Teleport(detail::PhysicsBody& pb);
    void ClearForces();
    void Refilter(int layerA, int layerB); // -1: every fixture
    void ApplyWorldSettings();

    // [SECTION] Step phases
    void PushMovedTransforms();
    void SyncIn(float dt);
    void SyncOut();
    void Record(b2Contact* contact, bool begin);
    void FlushEvents();
    void DrainEventsAndDeferred();
    void HandleBegin(const ContactEvent& e);
    void HandleEnd(const ContactEvent& e);
    void DeliverStays();
    void AddSensorPair(uint64_t key, TouchingPair& p);
    void RemoveSensorPair(TouchingPair& p);

    // [SECTION] The side world (SideWorld.cpp)
    bool SideLayer(int layer) const { return (m_sideLayers >> layer) & 1u; }
    bool WantsSide(const Collider2D& c) const; // a lone trigger on a side layer
    bool SearchesSide(uint32_t layerMask) const;
    void PlaceInWorld(Collider2D& c); // moves a lone collider's body to the world its layer asks for
    void MoveOwnBody(detail::PhysicsBody& pb, bool side);
    void SyncMirror(Collider2D& c); // after its fixture was made or changed
    void DestroyMirror(Collider2D& c);
    void MatchMirror(detail::PhysicsBody& pb); // in or out of play with its body, and at its pose
    void PlaceMirrors();
    void AppendSideTouching(std::vector<uint64_t>& keys) const;
    void ReviewSides(); // the side layers or the layer matrix changed

    void Query(const b2Shape& shape, const b2Transform& xf, uint32_t layerMask, std::vector<Collider2D*>& out);
    bool RebuildDue() const;
    void ReserveRebuildRoom();
    void ReconcilePairs();

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<b2World> m_spareWorld; // empty: the next rebuild's fresh world
    std::unique_ptr<detail::ContactRecorder> m_recorder;
    std::unique_ptr<detail::LayerFilter> m_filter;
    std::unique_ptr<b2World> m_side;
    std::unique_ptr<detail::SideFilter> m_sideFilter;
    uint32_t m_sideLayers = 0;                    // the settings' side layers, as this world last applied them
    uint32_t m_mirroredLayers = 0;                // the layers that meet one of them: their colliders get mirrors
    size_t m_sideInPlay = 0;                      // of the bodies in play, those in the side world
    std::vector<detail::PhysicsBody*> m_mirrored; // bodies with a mirror, in or out of play
    std::vector<detail::PhysicsBody*> m_inPlay;   // dense: only bodies that are enabled
    // The rigidbodies among them, the only bodies a step can move: the write-back
    // after the step need not look at the static bodies of a carpet of pickups.
    std::vector<detail::PhysicsBody*> m_rigidbodiesInPlay;
    // Bodies in play that the last step left asleep; -1 before the first step.
    // Between steps bodies only wake, so while it is 0 every body is awake.
    int m_sleepers = -1;
    // Of those, the dynamic ones with a fixture: the only ones a moved static
    // body must wake (static bodies meet dynamic ones only). A foe lying dead
    // is a sleeping body without one.
    int m_sleepersToWake = -1;
    bool m_allAwakeAtStart = false;            // every body in play was awake when this step began
    std::vector<Handle<Rigidbody2D>> m_forced; // pushed by AddForce this step; the step clears what it added
    std::vector<Handle<Rigidbody2D>> m_movers; // MovePosition asked for this step
    struct MoveRestore {
        Handle<Rigidbody2D> rb;
        Vector2 velocity;
    };
    std::vector<MoveRestore> m_moveRestores;

    std::vector<ContactEvent> m_events;
    size_t m_eventCursor = 0;
    detail::PairTable<TouchingPair> m_pairs;
    std::vector<uint64_t> m_sensorPairs;
    std::vector<uint64_t> m_staysScratch; // the sensor pairs of a step's Stay, kept from step to step
    static constexpr size_t kDeferredRoom = 1024;
    std::vector<Handle<Rigidbody2D>> m_deferredBodiesScratch;
    std::vector<Handle<Collider2D>> m_deferredCollidersScratch;
    std::vector<Handle<Rigidbody2D>> m_deferredBodies;
    std::vector<Handle<Collider2D>> m_deferredColliders;
    bool m_dispatching = false;
    long m_stepIndex = 0;
    uint64_t m_seenLayerChanges = 0; // GameObject::LayerChanges() when colliders were last checked
    uint32_t m_settingsVersion = 0;
    std::vector<b2Fixture*> m_queryScratch;
    // [SECTION] Rebuilding
    long m_churn = 0; // bodies made, put in or out of play, fixtures made, since the last rebuild
    long m_stepsSinceRebuild = 0;
    long m_rebuilds = 0;
    bool m_reconcile = false; // the step after a rebuild ends the pairs that no longer touch
    std::vector<uint64_t> m_touchingScratch, m_endedScratch;
    struct RebuildEntry {
        b2Body* body;
        bool enabled;
        int row, column;
        size_t index; // place in the old list: equal cells keep their order, so a run stays the same run
    };
    std::vector<RebuildEntry> m_rebuildOrder;
    std::vector<b2Fixture*> m_rebuildFixtures;
};

} // namespace horde
