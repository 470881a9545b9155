// Two things a full screen asks of a frame, once the pools are warm.
//
// The kill storm: 1,200 foes packed round the hero, then one frame in which a
// blast as wide as the screen kills 1,000 of them the way the bomb does (the
// colliders in its circle, each foe's damage receiver dealt more than its
// health). Every kill drops its experience, counts in the saved profile and
// starts the foe's death; the figure is that whole frame.
//
// The steady state: the hero walking its circle through 400 foes with every
// starting skill of its kit firing, foes dying and the horde topped up, and
// the operator new calls of those frames counted (this program replaces the
// global operator new with a counting one). Once every pool has what it needs,
// a shot, a hit or a kill makes nothing new, so the count is what the frames
// themselves still allocate.
//
//     build/bench/bench_kill_storm
//
// To profile the storm frame alone, give perf a control fifo and the bench its
// name: it enables perf just for the timed storm frames.
//
//     mkfifo /tmp/ctl
//     HORDE_PERF_CTL=/tmp/ctl perf record -g -D -1 --control=fifo:/tmp/ctl build/bench/bench_kill_storm
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "HordeScene.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "hero/IDamageable.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

using namespace horde;
using namespace horde::bench;

// [SECTION] Counting allocations

namespace {
std::atomic<long> g_allocations{0};
// HORDE_ALLOC_TRACE=N: the stack of every Nth allocation counted while
// g_tracing is on goes to stderr, to find what still allocates.
bool g_tracing = false;
long g_traceEvery = 0;

void Count() {
    long n = g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing && g_traceEvery > 0 && n % g_traceEvery == 0) {
        g_tracing = false; // backtrace may allocate
        void* frames[24];
        int depth = backtrace(frames, 24);
        backtrace_symbols_fd(frames, depth, 2);
        std::fputs("--\n", stderr);
        g_tracing = true;
    }
}

// HORDE_PERF_CTL=<fifo>: perf record's control fifo, told "enable" and
// "disable" around each timed storm frame.
std::FILE* g_perfControl = nullptr;
void PerfControl(const char* command) {
    if (!g_perfControl) return;
    std::fputs(command, g_perfControl);
    std::fflush(g_perfControl);
}

// The game thread's own CPU time: on a shared machine the wall time of one
// frame also holds the moments the thread waited for a core.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    std::size_t a = std::size_t(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kStormFoes = 1200;
constexpr int kStormKills = 1000;
constexpr int kSteadyFoes = 400;
constexpr int kSteadyWarmUpFrames = 1500; // 30 s of game time: every pool has met a busy moment
constexpr int kSteadyFrames = 500;
// After the warm-up every pool is filled to half again the most it has held.
// What a busy moment takes out of a pool varies with chance (which kinds die,
// what they drop, which hits splash), and the top-up hands kinds out by the
// horde's count, so a kind's share of the 400 creeps up over a run: a pool
// left to grow on demand would still make an object now and then in the
// counted frames. Filled ahead, the count shows what a shot, a hit or a kill
// itself allocates.
constexpr float kPoolHeadroom = 1.5f;
// And every drop's pool keeps at least this many more than its peak: a drop of
// one chance in two hundred may not have fallen at all before the count.
constexpr int kSpareDrops = 8;

