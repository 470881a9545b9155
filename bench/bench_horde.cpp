// A late run's simulation cost per frame: the real enemy templates from the
// Spawner's pools chasing the real hero (moving in a wide circle, firing its
// starting magic flare), with full crowd collision; one physics step per
// frame, no rendering. Beside it, bare Box2D stepping the same bodies
// (same circles, masses, drag and chase velocities), and the ratio.
// Kills are topped up twice a second, as the wave scenario does, and so are
// the 1,000 experience droplets lying on the ground around the hero's path.
//
//     build-foes-rel/bench_horde --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "app/DataChecks.h"
#include "foes/EnemyBase.h"
#include "foes/EnemyKinds.h"
#include "pickups/ItemBase.h"
#include "pickups/ItemPicker.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Profile.h"
#include "run/GameplayManager.h"
#include "skills/SkillSystem.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

using namespace horde;

namespace {

constexpr int kWarmUpFrames = 150;
constexpr int kMeasuredFrames = 300;
constexpr float kHeroSpeed = 2.5f; // units per second around a circle of radius 6
constexpr float kHeroCircle = 6.0f;
constexpr int kDroplets = 1000;

std::map<int64_t, double>& BareSecondsPerStep() {
    static std::map<int64_t, double> m;
    return m;
}

// What the bare run needs of each enemy body, taken after the engine's warm-up.
struct BodySnapshot {
    Vector2 position;
    float radius, mass, drag, speed; // speed in units per second
};
std::map<int64_t, std::vector<BodySnapshot>>& Snapshots() {
    static std::map<int64_t, std::vector<BodySnapshot>> m;
    return m;
}
// The droplets as they lie: position and trigger radius.
std::map<int64_t, std::vector<std::pair<Vector2, float>>>& DropletSnapshots() {
    static std::map<int64_t, std::vector<std::pair<Vector2, float>>> m;
    return m;
}

Vector2 HeroPath(double t) {
    float angle = float(t * kHeroSpeed / kHeroCircle) * kRad2Deg;
    return Vector2{kHeroCircle, 0}.Rotated(angle) - Vector2{kHeroCircle, 0};
}

// Steers the hero along its path as the joystick would, through its body.
struct HeroWalker : Component {
    void FixedUpdate() override {
        Vector2 next = HeroPath(Time::fixedTime() + Time::fixedDeltaTime());
        if (auto* rb = GetComponent<Rigidbody2D>())
            rb->SetVelocity((next - transform().position()) / Time::fixedDeltaTime());
    }
};

// The horde, spread over rings from 2 to ~16 units around the hero, kinds in turn.
void TopUp(Spawner& spawner, int target, Vector2 around) {
    int alive = EnemyBase::AliveCount();
    Random& rng = Random::Global();
    for (int i = alive; i < target; ++i) {
        EnemyType type = EnemyType(i % 8);
        Poolable* p = spawner.GetEnemyPool(type)->Get();
        if (!p) return;
        float r = 2.0f + 14.0f * std::sqrt(rng.Value());
        p->transform().SetPosition(around + rng.OnUnitCircle() * r);
    }
}

// Droplets lying on the ground from 1 to ~20 units around the hero; the ones
// it walks over are collected and laid again elsewhere.
void TopUpDroplets(Spawner& spawner, Vector2 around) {
    Pool* pool = spawner.GetItemPool(ItemType::EXP_Green_S);
    if (!pool) return;
    Random& rng = Random::Global();
    for (int i = pool->GetActiveCount(); i < kDroplets; ++i) {
        Poolable* p = pool->Get();
        if (!p) return;
        float r = 1.0f + 19.0f * std::sqrt(rng.Value());
        p->transform().SetPosition(around + rng.OnUnitCircle() * r);
    }
}

struct Scene {
    Engine engine;
    Spawner* spawner = nullptr;
    PlayerBase* hero = nullptr;
    std::filesystem::path profileDir;
    bool ok = false;

