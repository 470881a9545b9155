// Ten minutes of the first map, played twice side by side: the kite bot walks
// circles round the horde, the idle bot stands its ground. The one who moves
// must see the horde keep coming, grow with the skills it picks, and reuse the
// pools rather than grow them with every kill; the one who stands still must be
// overrun and lose well before the ten minutes are up.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

constexpr int kSeconds = 600;

struct PlayedRun {
    test::Outcome outcome;
    nlohmann::json report;
    std::vector<nlohmann::json> trace;
};

PlayedRun Play(const test::ScratchDir& dir, const std::string& bot) {
    PlayedRun run;
    auto report = dir.Path() / (bot + ".json");
    auto trace = dir.Path() / (bot + ".jsonl");
    run.outcome = test::RunHorde("--headless --map 0 --seed 12 --seconds " + std::to_string(kSeconds) + " --bot " +
                                 bot + " --profile-dir " + (dir.Path() / ("profile-" + bot)).string() + " --report " +
                                 report.string() + " --trace " + trace.string());
    run.report = nlohmann::json::parse(test::ReadFile(report), nullptr, false);
    run.trace = test::ReadTrace(trace);
    return run;
}

// Kills in each minute of the run, from the per-second kill lines.
std::vector<int> KillsPerMinute(const std::vector<nlohmann::json>& trace) {
    std::vector<int> minutes(kSeconds / 60 + 1, 0);
    for (const nlohmann::json& e : trace) {
        if (e["ev"] != "enemy_die") continue;
        size_t minute = std::min(minutes.size() - 1, size_t(e["t"].get<double>() / 60));
        for (const auto& [kind, count] : e["counts"].items())
            minutes[minute] += count.get<int>();
    }
    return minutes;
}

// Game time of the hero's first fall; infinity when it never fell.
double FirstFall(const std::vector<nlohmann::json>& trace) {
    for (const nlohmann::json& e : trace)
        if (e["ev"] == "revive_offered" || e["ev"] == "lose") return e["t"].get<double>();
    return std::numeric_limits<double>::infinity();
}

TEST(TenMinuteRun, TheHordeGrowsTheHeroGrowsAndStandingStillFallsFirst) {
    test::ScratchDir dir;
    PlayedRun kite, idle;
    std::thread other([&] { idle = Play(dir, "idle"); });
    kite = Play(dir, "kite");
    other.join();

    for (PlayedRun* run : {&kite, &idle}) {
        SCOPED_TRACE(run == &kite ? "kite" : "idle");
        ASSERT_EQ(run->outcome.exitCode, 0) << run->outcome.output;
        ASSERT_TRUE(run->report.is_object()) << run->outcome.output;
    }
    {
        PlayedRun* run = &kite;

        // Kills every minute, and more of them as the waves grow.
        std::vector<int> perMinute = KillsPerMinute(run->trace);
        for (size_t m = 0; m + 1 < perMinute.size(); ++m)
            EXPECT_GT(perMinute[m], 0) << "minute " << m;
        int early = perMinute[0] + perMinute[1] + perMinute[2];
        int late = perMinute[7] + perMinute[8] + perMinute[9];
        EXPECT_GT(2 * late, 3 * early) << "late minutes: " << late << ", early minutes: " << early;
        EXPECT_GT(run->report["max_alive"].get<int>(), 100);

        // The hero levels up and holds several skills, some raised above one star.
        EXPECT_GE(run->report["level"].get<int>(), 5);
        const nlohmann::json& skills = run->report["skills"];
        EXPECT_GE(skills.size(), 4u) << skills.dump();
        int raised = 0;
        for (const nlohmann::json& skill : skills)
            raised += skill["stars"].get<int>() >= 2;
        EXPECT_GE(raised, 1) << skills.dump();

        // Pools hand the same objects out again: no pool with a busy run behind
        // it made more than half as many objects as it handed out.
        const nlohmann::json& gets = run->report["pool_gets"];
        const nlohmann::json& peaks = run->report["pool_peaks"];
        int busy = 0;
        for (const auto& [pool, handedOut] : gets.items()) {
            if (handedOut.get<long>() < 200) continue;
            ++busy;
            EXPECT_LE(2 * peaks[pool].get<long>(), handedOut.get<long>()) << pool;
        }
        EXPECT_GE(busy, 5) << gets.dump();
    }

    // Standing still gets the hero surrounded long before a moving one.
    double idleFall = FirstFall(idle.trace);
    double kiteFall = FirstFall(kite.trace);
    EXPECT_LT(idleFall, kSeconds / 2) << "the idle hero held out too long";
    EXPECT_LT(idleFall + 60, kiteFall);
    EXPECT_EQ(idle.report["result"], "lose") << "standing still must not see the run out";
    EXPECT_GT(KillsPerMinute(idle.trace)[0], 0) << "even standing still, the hero's weapon fights";
}

} // namespace
} // namespace horde
