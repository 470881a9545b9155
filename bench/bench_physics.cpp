// Physics cost per fixed step for a horde chasing a moving point: through the
// engine (components, transform sync, callbacks) and on bare Box2D doing the
// same work. Both run the same scene for the same number of steps after the
// same warm-up; the engine run reports its time against the bare one.
//
//     build-physics-rel/bench_physics --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

using namespace horde;

namespace {

// Both runs build their scene from these constants and from Spawn and Target, so a change here
// alters the engine and the bare side together and their ratio stays meaningful.
constexpr float kRadius = 0.4f;
// Faster than the point they chase: 30 degrees per second at radius 5 is about 2.62 units per
// second, so the crowd catches up and stays packed around the zone.
constexpr float kSpeed = 3.0f;
constexpr float kZoneRadius = 2.0f;
constexpr int kWarmUpSteps = 50;
constexpr int kMeasuredSteps = 300;

// The point circles the origin at radius 5, 30 degrees per second.
Vector2 Target(double t) { return Vector2{5, 0}.Rotated(float(t * 30.0)); }

// Enemies spread evenly over a disc about twice as big as they would fill.
std::vector<Vector2> Spawn(int n) {
    // The fixed seed gives both runs the same positions for the same n.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(0, 1);
    // This comes to 2 * kRadius * sqrt(n), twice the radius the circles would need if they filled
    // a disc completely: about 17.9 units for 500 enemies. The square root on the random radius
    // below keeps the density even; without it they would bunch at the centre.
    float disc = std::sqrt(float(n) * 2 * kRadius * kRadius * 2);
    std::vector<Vector2> at;
    for (int i = 0; i < n; ++i)
        at.push_back(Vector2{disc * std::sqrt(u(rng)), 0}.Rotated(360 * u(rng)));
    return at;
}

// Mean seconds per step of the bare runs, keyed by enemy count. BM_Box2DHorde writes it and
// BM_EngineHorde reads it, so a count whose bare run was filtered out has no entry.
std::map<int64_t, double>& BareSecondsPerStep() {
    static std::map<int64_t, double> m;
    return m;
}

// [SECTION] Through the engine

struct Chaser : Component {
    explicit Chaser(const Vector2& target) : target(target) {}
    // Looked up once and kept, since FixedUpdate uses it every step; the body must already be on
    // the object when this runs.
    void Awake() override { rb = GetComponent<Rigidbody2D>(); }
    void FixedUpdate() override { rb->SetVelocity((target - transform().position()).Normalized() * kSpeed); }
    // A reference to the benchmark's local point, so each step sees what ZoneMover last wrote. The
    // point must outlive the stepping.
    const Vector2& target;
    Rigidbody2D* rb = nullptr;
};

// Moves the zone along the path; made before the enemies, so it steps first.
struct ZoneMover : Component {
    explicit ZoneMover(Vector2& target) : target(target) {}
    void FixedUpdate() override {
        // Written before the chasers read it. In the other order they would aim at the previous
        // step's point, 0.6 degrees behind at 0.02 s per step.
        target = Target(Time::fixedTime());
        GetComponent<Rigidbody2D>()->MovePosition(target);
    }
    Vector2& target;
};

// Counts from the first warm-up frame and is never reset, so the reported figures cover warm-up
// and measured steps, as the bare listener's do.
struct TouchCounter : Component {
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
    long enters = 0, stays = 0, exits = 0;
};

void BM_EngineHorde(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine engine;
    if (!Physics2D::LoadSettings(HORDE_SOURCE_DATA_DIR).empty()) {
        state.SkipWithError("data/physics.json has errors");
        return;
    }
    const double frame = Time::fixedDeltaTime(); // exactly one fixed step per frame
    Vector2 target = Target(0);

    GameObject* zone = GameObject::Create("zone");
    zone->SetLayer(LayerMask::NameToLayer("Hero"));
    zone->transform().SetPosition(target);
    zone->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    zone->AddComponent<CircleCollider2D>(kZoneRadius)->SetTrigger(true);
    zone->AddComponent<ZoneMover>(target);
    auto* touches = zone->AddComponent<TouchCounter>();

    const int enemyLayer = LayerMask::NameToLayer("Enemy");
    for (Vector2 p : Spawn(n)) {
        GameObject* o = GameObject::Create("enemy");
        o->SetLayer(enemyLayer);
        o->transform().SetPosition(p);
        o->AddComponent<Rigidbody2D>()->SetFixedRotation(true);
        o->AddComponent<CircleCollider2D>(kRadius);
        o->AddComponent<Chaser>(target);
    }
    for (int i = 0; i < kWarmUpSteps; ++i)
        engine.Frame(frame);

    // Timed by hand as well as by the library, because the mean per step is needed here to divide
    // by the bare one.
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.Frame(frame);
    double perStep =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());