    explicit Scene(const char* tag) {
        profileDir = std::filesystem::temp_directory_path() / (std::string("horde_bench_") + tag);
        std::filesystem::remove_all(profileDir);
        if (!Profile::Open(profileDir)) return;
        if (!LoadGameDataFiles(HORDE_SOURCE_DATA_DIR).empty()) return;
        Random::Seed(7);
        engine.BeginConstruction();
        GameObject* heroObject = Templates::Instantiate("Hero");
        hero = heroObject ? heroObject->GetComponent<PlayerBase>() : nullptr;
        spawner = Spawner::Build(nullptr);
        auto* skills = GameObject::Create("SkillSystem")->AddComponent<SkillSystem>();
        skills->player = hero;
        skills->skillTemplates = SkillTemplateList();
        if (hero) hero->skillSystem = skills;
        engine.EndConstruction();
        if (!hero || !spawner) return;
        // The horde must keep chasing, so the hero does not fall.
        hero->MaxHp().SetBaseValue(1e9f);
        hero->SetCurrentHp(1000000000);
        PlayerBase::SetCurrent(hero);
        hero->gameObject().AddComponent<HeroWalker>();
        ok = true;
    }
    ~Scene() {
        PlayerBase::SetCurrent(nullptr);
        (void)Profile::Close();
        std::filesystem::remove_all(profileDir);
    }
};

void BM_HordeFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    Scene scene("horde");
    if (!scene.ok) {
        state.SkipWithError("the run scene could not be built (profile, data or templates)");
        return;
    }
    Engine& engine = scene.engine;
    const double frame = Time::fixedDeltaTime(); // one physics step per frame
    engine.Frame(frame);
    TopUp(*scene.spawner, n, scene.hero->transform().position());
    TopUpDroplets(*scene.spawner, scene.hero->transform().position());
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Frame(frame);
        if (i % 25 == 0) {
            TopUp(*scene.spawner, n, scene.hero->transform().position());
            TopUpDroplets(*scene.spawner, scene.hero->transform().position());
        }
    }
    int killsBefore = 0;
    Subscription count = EnemyBase::OnEnemyDie.Subscribe([&](EnemyType) { ++killsBefore; });

    double spent = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(frame);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (++frames % 25 == 0) { // twice a second
            TopUp(*scene.spawner, n, scene.hero->transform().position());
            TopUpDroplets(*scene.spawner, scene.hero->transform().position());
        }
    }
    double perFrame = spent / double(frames);

    // The bodies as they stand now, for the bare run.
    std::vector<BodySnapshot> bodies;
    std::vector<std::pair<Vector2, float>> droplets;
    engine.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* item = o.GetComponent<ItemBase>(); item && item->Type() == ItemType::EXP_Green_S) {
            if (auto* c = o.GetComponent<CircleCollider2D>())
                droplets.push_back({o.transform().position(), c->radius()});
            return;
        }
        auto* e = o.GetComponent<EnemyBase>();
        if (!e || e->isDied) return;
        const EnemyKindData& k = EnemyKind(e->enemyType());
        bodies.push_back({o.transform().position(), k.radius, k.mass, k.linearDrag, k.speed * Time::fixedDeltaTime()});
    });
    Snapshots()[n] = bodies;
    DropletSnapshots()[n] = droplets;

    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["alive"] = EnemyBase::AliveCount();
    state.counters["kills"] = killsBefore;
    state.counters["contacts"] = engine.Physics().ContactCount();
    if (Pool* droplets = scene.spawner->GetItemPool(ItemType::EXP_Green_S))
        state.counters["droplets"] = droplets->GetActiveCount();
    auto bare = BareSecondsPerStep().find(n);
    if (bare != BareSecondsPerStep().end()) {
        double ratio = perFrame / bare->second;
        state.counters["bare_ms"] = bare->second * 1e3;
        state.counters["vs_box2d"] = ratio;
        char label[64];
        std::snprintf(label, sizeof label, "%.2fx bare Box2D", ratio);
        state.SetLabel(label);
    }
}

void BM_BareBox2D(benchmark::State& state) {
    const int n = int(state.range(0));
    auto snap = Snapshots().find(n);
    if (snap == Snapshots().end()) {
        state.SkipWithError("run BM_HordeFrame first: the bare run copies its bodies");
        return;
    }
    const float dt = 0.02f;
    constexpr uint16_t kHeroBit = 1, kEnemyBit = 2, kDropletBit = 4;
    b2World world(b2Vec2(0, 0));
    b2BodyDef heroDef;
    heroDef.type = b2_dynamicBody;
    heroDef.fixedRotation = true;
    b2Body* hero = world.CreateBody(&heroDef);
    b2CircleShape heroShape;
    heroShape.m_radius = 0.4f;
    b2FixtureDef heroFixture;
    heroFixture.shape = &heroShape;
    heroFixture.density = 1;
    heroFixture.friction = 0;
    heroFixture.filter.categoryBits = kHeroBit;
    heroFixture.filter.maskBits = kEnemyBit;
    hero->CreateFixture(&heroFixture);
    // The pickup trigger around the hero, which the droplets meet.
    b2CircleShape pickerShape;
    pickerShape.m_radius = ItemPicker::kDefaultRadius;
    b2FixtureDef pickerFixture;
    pickerFixture.shape = &pickerShape;
    pickerFixture.isSensor = true;
    pickerFixture.filter.categoryBits = kHeroBit;
    pickerFixture.filter.maskBits = kDropletBit;
    hero->CreateFixture(&pickerFixture);

    std::vector<std::pair<b2Body*, float>> bodies;
    for (const BodySnapshot& s : snap->second) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.linearDamping = s.drag;
        def.position.Set(s.position.x, s.position.y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = s.radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = s.mass / (kPi * s.radius * s.radius);
        fd.friction = 0;
        fd.filter.categoryBits = kEnemyBit;
        fd.filter.maskBits = kEnemyBit | kHeroBit;
        b->CreateFixture(&fd);
        bodies.push_back({b, s.speed});
    }
    // Droplets: static sensors, meeting only the hero as pickups meet its picker.
    for (const auto& [position, radius] : DropletSnapshots()[n]) {
        b2BodyDef def;
        def.position.Set(position.x, position.y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        fd.filter.categoryBits = kDropletBit;
        fd.filter.maskBits = kHeroBit;
        b->CreateFixture(&fd);
    }
    double t = 0;
    auto step = [&] {
        t += dt;
        Vector2 next = HeroPath(t);
        b2Vec2 target(next.x, next.y);
        hero->SetLinearVelocity((1.0f / dt) * (target - hero->GetPosition()));
        for (auto& [b, speed] : bodies) {
            b2Vec2 d = hero->GetPosition() - b->GetPosition();
            float len = d.Length();
            b->SetLinearVelocity(len > 1e-5f ? (speed / len) * d : b2Vec2(0, 0));
        }
        world.Step(dt, 8, 3);
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        step();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    double perStep =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    BareSecondsPerStep()[n] = perStep;
    state.counters["step_ms"] = perStep * 1e3;
    state.counters["bodies"] = double(bodies.size());
    state.counters["contacts"] = world.GetContactCount();
}

} // namespace

// The engine run first (the bare run copies its bodies), then bare Box2D, then
// the engine again, which reports its time against the bare one.
BENCHMARK(BM_HordeFrame)->Arg(500)->Arg(2000)->Arg(4000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBox2D)->Arg(500)->Arg(2000)->Arg(4000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HordeFrame)->Arg(500)->Arg(2000)->Arg(4000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
