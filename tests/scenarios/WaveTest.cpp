// The wave scenario and the spawn points: ramp-in, top-up, the boss pause,
// allowed screen edges, and the wave data check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "datafiles/TestFiles.h"
#include "foes/BossEvents.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "run/DigitalClock.h"
#include "run/GameplayManager.h"
#include "scenarios/SpawnBossByScenario.h"
#include "scenarios/SpawnByScenario.h"
#include "scenarios/SpawnEnemyScreen.h"
#include "scenarios/SpawnScenarioData.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

// Drives SpawnByScenario and SpawnEnemyScreen in a running Engine, with creeps that stay active
// until released. Tests on the fixture fill its data member, raise clock and boss events by hand,
// advance the engine in 0.05 s frames, then read a pool's active count or the points drawn.
// Raising a tick passes no time by itself: the scenario sees the new second, but the spaced spawn
// passes need frames run after it. The WaveData tests need no fixture; they hand a data folder to
// kWaveScenarioTable and read the errors it returns.
constexpr double kFrame = 0.05;

// Stands in for a creep: it only goes back when told.
class Creep : public Poolable {
public:
    void Init() override {}
    void Release() { ReleaseToPool(); }
};

// Builds the waves in the order given and sorts nothing, so callers list them by growing time. A
// wave may have no kinds at all, as {90, {}} below; it then takes its turn and spawns nothing.
SpawnScenarioData Scenario(std::initializer_list<std::pair<float, std::vector<EnemySpawnData>>> waves) {
    SpawnScenarioData d;
    for (auto& [time, kinds] : waves) {
        WaveData w;
        w.timeSpawn = time;
        w.enemySpawnDatas = kinds;
        d.waveDatas.push_back(w);
    }
    return d;
}

class WaveFixture : public testing::Test {
protected:
    // Sets up the pools first, then the spawner from them, then the camera and the scenario. The
    // scenario gets its screen and data inside the construction bracket, so both are in place
    // before the first frame runs.
    WaveFixture() {
        for (int i = 0; i < 8; ++i) {
            std::string name = "test/wave/creep" + std::to_string(i);
            Templates::Register(name, [] {
                auto* o = GameObject::Create("creep");
                o->AddComponent<Creep>();
                return o;
            });
            PoolSettings s;
            // Pool names count from 1 while the templates count from 0: i = 0 pairs
            // enemySCR001Pool with test/wave/creep0. The fixed "00" fits because i + 1 stops at 8.
            s.name = "enemySCR00" + std::to_string(i + 1) + "Pool";
            s.templateName = name;
            s.kind = PoolKind::Creep;
            table.pools.push_back(s);
        }
        spawner = Spawner::Build(nullptr, table);
        engine.BeginConstruction();
        auto* o = GameObject::Create("camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
        // Half the view height is 5 units and the pixel size is square, so the camera sees 10 by
        // 10 units.
        camera->SetOrthographicSize(5);
        camera->SetPixelSize(1000, 1000);
        auto* w = GameObject::Create("waves");
        screen = w->AddComponent<SpawnEnemyScreen>();
        screen->LayOutMarkers(5, 0.1f);
        scenario = w->AddComponent<SpawnByScenario>();
        scenario->spawnEnemyScreen = screen;
        // The scenario keeps the address of the fixture's member. Tests therefore assign new
        // contents to data after construction, and the scenario reads them at the next tick.
        scenario->spawnData = &data;
        engine.EndConstruction();
        engine.Frame(kFrame);
    }

    int Active(EnemyType t) { return spawner->GetEnemyPool(t)->GetActiveCount(); }
    // The clock's tick, as DigitalClock announces it, then the frames up to the next one.
    void Tick(int second) {
        // The event is static, so raising it reaches the scenario without any DigitalClock in the
        // scene.
        DigitalClock::OnTimeChangeBySecond.Raise(second);
        Run(1.0);
    }
    // Rounds to the nearest whole frame, since a quotient of two doubles can land just beside the
    // whole number: 0.55 / 0.05 becomes 11 frames. Zero seconds runs no frame, which the first
    // ramp step relies on.
    void Run(double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i)
            engine.Frame(kFrame);
    }
    // Gathers the creeps first and releases them after the walk, so no object changes state while
    // the engine is still going through its objects. Asking for more than are alive releases those
    // there are.
    void ReleaseSome(EnemyType t, int count) {
        std::vector<Creep*> out;
        engine.ForEachObject([&](GameObject& o) {
            // All eight pools hold the same Creep component, so the owner pool tells the kinds
            // apart. The active check leaves out creeps that already went back.
            if (auto* c = o.GetComponent<Creep>(); c && o.activeSelf() && c->OwnerPool() == spawner->GetEnemyPool(t))
                out.push_back(c);
        });
        for (int i = 0; i < count && i < int(out.size()); ++i)
            out[size_t(i)]->Release();
    }

