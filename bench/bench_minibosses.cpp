// What a crowd of mini-bosses adds to a frame. The scene of bench_horde (the
// real hero, here walking a slow circle so that they keep up with it, the
// Spawner's pools, 400 common foes around it and 1,000 droplets on the ground),
// then either 40 mini-bosses, four of each kind from their pools
// (Spawner::GetMiniBossPool), kept within 4 units of the hero where they cast
// their skills, or the same frame without them. Each case warms up for 5 s of
// game time, so the skills and what they throw are in flight, and reports the
// frame's time as the median of its repetitions; the last line gives the
// difference (the mini-bosses' own cost), the ratio, and what was placed.
//
// What the mini-bosses cast is counted two ways over the measured frames: the
// objects their skills take from the skill pools (bullets, puddles, slam
// effects, flames; the aura, the dashes and the standing casts take none), and
// their casts as the mini-bosses announce them. A kind whose pool makes
// placeholders stands still and casts nothing; the "placeholders" figure says
// how many of the placed objects are such (0 once every kind has a template).
//
//     build/bench/bench_minibosses --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "HordeScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/DataChecks.h"
#include "foes/MiniBossBase.h"
#include "pickups/ItemBase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Profile.h"
#include "run/GameplayManager.h"
#include "skills/SkillSystem.h"
#include "spawning/PlaceholderPoolable.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

using namespace horde;

namespace {

constexpr int kWarmUpFrames = 250; // 5 s: every kind has been in range long enough to cast
constexpr int kMeasuredFrames = 300;
constexpr int kFoes = 400;
constexpr int kEachKind = 4; // 40 mini-bosses in all
constexpr float kCastRange = 4.0f;
// Slower than bench_horde's 2.5, so that chasers slower than the hero stay in range.
constexpr float kHeroSpeed = 1.0f; // units per second around the shared circle

// What the last run with mini-bosses placed and saw them do, for the closing line.
struct Seen {
    int placed = 0, placeholders = 0, inRange = 0;
    long skillObjects = 0, casts = 0;
    int inFlight = 0;
};
Seen& LastSeen() {
    static Seen s;
    return s;
}

// The pools the mini-bosses' skills take what they throw from.
std::vector<Pool*> SkillPools(const Spawner& s) {
    return {s.EnemyMBS002Skill1BulletPool(), s.EnemyMBS002Skill1ToxicPuddlePool(), s.EnemyMBS003SkillEffectPool(),
            s.EnemyMBS005FirePool(), s.EnemyMBS007BulletPool()};
}

long SkillObjectsHandedOut(const Spawner& s) {
    long n = 0;
    for (Pool* p : SkillPools(s))
        n += p ? p->GetCount() : 0;
    return n;
}

int SkillObjectsInFlight(const Spawner& s) {
    int n = 0;
    for (Pool* p : SkillPools(s))
        n += p ? p->GetActiveCount() : 0;
    return n;
}

// Common foes out of their eight pools; mini-bosses are enemies too, so the
// horde is counted by its own pools to be the same in both cases.
int CommonFoes(const Spawner& s) {
    int n = 0;
    for (int i = 0; i < 8; ++i)
        if (Pool* p = s.GetEnemyPool(EnemyType(i))) n += p->GetActiveCount();
    return n;
}

// The horde, spread over rings from 2 to ~16 units around the hero, kinds in turn.
void TopUpFoes(Spawner& spawner, Vector2 around) {
    Random& rng = Random::Global();
    for (int i = CommonFoes(spawner); i < kFoes; ++i) {
        Poolable* p = spawner.GetEnemyPool(EnemyType(i % 8))->Get();
        if (!p) return;
        p->transform().SetPosition(around + rng.OnUnitCircle() * (2.0f + 14.0f * std::sqrt(rng.Value())));
    }
}

// The mini-bosses are placed with a source of their own, so that the horde and
// the droplets are laid out alike in both cases.
Random& Placer() {
    static Random placer;
    return placer;
}

Vector2 NearHero(Vector2 hero) { return hero + Placer().OnUnitCircle() * (1.5f + 2.0f * Placer().Value()); }

// Four of each kind within cast range of the hero: the fallen are replaced from
// their pools, and any that fell behind are set beside the hero again.
void TopUpMiniBosses(Spawner& spawner, Vector2 hero, std::vector<Handle<Poolable>>& placed) {
    std::erase_if(placed, [](const Handle<Poolable>& h) {
        Poolable* p = h.Get();
        return !p || !p->gameObject().activeSelf();
    });
    for (const Handle<Poolable>& h : placed)
        if (Poolable* p = h.Get(); Vector2::Distance(p->transform().position(), hero) > kCastRange)
            p->transform().SetPosition(NearHero(hero));
    for (int k = 0; k < kMiniBossTypeCount; ++k) {
        Pool* pool = spawner.GetMiniBossPool(MiniBossType(k));
        for (int i = pool ? pool->GetActiveCount() : kEachKind; i < kEachKind; ++i) {
            Poolable* p = pool->Get();
            if (!p) break;
            p->transform().SetPosition(NearHero(hero));
            placed.push_back(Handle<Poolable>(p));
        }
    }
}

// The horde benches' scene with the slower walk; the mini-bosses' own placer starts from its seed.
struct Scene : bench::Scene {
    Scene() : bench::Scene("minibosses", kHeroSpeed) { Placer().SetSeed(11); }
};

void BM_MiniBosses(benchmark::State& state) {
    const bool withMiniBosses = state.range(0) != 0;
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the run scene could not be built (profile, data or templates)");
        return;
    }
    Engine& engine = scene.engine;
    Spawner& spawner = *scene.spawner;
    const double frame = Time::fixedDeltaTime(); // one physics step per frame
    engine.Frame(frame);
    std::vector<Handle<Poolable>> placed;
    auto topUp = [&] {
        Vector2 hero = scene.hero->transform().position();
        TopUpFoes(spawner, hero);
        bench::TopUpDroplets(spawner, hero);
        if (withMiniBosses) TopUpMiniBosses(spawner, hero, placed);
    };
    topUp();
    if (withMiniBosses && placed.size() != size_t(kEachKind * kMiniBossTypeCount)) {
        state.SkipWithError("a mini-boss pool handed out fewer than four");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Frame(frame);
        if (i % 25 == 0) topUp();
    }

