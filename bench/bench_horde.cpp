// A late run's simulation cost per frame: the real enemy templates from the
// Spawner's pools chasing the real hero (moving in a wide circle, firing its
// starting magic flare), with full crowd collision; one physics step per
// frame, no rendering. Beside it, bare Box2D stepping the same bodies (same
// circles, masses, drag and chase velocities, the game's world settings), and
// the ratio.
// Kills are topped up twice a second, as the wave scenario does, and so are
// the 1,000 experience droplets lying on the ground around the hero's path.
//
// Each repetition builds the scene anew, times the engine's frames, copies the
// bodies as they stand and times bare Box2D on them straight after, so both
// halves of a ratio see the same load on the shared machine. A repetition's
// figure is the median of its frames (a frame the machine stole time from does
// not move it), and the table printed last gives the medians over the
// repetitions: run to run they hold where a single pass did not.
//
//     build/bench/bench_horde                       # 5 repetitions of each count
//     build/bench/bench_horde --benchmark_repetitions=9 --benchmark_filter=foes:4000
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BenchSupport.h"
#include "HordeScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foes/EnemyBase.h"
#include "foes/EnemyKinds.h"
#include "pickups/ItemBase.h"
#include "pickups/ItemPicker.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

using namespace horde;

using namespace horde::bench;

namespace {

constexpr int kWarmUpFrames = 150;
constexpr int kBareWarmUpSteps = 50;
const int64_t kCounts[] = {500, 2000, 4000, 10000};

// Frames timed per repetition: fewer for the big crowds, so a repetition of
// 10,000 foes still ends in seconds; enough that the median frame is steady.
int MeasuredFrames(int foes) { return std::clamp(600000 / foes, 60, 300); }

// What the bare run needs of each enemy body, taken after the engine's frames.
struct BodySnapshot {
    Vector2 position;
    float radius, mass, drag, speed; // speed in units per second
};
// The droplets as they lie: position and trigger radius.
using DropletSnapshot = std::pair<Vector2, float>;

struct EngineRun {
    double frameSeconds = 0; // median frame
    int kills = 0;
    int contacts = 0;
    double heroTime = 0; // where on its path the hero stood when the frames ended
    std::vector<BodySnapshot> bodies;
    std::vector<DropletSnapshot> droplets;
};

// The engine's half of a repetition: the scene, its warm-up, the timed frames
// and the bodies as they stand at the end.
bool RunEngine(int n, EngineRun& out) {
    Scene scene("horde");
    if (!scene.ok) return false;
    Engine& engine = scene.engine;
    const double frame = Time::fixedDeltaTime(); // one physics step per frame
    auto topUp = [&] {
        TopUp(*scene.spawner, n, scene.hero->transform().position());
        TopUpDroplets(*scene.spawner, scene.hero->transform().position());
    };
    engine.Frame(frame);
    topUp();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Frame(frame);
        if (i % 25 == 0) topUp();
    }
    int kills = 0;
    Subscription count = EnemyBase::OnEnemyDie.Subscribe([&](EnemyType) { ++kills; });
    // Only the frame is timed; the top-ups twice a second are left out.
    std::vector<double> frames;
    const int measured = MeasuredFrames(n);
    frames.reserve(size_t(measured));
    for (int i = 1; i <= measured; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(frame);
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (i % 25 == 0) topUp();
    }
    out.frameSeconds = bench::Median(frames);
    out.kills = kills;
    out.contacts = engine.Physics().ContactCount();
    out.heroTime = Time::fixedTime() + frame;
    engine.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* item = o.GetComponent<ItemBase>(); item && item->Type() == ItemType::EXP_Green_S) {
            if (auto* c = o.GetComponent<CircleCollider2D>())
                out.droplets.push_back({o.transform().position(), c->radius()});
            return;
        }
        auto* e = o.GetComponent<EnemyBase>();
        if (!e || e->isDied) return;
        const EnemyKindData& k = EnemyKind(e->enemyType());
        out.bodies.push_back(
            {o.transform().position(), k.radius, k.mass, k.linearDrag, k.speed * Time::fixedDeltaTime()});
    });
    return true;
}