    Engine engine;
    PoolTable table;
    Spawner* spawner = nullptr;
    Camera* camera = nullptr;
    SpawnEnemyScreen* screen = nullptr;
    SpawnByScenario* scenario = nullptr;
    SpawnScenarioData data;
};

// [SECTION] Ramp-in and top-up

TEST_F(WaveFixture, AWaveRampsInOverFivePassesThenTopsUpToItsCount) {
    // The last number of each kind is its count. Split over five passes and rounded up, 12 gives 3
    // a pass and 1 gives 1 a pass, so the ramp ends at 15 and 5, both above their counts. The
    // wave's time of 100 lies beyond everything run here.
    data = Scenario({{100, {{EnemyType::SCR001, 0, 12}, {EnemyType::SCR002, 0, 0}, {EnemyType::SCR003, 0, 1}}}});
    DigitalClock::OnTimeChangeBySecond.Raise(0); // wave 0 starts at the first tick
    EXPECT_EQ(scenario->currentSpawnIndex, 0);
    struct Step {
        double after;
        int scr001, scr003;
    } ramp[] = {{0, 3, 1}, {0.5, 6, 2}, {0.5, 9, 3}, {0.5, 12, 4}, {0.5, 15, 5}};
    // The waits add up. The first is 0 because the first pass happens inside the tick itself, and
    // the other four follow half a second apart.
    for (const Step& s : ramp) {
        Run(s.after);
        EXPECT_EQ(Active(EnemyType::SCR001), s.scr001) << "ceil(12 / 5) a pass, whatever is alive";
        EXPECT_EQ(Active(EnemyType::SCR003), s.scr003);
    }
    EXPECT_EQ(Active(EnemyType::SCR002), 0) << "a count of 0 never spawns";
    Run(1.0);
    EXPECT_EQ(Active(EnemyType::SCR001), 15) << "no top-up while more than the count are alive";
    // Leaves 15 - 6 = 9 alive, below the count of 12, so the next pass has something to fill.
    ReleaseSome(EnemyType::SCR001, 6);
    // One frame more than the half second between passes, so a pass falls within it.
    Run(0.55);
    EXPECT_EQ(Active(EnemyType::SCR001), 12) << "topped back up to the count";
    EXPECT_EQ(Active(EnemyType::SCR003), 5);
}

TEST_F(WaveFixture, WavesChangeAtTheFirstTickPastTheirTimeAndTheLastNeverEnds) {
    // A wave's time works as its end: the next one starts at the first tick greater than it. Tick
    // 30 still belongs to wave 0 and tick 31 starts wave 1. The wave at 90 has none after it, so
    // the index stays 2 up to tick 120.
    data = Scenario({{30, {{EnemyType::SCR001, 0, 5}}}, {60, {{EnemyType::SCR002, 0, 5}}}, {90, {}}});
    std::vector<std::pair<int, int>> starts; // (tick, wave)
    int last = scenario->currentSpawnIndex;
    for (int t = 0; t <= 120; ++t) {
        DigitalClock::OnTimeChangeBySecond.Raise(t);
        // The assignment inside the pair both records the new index and updates last, so each
        // change of wave is listed once.
        if (scenario->currentSpawnIndex != last) starts.push_back({t, last = scenario->currentSpawnIndex});
    }
    EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{0, 0}, {31, 1}, {61, 2}}));
}

TEST_F(WaveFixture, AWaveWhoseTimeHasPassedStillRampsInThenStops) {
    // The tick at 5 is already past the wave's time of 0. Its ramp of 10 / 5 = 2 a pass still runs
    // in full to 10; only the top-up after it is withheld, so 10 - 4 stays at 6.
    data = Scenario({{0, {{EnemyType::SCR004, 0, 10}}}});
    scenario->currentTime = 0;
    DigitalClock::OnTimeChangeBySecond.Raise(5); // first tick arrives late
    Run(3);
    EXPECT_EQ(Active(EnemyType::SCR004), 10);
    ReleaseSome(EnemyType::SCR004, 4);
    Run(2);
    EXPECT_EQ(Active(EnemyType::SCR004), 6) << "no top-up once the wave is over";
}

// [SECTION] Boss fight