    // Only the frame is timed; the top-ups twice a second are left out. Casts
    // are counted from the mini-bosses' own event (the trace sums them per
    // clock second, and the clock does not tick here).
    long skillObjectsBefore = SkillObjectsHandedOut(spawner);
    long casts = 0;
    Subscription counting = MiniBossBase::OnMiniBossCastSkill.Subscribe([&](MiniBossType) { ++casts; });
    double spent = 0;
    long frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(frame);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        spent += s;
        if (++frames % 25 == 0) topUp();
    }
    bench::FrameSeconds()[state.range(0)].push_back(spent / double(frames));
    counting.Reset();

    Seen seen;
    Vector2 hero = scene.hero->transform().position();
    for (const Handle<Poolable>& h : placed) {
        Poolable* p = h.Get();
        if (!p || !p->gameObject().activeSelf()) continue;
        ++seen.placed;
        seen.placeholders += dynamic_cast<PlaceholderPoolable*>(p) != nullptr;
        seen.inRange += Vector2::Distance(p->transform().position(), hero) <= kCastRange;
    }
    seen.skillObjects = SkillObjectsHandedOut(spawner) - skillObjectsBefore;
    seen.inFlight = SkillObjectsInFlight(spawner);
    seen.casts = casts;
    if (withMiniBosses) LastSeen() = seen;
    state.counters["minibosses"] = seen.placed;
    state.counters["placeholders"] = seen.placeholders;
    state.counters["in_range"] = seen.inRange;
    state.counters["skill_objects"] = double(seen.skillObjects);
    state.counters["in_flight"] = seen.inFlight;
    state.counters["casts"] = double(seen.casts);
    state.counters["foes"] = CommonFoes(spawner);
    state.counters["contacts"] = engine.Physics().ContactCount();
    state.SetLabel(withMiniBosses ? "40 mini-bosses, 4 of each kind, by the hero" : "no mini-bosses");
}

} // namespace

BENCHMARK(BM_MiniBosses)
    ->ArgName("minibosses")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    if (int failed = bench::RunInterleaved(argc, argv)) return failed;
    double with = 0, without = 0;
    if (bench::MedianWithAndWithout(with, without)) {
        const Seen& seen = LastSeen();
        std::printf("median frame: %.3f ms with the mini-bosses, %.3f ms without; they cost %.3f ms (%.2fx)\n",
                    with * 1e3, without * 1e3, (with - without) * 1e3, with / without);
        std::printf("mini-bosses: %d placed, %d of them placeholders, %d within %.0f units of the hero; their skills "
                    "took %ld objects from the skill pools over %d measured frames, %d in flight at the end; "
                    "%ld casts\n",
                    seen.placed, seen.placeholders, seen.inRange, double(kCastRange), seen.skillObjects,
                    kMeasuredFrames, seen.inFlight, seen.casts);
    }
    return 0;
}