struct BareRun {
    double stepSeconds = 0; // median step
    int contacts = 0;
};

// Bare Box2D on the engine's bodies: the hero on the same path, going on from
// where the engine's frames left it (a hero put back at the path's start would
// draw the whole crowd after it in a stream, which touches far less than a
// crowd closing round its hero), each body given its chase velocity each step,
// the world set as the game sets its own.
BareRun RunBare(const EngineRun& from, int measured) {
    const PhysicsSettings& settings = Physics2D::Settings();
    const float dt = 0.02f;
    constexpr uint16_t kHeroBit = 1, kEnemyBit = 2, kDropletBit = 4;
    b2World world(b2Vec2(0, 0));
    world.SetContinuousPhysics(settings.continuousPhysics);
    b2BodyDef heroDef;
    heroDef.type = b2_dynamicBody;
    heroDef.fixedRotation = true;
    const Vector2 heroStart = HeroPath(from.heroTime);
    heroDef.position.Set(heroStart.x, heroStart.y);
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
    for (const BodySnapshot& s : from.bodies) {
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
    for (const auto& [position, radius] : from.droplets) {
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
    double t = from.heroTime;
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
        world.Step(dt, settings.velocityIterations, settings.positionIterations);
    };
    for (int i = 0; i < kBareWarmUpSteps; ++i)
        step();
    std::vector<double> steps;
    steps.reserve(size_t(measured));
    for (int i = 0; i < measured; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        step();
        steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return {bench::Median(steps), world.GetContactCount()};
}

std::string Key(const char* what, int64_t n) { return std::string(what) + " " + std::to_string(n); }

// One repetition: the engine's frames, then bare Box2D on the same bodies.
void BM_Horde(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        EngineRun engine;
        if (!RunEngine(n, engine)) {
            state.SkipWithError("the run scene could not be built (profile, data or templates)");
            return;
        }
        BareRun bare = RunBare(engine, MeasuredFrames(n));
        state.SetIterationTime(engine.frameSeconds);
        double ratio = engine.frameSeconds / bare.stepSeconds;
        bench::Samples()[Key("frame", n)].push_back(engine.frameSeconds);
        bench::Samples()[Key("bare", n)].push_back(bare.stepSeconds);
        bench::Samples()[Key("ratio", n)].push_back(ratio);
        state.counters["frame_ms"] = engine.frameSeconds * 1e3;
        state.counters["bare_ms"] = bare.stepSeconds * 1e3;
        state.counters["vs_box2d"] = ratio;
        state.counters["alive"] = double(engine.bodies.size());
        state.counters["kills"] = engine.kills;
        state.counters["contacts"] = engine.contacts;
        state.counters["bare_contacts"] = bare.contacts;
        state.counters["droplets"] = double(engine.droplets.size());
    }
}

} // namespace

BENCHMARK(BM_Horde)
    ->ArgName("foes")
    ->Arg(kCounts[0])
    ->Arg(kCounts[1])
    ->Arg(kCounts[2])
    ->Arg(kCounts[3])
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5"; // a flag given later still wins
    args.insert(args.begin() + 1, repetitions.data());
    if (int failed = bench::RunInterleaved(int(args.size()), args.data())) return failed;
    std::printf("\nmedians over the repetitions (a repetition's figure is its median frame)\n");
    std::printf("%8s %12s %12s %8s %16s %5s\n", "foes", "frame ms", "bare ms", "ratio", "ratio min-max", "reps");
    for (int64_t n : kCounts) {
        auto ratios = bench::Samples().find(Key("ratio", n));
        if (ratios == bench::Samples().end() || ratios->second.empty()) continue;
        auto [lo, hi] = std::minmax_element(ratios->second.begin(), ratios->second.end());
        std::printf("%8lld %12.3f %12.3f %7.2fx %7.2f-%.2fx %5zu\n", (long long)n,
                    bench::MedianOf(Key("frame", n)) * 1e3, bench::MedianOf(Key("bare", n)) * 1e3,
                    bench::MedianOf(Key("ratio", n)), *lo, *hi, ratios->second.size());
    }
    return 0;
}