TEST_F(WaveFixture, ABossPreparationPausesSpawningUntilTheNextWaveAfterTheFight) {
    data = Scenario(
        {{20, {{EnemyType::SCR001, 0, 10}}}, {40, {{EnemyType::SCR002, 0, 10}}}, {60, {{EnemyType::SCR003, 0, 5}}}});
    Tick(0);
    Run(2);
    // Must hold before going on: the ramp has to be complete, or the zero counted during the pause
    // would prove nothing.
    ASSERT_EQ(Active(EnemyType::SCR001), 10);
    SpawnBossByScenario::OnPrepareSpawnBoss.Raise();
    ReleaseSome(EnemyType::SCR001, 10);
    Run(2);
    EXPECT_EQ(Active(EnemyType::SCR001), 0) << "no top-up while paused";
    Tick(21); // a wave change during the pause moves on without spawning
    EXPECT_EQ(scenario->currentSpawnIndex, 1);
    EXPECT_EQ(Active(EnemyType::SCR002), 0);
    // Lifts the pause, but wave 1 began during it and its ramp is not made up for. Spawning picks
    // up with the wave that starts at tick 41, the first past 40.
    BossBarrierEvents::OnEndFightWithBoss.Raise();
    Run(2);
    EXPECT_EQ(Active(EnemyType::SCR002), 0) << "nothing at the end of the fight itself";
    Tick(41);
    Run(2);
    EXPECT_EQ(Active(EnemyType::SCR003), 5) << "the next wave spawns again";
}

// [SECTION] Spawn points

TEST_F(WaveFixture, SpawnPointsComeFromTheAllowedEdgesOnly) {
    camera->transform().SetPosition({100, -50}); // the points follow the camera
    // With the camera at (100, -50) the view runs from (95, -55) to (105, -45); the rect's x and y
    // are its lower left corner.
    Rect view = camera->VisibleWorldRect();
    struct Case {
        bool top, bottom, right, left;
    } cases[] = {{true, false, false, false}, {false, true, false, false}, {false, false, true, false},
                 {false, false, false, true}, {false, true, true, false},  {true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << c.bottom << c.right << c.left);
        // Emptied before the flags are set, so no edge allowed by the previous case can take part
        // in this one.
        screen->moveableDirections.clear();
        screen->SetAllowSpawnPoints(c.top, c.bottom, c.right, c.left);
        // The points are random, so many are drawn per case. A point beyond a corner lies past two
        // edges, and one of them being allowed is enough.
        for (int i = 0; i < 200; ++i) {
            Vector2 p = screen->GetRandomSpawnPoint();
            bool above = p.y > view.y + view.height, below = p.y < view.y;
            bool rightOf = p.x > view.x + view.width, leftOf = p.x < view.x;
            ASSERT_TRUE(above || below || rightOf || leftOf) << "outside the screen";
            EXPECT_TRUE((c.top && above) || (c.bottom && below) || (c.right && rightOf) || (c.left && leftOf))
                << p.x << ", " << p.y;
        }
    }
}

TEST_F(WaveFixture, WithNoAllowedEdgeFoesArePlacedAtTheOrigin) {
    screen->moveableDirections.clear();
    screen->SetAllowSpawnPoints(false, false, false, false);
    // Moves the view well away from (0, 0), so a point at the origin cannot be an ordinary one
    // just outside the screen.
    camera->transform().SetPosition({40, 40});
    EXPECT_EQ(screen->GetRandomSpawnPoint(), Vector2{});
    EXPECT_EQ(screen->GetRandomPointFarFromPlayer(20), Vector2{});
    data = Scenario({{100, {{EnemyType::SCR001, 0, 5}}}});
    DigitalClock::OnTimeChangeBySecond.Raise(0);
    int atOrigin = 0;
    engine.ForEachObject([&](GameObject& o) {
        if (o.GetComponent<Creep>() && o.activeSelf() && o.transform().position() == Vector2{}) ++atOrigin;
    });
    // A count of 5 gives one creep in the first pass, and no frame has run since the tick for a
    // second.
    EXPECT_EQ(atOrigin, 1);
}

TEST_F(WaveFixture, TheLeftEdgeAloneSendsFarPointsLeftOfTheHero) {
    engine.BeginConstruction();
    auto* hero = GameObject::Create("hero")->AddComponent<PlayerBase>();
    engine.EndConstruction();
    hero->transform().SetPosition({3, 4});
    PlayerBase::SetCurrent(hero);
    screen->moveableDirections.clear();
    screen->SetAllowSpawnPoints(false, false, false, true);
    // The hero stands at (3, 4); 20 units to the left is x = 3 - 20 = -17, at the same height.
    EXPECT_EQ(screen->GetRandomPointFarFromPlayer(20), (Vector2{-17, 4}));
    // The current hero is static and would otherwise still point at this test's object after its
    // engine is gone.
    PlayerBase::SetCurrent(nullptr);
}