    state.counters["step_ms"] = perStep * 1e3;
    state.counters["zone_enters"] = double(touches->enters);
    state.counters["zone_stays"] = double(touches->stays);
    state.counters["contacts"] = engine.Physics().ContactCount();
    auto bare = BareSecondsPerStep().find(n);
    // With no bare time for this count, the ratio and label are left out. Otherwise 6 ms against 4
    // ms, say, gives "1.50x bare Box2D".
    if (bare != BareSecondsPerStep().end()) {
        double ratio = perStep / bare->second;
        state.counters["vs_box2d"] = ratio;
        char label[64];
        std::snprintf(label, sizeof label, "%.2fx bare Box2D", ratio);
        state.SetLabel(label);
    }
}

// [SECTION] Bare Box2D

class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override {
        // The zone is the only sensor in the world, so this counts enemies meeting the zone and
        // skips enemies meeting each other.
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++enters;
    }
    void EndContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++exits;
    }
    long enters = 0, exits = 0;
};

void BM_Box2DHorde(benchmark::State& state) {
    const int n = int(state.range(0));
    // Has to equal the engine's fixed step, or the two runs would simulate different motion and
    // the ratio would mean little.
    const float dt = 0.02f;
    constexpr uint16_t kHeroBit = 1, kEnemyBit = 2;
    b2World world(b2Vec2(0, 0));
    CountingListener listener;
    world.SetContactListener(&listener);

    b2Vec2 target(Target(0).x, Target(0).y);
    b2BodyDef zoneDef;
    zoneDef.type = b2_kinematicBody;
    zoneDef.position = target;
    b2Body* zone = world.CreateBody(&zoneDef);
    b2CircleShape zoneShape;
    zoneShape.m_radius = kZoneRadius;
    b2FixtureDef zoneFixture;
    zoneFixture.shape = &zoneShape;
    zoneFixture.isSensor = true;
    // Box2D lets two fixtures meet only if each one's mask holds the other's category. The zone
    // meets enemies alone, while enemies meet the zone and one another.
    zoneFixture.filter.categoryBits = kHeroBit;
    zoneFixture.filter.maskBits = kEnemyBit;
    zone->CreateFixture(&zoneFixture);

    std::vector<b2Body*> bodies;
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fd;
    // CreateFixture clones the shape, so one circle and one definition serve all the bodies.
    fd.shape = &circle;
    fd.density = 1;
    fd.friction = 0;
    fd.filter.categoryBits = kEnemyBit;
    fd.filter.maskBits = kEnemyBit | kHeroBit;
    for (Vector2 p : Spawn(n)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set(p.x, p.y);
        b2Body* b = world.CreateBody(&def);
        b->CreateFixture(&fd);
        bodies.push_back(b);
    }

    double t = 0;
    auto step = [&] {
        t += dt;
        Vector2 next = Target(t);
        target.Set(next.x, next.y);
        // A velocity that covers the whole gap in one step, so the kinematic body lands on the
        // target: about 0.052 units in 0.02 s is 2.62 units per second. Setting the position
        // directly would teleport it.
        zone->SetLinearVelocity((1.0f / dt) * (target - zone->GetPosition()));
        for (b2Body* b : bodies) {
            b2Vec2 d = target - b->GetPosition();
            float len = d.Length();
            // An enemy sitting on the target stops, which also avoids dividing by a length near
            // zero. Velocities are overwritten each step before the solver runs, so pushes from
            // the last step's collisions do not build up.
            b->SetLinearVelocity(len > 1e-5f ? (kSpeed / len) * d : b2Vec2(0, 0));
        }
        world.Step(dt, 8, 3);
    };
    for (int i = 0; i < kWarmUpSteps; ++i)
        step();

    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    double perStep =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    // Stored for the engine run of the same count; a repeated run overwrites the earlier figure.
    BareSecondsPerStep()[n] = perStep;
    state.counters["step_ms"] = perStep * 1e3;
    state.counters["zone_enters"] = double(listener.enters);
    // Box2D counts pairs whose bounding boxes overlap, so this can exceed the number of circles
    // really touching.
    state.counters["contacts"] = world.GetContactCount();
}

} // namespace

// Bare first: the engine runs compare against it.
BENCHMARK(BM_Box2DHorde)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(kMeasuredSteps)->Unit(benchmark::kMillisecond);
// The counts must match the bare ones to find their times, and the fixed iterations make both
// average over the same 300 steps.
BENCHMARK(BM_EngineHorde)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(kMeasuredSteps)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows, so anything left over is a mistyped or foreign
    // argument and ends the program before a long run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
