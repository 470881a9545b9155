// Twenty minutes of game time at a steady horde, to see whether memory settles.
//
// A real run's memory grows with its horde: the foe pools keep every foe the
// biggest crowd so far needed, so a run whose waves grow for twenty minutes
// grows its pools for twenty minutes. What must not grow is everything else.
// Here the crowd stays at 400 foes the whole time (the hero walking its circle
// with every starting skill of its kit firing, foes dying and topped up, drops
// falling and gathered), so once the pools have met a busy minute, memory
// should stay where it is. The resident size is read at the end of every game
// minute, beside the objects the pools hold: a bomb picked up clears the
// screen, the horde is topped up while the dead still fall, and the pools
// grow to the new peak once. The figure is what memory grew from the end of
// minute 2 to the end of minute 20, and how much of that came in minutes
// whose pools did not grow.
//
//     build/bench/bench_long_run
//     build/bench/bench_long_run --minutes=5        # a shorter look
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HordeScene.h"

#include "platform/Log.h"
#include "platform/Platform.h"

using namespace horde;
using namespace horde::bench;

namespace {

constexpr int kFoes = 400;
constexpr int kSettledMinute = 2; // the minute after which memory should stay flat
constexpr int kTopUpEvery = 25;   // frames: twice a second, as the waves top up

} // namespace

int main(int argc, char** argv) {
    int minutes = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--minutes=", 10) == 0) {
            minutes = std::atoi(argv[i] + 10);
            continue;
        }
        std::fprintf(stderr, "bench_long_run: unknown argument %s (only --minutes=N)\n", argv[i]);
        return 1;
    }
    if (minutes <= kSettledMinute) {
        std::fprintf(stderr, "bench_long_run: --minutes must be more than %d\n", kSettledMinute);
        return 1;
    }
    Log::SetQuiet(true);
    Scene scene("long_run");
    if (!scene.ok) {
        std::fprintf(stderr, "bench_long_run: the run scene could not be built (profile, data or templates)\n");
        return 1;
    }
    Engine& engine = scene.engine;
    const double frame = Time::fixedDeltaTime(); // one physics step per frame
    AddStartingKit(scene);
    long kills = 0;
    Subscription count = EnemyBase::OnEnemyDie.Subscribe([&](EnemyType) { ++kills; });
    const long framesPerMinute = std::lround(60.0 / frame);
    auto pooled = [&] {
        long n = 0;
        for (std::string_view name : Spawner::PoolNames())
            if (Pool* pool = scene.spawner->FindPool(name); pool && pool->IsInitialised()) n += pool->GetAllCount();
        return n;
    };
    std::vector<double> rss;
    long lastPooled = pooled();
    double quietGrowth = 0; // grown in minutes after the settling whose pools made nothing new
    std::printf("%7s %8s %8s %8s %10s\n", "minute", "rss MB", "pooled", "kills", "wall s");
    double start = Platform::Now();
    for (int minute = 1; minute <= minutes; ++minute) {
        for (long i = 0; i < framesPerMinute; ++i) {
            if (i % kTopUpEvery == 0) TopUpSteadyGround(scene, kFoes);
            engine.Frame(frame);
        }
        rss.push_back(Platform::CurrentRssMb());
        long nowPooled = pooled();
        if (minute > kSettledMinute && nowPooled == lastPooled) quietGrowth += rss.back() - rss[size_t(minute) - 2];
        lastPooled = nowPooled;
        std::printf("%7d %8.1f %8ld %8ld %10.1f\n", minute, rss.back(), nowPooled, kills, Platform::Now() - start);
        std::fflush(stdout);
    }
    double settled = rss[kSettledMinute - 1];
    double most = *std::max_element(rss.begin() + kSettledMinute, rss.end());
    std::printf("\nresident memory: %.1f MB at the end of minute %d, %.1f MB at the end of minute %d "
                "(%+.2f MB; most after minute %d: %.1f MB) with %d foes, %ld kills; "
                "%+.2f MB of it in minutes whose pools made nothing new\n",
                settled, kSettledMinute, rss.back(), minutes, rss.back() - settled, kSettledMinute, most, kFoes, kills,
                quietGrowth);
    return 0;
}
