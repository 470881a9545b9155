// What a boss fight adds to a frame. The scene of bench_horde (the real hero
// walking its circle, the Spawner's pools, 1,000 droplets on the ground), with
// 400 common foes in a ring just outside the arena, where the boss preparation
// leaves them; then either two bosses (GBS001 and GBS003) in their arena
// fighting the hero, or the same frame without them. Each case warms up for
// 5 s of game time, so the bosses are well into their skills, and reports the
// frame's time as the median of its repetitions; the last lines give the
// difference (the bosses' own cost) and the ratio.
//
//     build/bench/bench_boss_fight --benchmark_counters_tabular=true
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
#include "foes/BossBarrier.h"
#include "foes/BossBase.h"
#include "foes/BossData.h"
#include "foes/EnemyBase.h"
#include "foes/EnemyKinds.h"
#include "pickups/ItemBase.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Profile.h"
#include "run/GameplayManager.h"
#include "skills/SkillSystem.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

using namespace horde;

namespace {

constexpr int kWarmUpFrames = 250; // 5 s: the arena's walls are up and both bosses have cast
constexpr int kMeasuredFrames = 300;
constexpr int kFoes = 400;
const char* const kBosses[] = {"Boss_GBS001", "Boss_GBS003"};

// Foes in a ring just outside the arena around `centre` (its half-diagonal
// plus a margin), kinds in turn; they chase the hero back in.
void TopUpFoes(Spawner& spawner, Vector2 centre) {
    const BossArenaData& arena = kBossTable.Global().arena;
    float inner = 0.5f * std::hypot(arena.size.x, arena.size.y) + 1.0f;
    Random& rng = Random::Global();
    for (int i = EnemyBase::AliveCount(); i < kFoes; ++i) {
        Poolable* p = spawner.GetEnemyPool(EnemyType(i % 8))->Get();
        if (!p) return;
        p->transform().SetPosition(centre + rng.OnUnitCircle() * (inner + 5.0f * rng.Value()));
    }
}

// The horde benches' scene (the game data loads the boss templates too), with the arena fight.
struct Scene : bench::Scene {
    Scene() : bench::Scene("boss_fight") {}

    // The arena around the hero and the bosses inside it, as the boss scenario makes them.
    bool MakeFight(std::vector<BossBase*>& bosses) {
        Vector2 centre = hero->transform().position();
        engine.BeginConstruction();
        GameObject* arena = Templates::Instantiate("BossBarrier", centre);
        auto* barrier = arena ? arena->GetComponent<BossBarrier>() : nullptr;
        float side = 1;
        for (const char* name : kBosses) {
            GameObject* o = Templates::Instantiate(name, centre + Vector2{5.0f * side, 3.0f});
            side = -side;
            auto* boss = o ? o->GetComponent<BossBase>() : nullptr;
            if (!boss) break;
            boss->SetBossBarrier(barrier);
            bosses.push_back(boss);
        }
        engine.EndConstruction();
        return barrier && bosses.size() == std::size(kBosses);
    }
};

void BM_BossFight(benchmark::State& state) {
    const bool withBosses = state.range(0) != 0;
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the run scene could not be built (profile, data or templates)");
        return;
    }
    Engine& engine = scene.engine;
    const double frame = Time::fixedDeltaTime(); // one physics step per frame
    const Vector2 centre = scene.hero->transform().position();
    engine.Frame(frame);
    std::vector<BossBase*> bosses;
    if (withBosses) {
        if (!scene.MakeFight(bosses)) {
            state.SkipWithError("the arena or a boss could not be made from its template");
            return;
        }
        engine.Frame(frame); // the bosses start: their health is set from their records, then raised here
        for (BossBase* boss : bosses) {
            boss->maxHP.SetBaseValue(1e9f);
            boss->SetCurrentHp(1000000000);
        }
    }
    auto topUp = [&] {
        TopUpFoes(*scene.spawner, centre);
        bench::TopUpDroplets(*scene.spawner, scene.hero->transform().position());
    };
    topUp();
    // The trace is kept in memory in both cases, to count the skills the bosses cast.
    Trace::KeepInMemory(true);
    Trace::ClearKept();
    auto skillsCast = [] {
        long n = std::count_if(Trace::Kept().begin(), Trace::Kept().end(),
                               [](const auto& e) { return e.value("ev", "") == "boss_skill"; });
        Trace::ClearKept();
        return n;
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Frame(frame);
        if (i % 25 == 0) topUp();
    }
    long warmUpSkills = skillsCast();
    if (withBosses && warmUpSkills == 0) {
        Trace::KeepInMemory(false);
        state.SkipWithError("no boss cast a skill while warming up: the fight is not on");
        return;
    }

    // Only the frame is timed; the top-ups twice a second are left out.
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
    long measuredSkills = skillsCast();
    Trace::KeepInMemory(false);
    bench::FrameSeconds()[state.range(0)].push_back(spent / double(frames));
    int bossesStanding = 0;
    for (BossBase* boss : bosses)
        bossesStanding += boss->isDied ? 0 : 1;
    state.counters["bosses"] = bossesStanding;
    state.counters["warmup_skills"] = double(warmUpSkills);
    state.counters["skills"] = double(measuredSkills);
    state.counters["foes"] = EnemyBase::AliveCount();
    state.counters["contacts"] = engine.Physics().ContactCount();
    state.SetLabel(withBosses ? "GBS001 + GBS003 in their arena" : "no bosses, no arena");
}

} // namespace

BENCHMARK(BM_BossFight)
    ->ArgName("bosses")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    if (int failed = bench::RunInterleaved(argc, argv)) return failed;
    double with = 0, without = 0;
    if (bench::MedianWithAndWithout(with, without)) {
        std::printf("median frame: %.3f ms with the bosses, %.3f ms without; the bosses cost %.3f ms (%.2fx)\n",
                    with * 1e3, without * 1e3, (with - without) * 1e3, with / without);
    }
    return 0;
}