// A blast at the hero as the bomb deals it: the foes in its circle, nearest
// first, each dealt more than any health, up to `kills` of them.
struct Blast : Component {
    int kills = 0;
    float radius = 0;
    std::vector<Collider2D*> hits;
    struct Near {
        float distance;
        Collider2D* collider;
    };
    std::vector<Near> byDistance;
    void Update() override {
        if (kills <= 0) return;
        Vector2 at = transform().position();
        Physics2D::SyncTransforms();
        Physics2D::OverlapCircleAll(at, radius, LayerMask::GetMask("Enemy"), hits);
        // Each distance once, not twice per comparison: the order is the
        // bench's own choice, and its cost is no part of what a bomb does.
        byDistance.clear();
        for (Collider2D* c : hits)
            byDistance.push_back({Vector2::Distance(c->transform().position(), at), c});
        std::sort(byDistance.begin(), byDistance.end(),
                  [](const Near& a, const Near& b) { return a.distance < b.distance; });
        int dealt = 0;
        for (const Near& n : byDistance) {
            Collider2D* c = n.collider;
            auto* e = c->gameObject().GetComponent<EnemyBase>();
            if (!e || e->isDied || dealt == kills) continue;
            static_cast<IDamageable*>(e)->DealDamage(1000000);
            ++dealt;
        }
        kills = 0;
    }
};

// Foes packed in a disc round the hero, tight enough that a screen holds them.
void PackFoes(Spawner& spawner, int count, Vector2 around) {
    Random& rng = Random::Global();
    for (int i = EnemyBase::AliveCount(); i < count; ++i) {
        Poolable* p = spawner.GetEnemyPool(EnemyType(i % 8))->Get();
        if (!p) return;
        p->transform().SetPosition(around + rng.OnUnitCircle() * (1.0f + 11.0f * std::sqrt(rng.Value())));
    }
}

// Fills every pool of the Spawner up to kPoolHeadroom times its peak with
// objects made ahead of play: each new one is handed out and put straight
// back, as a pool prewarmed at the start of a run would hold it.
void FillPools(Spawner& spawner) {
    std::vector<Poolable*> taken;
    for (std::string_view name : Spawner::PoolNames()) {
        Pool* pool = spawner.FindPool(name);
        if (!pool || !pool->IsInitialised()) continue;
        int target = int(std::ceil(float(pool->PeakCount()) * kPoolHeadroom));
        for (ItemType drop : kAllItemTypes)
            if (spawner.GetItemPool(drop) == pool) target = std::max(target, pool->PeakCount() + kSpareDrops);
        target = std::min(target, pool->MaxSize());
        // Get hands out the waiting objects first; the ones it makes past them raise the made count.
        taken.clear();
        while (pool->GetAllCount() < target) {
            Poolable* p = pool->Get();
            if (!p) break;
            taken.push_back(p);
        }
        for (Poolable* p : taken)
            pool->Release(p);
    }
}

void BM_KillStorm(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene("kill_storm");
        if (!scene.ok) {
            state.SkipWithError("the run scene could not be built (profile, data or templates)");
            return;
        }
        Engine& engine = scene.engine;
        const double frame = Time::fixedDeltaTime();
        auto* blast = scene.hero->gameObject().AddComponent<Blast>();
        blast->radius = 14;
        // A first storm shows what the pools need (drops, hit effects, the dead
        // foes' delayed calls); they are filled to half again that before the second.
        for (int round = 0; round < 2; ++round) {
            if (round == 1) FillPools(*scene.spawner);
            PackFoes(*scene.spawner, kStormFoes, scene.hero->transform().position());
            for (int i = 0; i < 75; ++i)
                engine.Frame(frame); // the foes have started
            // The hero gathers what the round before dropped, as it would between two blasts.
            engine.ForEachObject([&](GameObject& o) {
                auto* item = o.GetComponent<ItemBase>();
                if (!item || !o.activeInHierarchy()) return;
                if (Pool* pool = scene.spawner->GetItemPool(item->Type())) pool->Release(item);
            });
            PackFoes(*scene.spawner, kStormFoes, scene.hero->transform().position());
            engine.Frame(frame);
            int killed = 0;
            Subscription count = EnemyBase::OnEnemyDie.Subscribe([&](EnemyType) { ++killed; });
            blast->kills = kStormKills;
            long allocationsBefore = g_allocations.load();
            g_tracing = round == 1;
            if (round == 1) PerfControl("enable\n");
            auto t0 = std::chrono::steady_clock::now();
            double cpu0 = ThreadCpuSeconds();
            engine.Frame(frame);
            double cpu = ThreadCpuSeconds() - cpu0;
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (round == 1) PerfControl("disable\n");
            g_tracing = false;
            long allocations = g_allocations.load() - allocationsBefore;
            if (round == 0) continue;
            state.SetIterationTime(s);
            Samples()["storm"].push_back(s);
            Samples()["storm cpu"].push_back(cpu);
            Samples()["storm allocations"].push_back(double(allocations));
            state.counters["storm_ms"] = s * 1e3;
            state.counters["storm_cpu_ms"] = cpu * 1e3;
            state.counters["kills"] = killed;
            state.counters["storm_allocations"] = double(allocations);
        }
    }
}