// [SECTION] Data check

TEST(WaveData, TheCheckNamesTheFileAndTheField) {
    // One broken file per case: its text, the path the error must carry and a piece of its
    // message. A minimum of 9 over a maximum of 3 is reported at the minimum, and a misspelt key
    // under the name as written.
    struct Case {
        const char* text;
        const char* path;
        const char* words;
    } cases[] = {
        {R"({"waveDatas": [{"timeSpawn": 30, "enemySpawnDatas": [{"enemyType": "SCR009", "maxEnemyCount": 3}]}]})",
         "waveDatas[0].enemySpawnDatas[0].enemyType", "SCR009"},
        {R"({"waveDatas": [{"timeSpawn": 30, "enemySpawnDatas": []}, {"timeSpawn": 20, "enemySpawnDatas": []}]})",
         "waveDatas[1].timeSpawn", "greater"},
        {R"({"waveDatas": [{"timeSpawn": 30, "enemySpawnDatas": [{"enemyType": "SCR001", "maxEnemyCount": -1}]}]})",
         "waveDatas[0].enemySpawnDatas[0].maxEnemyCount", ""},
        {R"({"waveDatas": [{"timeSpawn": 30, "enemySpawnDatas": [{"enemyType": "SCR001", "minEnemyCount": 9, "maxEnemyCount": 3}]}]})",
         "waveDatas[0].enemySpawnDatas[0].minEnemyCount", "maxEnemyCount"},
        {R"({"waveDatas": [{"timeSpwn": 30, "enemySpawnDatas": []}]})", "waveDatas[0].timeSpwn", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        test::ScratchDir dir;
        dir.Write("waves/map_1.json", c.text);
        // The check reaches a wave file through the map that names it, so a maps.json has to be
        // there too.
        dir.Write("maps.json", R"({"maps": [{"spawnCreepData": "waves/map_1.json"}]})");
        auto errors = kWaveScenarioTable.Check(dir.Path());
        ASSERT_FALSE(errors.empty());
        for (const DataError& e : errors)
            EXPECT_EQ(e.file, "data/waves/map_1.json");
        // One mistake may bring several errors; it is enough that one of them carries the expected
        // path.
        auto named = std::find_if(errors.begin(), errors.end(), [&](const DataError& e) { return e.path == c.path; });
        ASSERT_NE(named, errors.end()) << errors[0].ToString();
        EXPECT_NE(named->message.find(c.words), std::string::npos) << named->message;
    }
}

TEST(WaveData, AMapNamingAMissingScenarioIsAnError) {
    test::ScratchDir dir;
    dir.Write("maps.json",
              R"({"maps": [{"spawnCreepData": "waves/map_1.json"}, {"spawnCreepData": "waves/nope.json"}]})");
    dir.Write("waves/map_1.json", R"({"waveDatas": []})");
    auto errors = kWaveScenarioTable.Check(dir.Path());
    // The single error also shows that map_1.json passes with an empty list of waves. The fault is
    // laid to maps.json, the file that holds the bad name, with the map's index counted from 0.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "data/maps.json");
    EXPECT_EQ(errors[0].path, "maps[1].spawnCreepData");
}

TEST(WaveData, TheShippedScenariosGrowFromAFewFoesToHundreds) {
    // Loaded scenarios are kept in static storage, so it is emptied before the load and again at
    // the end.
    SpawnScenarioData::ClearLoaded();
    ASSERT_TRUE(kWaveScenarioTable.Check(HORDE_SOURCE_DATA_DIR).empty());
    ASSERT_TRUE(kWaveScenarioTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    for (int m = 1; m <= 10; ++m) {
        SCOPED_TRACE(m);
        const SpawnScenarioData* d = SpawnScenarioData::Find("waves/map_" + std::to_string(m) + ".json");
        ASSERT_NE(d, nullptr);
        ASSERT_FALSE(d->waveDatas.empty());
        // Adds up the maximum counts over a wave's kinds: kinds of 12, 0 and 1 would total 13. The
        // first wave must stay within 20 and the last reach 200.
        auto total = [](const WaveData& w) {
            int n = 0;
            for (auto& k : w.enemySpawnDatas)
                n += k.maxEnemyCount;
            return n;
        };
        EXPECT_LE(total(d->waveDatas.front()), 20);
        EXPECT_GE(total(d->waveDatas.back()), 200);
    }
    SpawnScenarioData::ClearLoaded();
}

} // namespace
} // namespace horde