void BM_SteadyAllocations(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene("steady");
        if (!scene.ok) {
            state.SkipWithError("the run scene could not be built (profile, data or templates)");
            return;
        }
        Engine& engine = scene.engine;
        const double frame = Time::fixedDeltaTime();
        AddStartingKit(scene);
        int kills = 0;
        Subscription count = EnemyBase::OnEnemyDie.Subscribe([&](EnemyType) { ++kills; });
        auto topUp = [&] { TopUpSteadyGround(scene, kSteadyFoes); };
        // A bomb picked up clears the screen: that is the kill storm, timed and
        // counted on its own above, and the pools would grow to its peak. The
        // steady state has none: a dropped bomb goes back before it can be picked.
        auto noBombs = [&] {
            if (Pool* pool = scene.spawner->GetItemPool(ItemType::Bomb); pool && pool->GetActiveCount() > 0)
                engine.ForEachObject([&](GameObject& o) {
                    auto* item = o.GetComponent<ItemBase>();
                    if (item && o.activeInHierarchy() && item->Type() == ItemType::Bomb) pool->Release(item);
                });
        };
        for (int i = 0; i < kSteadyWarmUpFrames; ++i) {
            if (i % 25 == 0) topUp();
            engine.Frame(frame);
            noBombs();
        }
        FillPools(*scene.spawner);
        kills = 0;
        long before = g_allocations.load();
        // The top-up between frames is counted and traced too: what it hands out
        // (foes, droplets) is part of what the frames ask of the pools.
        g_tracing = true;
        for (int i = 0; i < kSteadyFrames; ++i) {
            if (i % 25 == 0) topUp();
            engine.Frame(frame);
            noBombs();
        }
        g_tracing = false;
        long allocations = g_allocations.load() - before;
        state.SetIterationTime(1);
        Samples()["steady allocations"].push_back(double(allocations));
        state.counters["allocations"] = double(allocations);
        state.counters["frames"] = kSteadyFrames;
        state.counters["kills"] = kills;
    }
}

} // namespace

BENCHMARK(BM_KillStorm)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyAllocations)->Iterations(1)->Repetitions(1)->UseManualTime();

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    if (const char* every = std::getenv("HORDE_ALLOC_TRACE")) g_traceEvery = std::atol(every);
    if (const char* fifo = std::getenv("HORDE_PERF_CTL")) g_perfControl = std::fopen(fifo, "w");
    if (int failed = RunInterleaved(argc, argv)) return failed;
    if (!Samples()["storm"].empty())
        std::printf("kill storm: %d kills in one frame, median %.3f ms (%.3f ms of the thread's CPU) over %zu "
                    "repetitions, %.0f allocations\n",
                    kStormKills, MedianOf("storm") * 1e3, MedianOf("storm cpu") * 1e3, Samples()["storm"].size(),
                    MedianOf("storm allocations"));
    if (!Samples()["steady allocations"].empty())
        std::printf("steady state: %.0f allocations over %d frames with %d foes, skills firing and foes dying\n",
                    MedianOf("steady allocations"), kSteadyFrames, kSteadyFoes);
    return 0;
}
