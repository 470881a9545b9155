// The boss and mini-boss scenarios: the warning and preparation ticks, the
// arena, marker and bosses of a fight, the clock, waves and mini-bosses held
// through a fight and going on after it, the fights that cannot be fought
// (missing templates) ending instead of hanging, and the report's figures.
//
// The boss classes are not part of this test: the bosses and the arena here
// are stand-ins that keep the rules the scenario relies on (a boss says it is
// there in its first frame and when it dies; the arena counts them and ends
// the fight when the last one has died).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "foes/BossEvents.h"
#include "platform/Engine.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/render/Camera.h"
#include "run/DigitalClock.h"
#include "scenarios/SpawnBossByScenario.h"
#include "scenarios/SpawnByScenario.h"
#include "scenarios/SpawnEnemyScreen.h"
#include "scenarios/SpawnMiniBossByScenario.h"
#include "scenarios/SpawnMiniBossData.h"
#include "scenarios/SpawnScenarioData.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {
namespace {

constexpr double kFrame = 0.05;

// [SECTION] Stand-ins

class StandInBoss : public Component {
public:
    bool dead = false;
    // The arena has to be subscribed by now or this boss is not counted. It is, since the arena is
    // raised at the preparation and has had two seconds of frames to run its own Start.
    void Start() override { BossEvents::OnBossSpawn.Raise(); }
    // Only the first call raises the death event, so a second kill cannot lower the arena's count
    // twice. The object itself stays in the scene, so BossScene::Bosses still lists a killed boss.
    void Kill() {
        if (dead) return;
        dead = true;
        BossEvents::OnBossDie.Raise();
    }
};

// The arena's rule: every boss that came is counted, and the death of the last ends the fight.
class StandInArena : public Component {
public:
    int bossNumber = 0;
    void Start() override {
        m_spawn = BossEvents::OnBossSpawn.Subscribe([this] { ++bossNumber; });
        m_die = BossEvents::OnBossDie.Subscribe([this] {
            // With two bosses the first death takes the count from 2 to 1 and returns; the second
            // takes it to 0 and ends the fight. An arena to which no boss came gets no death and
            // so does not end the fight by itself.
            if (--bossNumber > 0) return;
            // The arena is marked for destruction before the end is announced, so Count no longer
            // includes it by the time listeners hear that the fight is over.
            GameObject::Destroy(&gameObject());
            BossBarrierEvents::OnEndFightWithBoss.Raise();
        });
    }
    // Both handlers capture this and the events are static, so they outlive the arena. Without the
    // resets a later boss would call into a destroyed component.
    void OnDestroy() override {
        m_spawn.Reset();
        m_die.Reset();
    }

private:
    Subscription m_spawn, m_die;
};

// One class stands for the markers, the creeps and the mini-bosses alike, so a test tells them
// apart by their owner pool and not by their component.
class Pooled : public Poolable {
public:
    void Init() override {}
    void Release() { ReleaseToPool(); }
};

// The maker runs long after this call returns, so it captures its own copy of the name. The object
// made carries the template's name.
template <class C> void RegisterMaker(const std::string& name) {
    Templates::Register(name, [name] {
        auto* o = GameObject::Create(name);
        o->AddComponent<C>();
        return o;
    });
}

void RegisterStandIns() {
    RegisterMaker<StandInBoss>("test/boss/GBS001");
    RegisterMaker<StandInBoss>("test/boss/GBS002");
    // This object has no StandInBoss, so nothing raises the spawn event for it and the arena's
    // count stays at 0.
    Templates::Register("test/boss/plain", [] { return GameObject::Create("not a boss"); });
    RegisterMaker<StandInArena>("test/arena");
    RegisterMaker<Pooled>("test/pooled");
}

// GBS003's template is never registered; GBS004's makes an object that is no boss.
std::vector<BossTemplateByType> TestTemplates() {
    // The list is searched by type and the order matters. Were the last entry to win for GBS001,
    // the fights with that type would make plain objects and Bosses would come back empty. GBS006
    // is left out on purpose for the fight whose type has no entry.
    return {{BossType::GBS001, "test/boss/GBS001"},
            {BossType::GBS002, "test/boss/GBS002"},
            {BossType::GBS003, "test/boss/missing"},
            {BossType::GBS004, "test/boss/plain"},
            {BossType::GBS001, "test/boss/plain"}}; // a later entry of a type is never used
}

// Turns pairs of second and boss list into scenario data, keeping the order given. Nothing is
// sorted, so a caller lists the fights in the order they are to be fought.
SpawnBossData Fights(std::vector<std::pair<float, std::vector<BossType>>> fights) {
    SpawnBossData d;
    for (auto& [time, bosses] : fights) {
        BossWaveData w;
        w.time = time;
        for (BossType b : bosses)
            w.bossForSpawns.push_back({b});
        d.waves.push_back(w);
    }
    return d;
}

// [SECTION] A run scene with the scenarios and nothing else

struct SceneSetup {
    // The tests fill this struct with designated initialisers, which C++ accepts only in
    // declaration order: moving a field can break their build.
    SpawnBossData bosses;
    std::string arena = "test/arena";
    FirstBossFightChange change;
    bool clock = false; // a real run clock instead of ticks raised by hand
    SpawnScenarioData waves;
    SpawnMiniBossData miniBosses;
    std::optional<std::vector<MiniBossWaveData>> miniBossReplacement; // --minibosses
};

class BossScene {
public:
    // The setup is moved into a member because the scenarios below receive pointers into it, and
    // several handlers capture this. A scene must therefore stay where it was built and outlive
    // its components.
    explicit BossScene(SceneSetup setup) : m_setup(std::move(setup)) {
        // Templates come before the spawner, since every pool in the table names "test/pooled" as
        // its template.
        RegisterStandIns();
        Trace::KeepInMemory(true);
        // Drops the events kept from an earlier scene, so that Announced and Traced report this
        // scene alone.
        Trace::ClearKept();
        PoolTable table;
        auto pool = [&](std::string name, PoolKind kind) {
            PoolSettings s;
            s.name = std::move(name);
            s.templateName = "test/pooled";
            s.kind = kind;
            table.pools.push_back(s);
        };
        pool("bossSpawnDanger", PoolKind::Pool);
        for (int i = 1; i <= 8; ++i)
            pool("enemySCR00" + std::to_string(i) + "Pool", PoolKind::Creep);
        // The number in a pool's name is padded to three digits, hence the shorter prefix from 10
        // on: 9 gives enemyMBS009Pool and 10 gives enemyMBS010Pool.
        for (int i = 1; i <= 10; ++i)
            pool(std::string(i < 10 ? "enemyMBS00" : "enemyMBS0") + std::to_string(i) + "Pool", PoolKind::Pool);
        // The hook is static and writes into this scene's list, so the destructor has to clear it.
        SpawnBossByScenario::setBossBarrier = [this](GameObject& boss, GameObject* arena) {
            told.push_back({&boss, arena});
        };
        spawner = Spawner::Build(nullptr, table);
        engine.BeginConstruction();
        auto* cameraObject = GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        // A square view centred away from the origin: a marker, arena or boss placed about (0, 0)
        // instead of the camera's centre would fail the position checks.
        camera->SetOrthographicSize(5);
        camera->SetPixelSize(1000, 1000);
        camera->transform().SetPosition({30, -20});
        auto* holder = GameObject::Create("scenarios");
        screen = holder->AddComponent<SpawnEnemyScreen>();
        screen->LayOutMarkers(5, 0.1f);
        // In the run scene's order: the boss scenario hears each tick first.
        bosses = holder->AddComponent<SpawnBossByScenario>();
        bosses->bossTemplatesByType = TestTemplates();
        // Points into m_setup, as do the wave and mini-boss data below; nothing may replace those
        // members while the scene runs.
        bosses->spawnData = &m_setup.bosses;
        bosses->bossBarrierTemplate = m_setup.arena;
        bosses->spawnScreen = screen;
        bosses->firstFightChange = m_setup.change;
        waves = holder->AddComponent<SpawnByScenario>();
        waves->spawnEnemyScreen = screen;
        waves->spawnData = &m_setup.waves;
        miniBosses = holder->AddComponent<SpawnMiniBossByScenario>();
        miniBosses->spawnEnemyScreen = screen;
        miniBosses->spawnData = &m_setup.miniBosses;
        miniBosses->replacementEntries = m_setup.miniBossReplacement;
        // Without the clock the only ticks are those a test raises, so it can skip, repeat or
        // start late at any second.
        if (m_setup.clock) clock = GameObject::Create("clock")->AddComponent<DigitalClock>();
        engine.EndConstruction();
        m_subs.push_back(SpawnBossByScenario::OnWarningBoss.Subscribe([this] { ++warnings; }));
        m_subs.push_back(SpawnBossByScenario::OnPrepareSpawnBoss.Subscribe([this] { ++preparations; }));
        m_subs.push_back(BossBarrierEvents::OnEndFightWithBoss.Subscribe([this] { ++ends; }));
        // One frame runs before the test body, so the components have started by the time the
        // first tick is raised.
        engine.Frame(kFrame);
    }
    ~BossScene() {
        SpawnBossByScenario::setBossBarrier = nullptr;
        Trace::KeepInMemory(false);
    }

    // The frame count is rounded and not cut off, so a quotient a hair below a whole number loses
    // no frame. Run(12.5) is 250 frames; Run(1.01) gives 20.2 and so runs 20, the same as
    // Run(1.0).
    void Run(double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i)
            engine.Frame(kFrame);
    }
    // A tick raised by hand, then the second up to the next one.
    void Tick(int second) {
        DigitalClock::OnTimeChangeBySecond.Raise(second);
        Run(1.0);
    }

    std::vector<StandInBoss*> Bosses() {
        std::vector<StandInBoss*> out;
        engine.ForEachObject([&](GameObject& o) {
            if (auto* b = o.GetComponent<StandInBoss>(); b && !o.isDestroyRequested()) out.push_back(b);
        });
        return out;
    }
    // Unlike Bosses, this leaves out inactive objects as well as those about to be destroyed.
    template <class C> int Count() {
        int n = 0;
        engine.ForEachObject([&](GameObject& o) {
            if (o.GetComponent<C>() && o.activeSelf() && !o.isDestroyRequested()) ++n;
        });
        return n;
    }
    // A pool that was not found gives -1, so a check for 0 active objects fails instead of passing
    // for the wrong reason.
    int Active(Pool* pool) { return pool ? pool->GetActiveCount() : -1; }
    // The seconds the clock has announced, from the trace.
    std::vector<int> Announced() const {
        // Kept in trace order, so the last element is the latest second. Callers take back() and
        // must first run long enough for the clock to have announced one.
        std::vector<int> out;
        for (const auto& e : Trace::Kept())
            if (e["ev"] == "clock") out.push_back(e["seconds"]);
        return out;
    }
    std::vector<nlohmann::json> Traced(const char* event) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : Trace::Kept())
            if (e["ev"] == event) out.push_back(e);
        return out;
    }

    // Members are destroyed in reverse order: the subscriptions at the end go first, before the
    // counters and list that the handlers write to, and the engine goes last.
    Engine engine;
    SceneSetup m_setup;
    Spawner* spawner = nullptr;
    Camera* camera = nullptr;
    SpawnEnemyScreen* screen = nullptr;
    SpawnBossByScenario* bosses = nullptr;
    SpawnByScenario* waves = nullptr;
    SpawnMiniBossByScenario* miniBosses = nullptr;
    DigitalClock* clock = nullptr;
    int warnings = 0, preparations = 0, ends = 0;
    std::vector<std::pair<GameObject*, GameObject*>> told; // (boss, arena) handed to setBossBarrier
    std::vector<Subscription> m_subs;
};

// [SECTION] Warning and preparation ticks

TEST(BossScenario, WarningsRunFromFiveSecondsBeforeUpToThePreparationTwoSecondsBefore) {
    // A fight warns on each tick from its second minus 5 and prepares on the first tick at or past
    // its second minus 2, after which the next fight takes its place. For 10 and 10, the first
    // warns on 5 to 8 and prepares on 8; the second warns and prepares on 9. For 3 and 4 starting
    // at tick 5 both are overdue, so they prepare on 5 and 6, and the first boss comes two seconds
    // after tick 5, at 7.
    struct Case {
        const char* name;
        std::vector<float> fights; // one GBS001 each
        int from, to;              // the ticks raised
        std::vector<int> warned, prepared;
        int firstBossTick; // the first tick at which a boss is there, half a second in
    } cases[] = {
        {"a fight at 120", {120}, 110, 124, {115, 116, 117, 118}, {118}, 120},
        {"a fight at 3: tick 1 warns and prepares", {3}, 0, 5, {0, 1}, {1}, 3},
        {"a fight at 2: the first tick prepares", {2}, 0, 4, {0}, {0}, 2},
        {"two fights due at one tick: the second prepares on the next", {3, 4}, 5, 9, {5, 6}, {5, 6}, 7},
        {"two fights at the same second", {10, 10}, 0, 12, {5, 6, 7, 8, 9}, {8, 9}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<float, std::vector<BossType>>> fights;
        for (float t : c.fights)
            fights.push_back({t, {BossType::GBS001}});
        BossScene scene({.bosses = Fights(fights)});
        std::vector<int> warned, prepared;
        int firstBoss = -1;
        for (int t = c.from; t <= c.to; ++t) {
            // The counters are compared across a single raise, which shows what that tick did.
            // They can be read at once because the handlers run inside Raise.
            int w = scene.warnings, p = scene.preparations;
            DigitalClock::OnTimeChangeBySecond.Raise(t);
            ASSERT_LE(scene.warnings - w, 1) << "one warning a tick at most";
            ASSERT_LE(scene.preparations - p, 1) << "one preparation a tick at most";
            if (scene.warnings > w) warned.push_back(t);
            if (scene.preparations > p) prepared.push_back(t);
            // A boss is made about two seconds after its preparation, right where one tick gives
            // way to another. Looking half a second in gives the same answer whichever side of
            // that boundary its frame falls on.
            scene.Run(0.5);
            if (firstBoss < 0 && !scene.Bosses().empty()) firstBoss = t;
            scene.Run(0.5);
        }
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_EQ(firstBoss, c.firstBossTick);
        // Nobody is killed here, so the bosses of all the fights add up. The last tick of each
        // case lies late enough for the last fight's boss to have come.
        EXPECT_EQ(scene.Bosses().size(), c.fights.size());
        // The trace says how far off the boss is on each warning.
        std::vector<nlohmann::json> traced = scene.Traced("boss_warning");
        ASSERT_EQ(traced.size(), c.warned.size());
        // The figure goes negative for an overdue fight: the fight at 120 first warned of at 115
        // gives 5, the fight at 3 first warned of at 5 gives -2.
        EXPECT_EQ(traced.front()["seconds"], int(c.fights.front()) - c.warned.front());
    }
}

TEST(BossScenario, ThePreparationRaisesTheArenaAndMarksTheSpotWhereTheBossesComeTwoSecondsLater) {
    BossScene scene({.bosses = Fights({{10, {BossType::GBS001, BossType::GBS002}}})});
    Pool* markers = scene.spawner->BossSpawnDanger();
    // Tick 8 is the preparation of the fight at 10. Tick also runs the second after it, so the
    // checks below look halfway through the two-second wait.
    scene.Tick(8);
    ASSERT_EQ(scene.preparations, 1);
    Vector2 centre = scene.screen->GetCenter();
    ASSERT_EQ(centre, (Vector2{30, -20}));
    GameObject* arena = scene.bosses->currentBarrier.Get();
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->transform().position(), centre);
    ASSERT_EQ(scene.Active(markers), 1);
    Poolable* marker = nullptr;
    // All pools share one template, so the marker is picked out by its owner pool.
    scene.engine.ForEachObject([&](GameObject& o) {
        if (auto* p = o.GetComponent<Pooled>(); p && o.activeSelf() && p->OwnerPool() == markers) marker = p;
    });
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().position(), centre);
    EXPECT_EQ(marker->transform().localScale(), (Vector2{2.5f, 2.5f}));
    EXPECT_TRUE(scene.Bosses().empty());

    scene.Tick(9);
    scene.Run(0.1); // 2 s after the preparation
    std::vector<StandInBoss*> made = scene.Bosses();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(scene.Active(markers), 0) << "the marker goes back to its pool as the bosses come";
    for (StandInBoss* b : made) {
        EXPECT_EQ(b->transform().position(), centre) << "at the marker's spot";
        EXPECT_EQ(b->transform().rotation(), 0);
    }
    ASSERT_EQ(scene.told.size(), 2u);
    for (auto& [boss, toldArena] : scene.told)
        EXPECT_EQ(toldArena, arena) << "each boss is told the fight's arena";
    EXPECT_TRUE(scene.bosses->FightOn());
    std::vector<std::string> spawned;
    for (const auto& e : scene.Traced("boss_spawn"))
        spawned.push_back(e["boss"]);
    // The bosses are made in the order the fight lists them.
    EXPECT_EQ(spawned, (std::vector<std::string>{"GBS001", "GBS002"}));
    ASSERT_EQ(scene.Traced("boss_prepare").size(), 1u);
    // The fight's second less the tick that prepared it: 10 - 8.
    EXPECT_EQ(scene.Traced("boss_prepare")[0]["seconds"], 2);
}

// [SECTION] The clock, the waves and the mini-bosses through a fight

TEST(BossScenario, ClockWavesAndMiniBossesHoldThroughAFightAndGoOnAfterIt) {
    SceneSetup setup{.bosses = Fights({{10, {BossType::GBS001}}}), .clock = true};
    // A wave here runs up to its timeSpawn and does not start at it: SCR002's begins once the
    // first ends at 8, which is the preparation tick, and SCR003's begins after 14.
    for (auto [time, kind] : {std::pair{8.f, EnemyType::SCR001}, {14.f, EnemyType::SCR002}, {40.f, EnemyType::SCR003}})
        setup.waves.waveDatas.push_back({.timeSpawn = time, .enemySpawnDatas = {{kind, 0, 5}}});
    // The first falls due between the preparation and the end of the fight; the second after it.
    setup.miniBosses.waveDatas = {{MiniBossType::MBS001, 2, 9}, {MiniBossType::MBS004, 3, 12}};
    BossScene scene(std::move(setup));
    Pool* scr002 = scene.spawner->GetEnemyPool(EnemyType::SCR002);
    Pool* scr003 = scene.spawner->GetEnemyPool(EnemyType::SCR003);
    Pool* mbs001 = scene.spawner->GetMiniBossPool(MiniBossType::MBS001);
    Pool* mbs004 = scene.spawner->GetMiniBossPool(MiniBossType::MBS004);

    scene.Run(12.5); // the clock's tick k comes k + 1 s in: the boss is made as tick 10 comes
    ASSERT_EQ(scene.Bosses().size(), 1u);
    ASSERT_TRUE(scene.bosses->FightOn());
    // Tick 10 and the making of the boss fall due at nearly the same moment, 11 s in. The clock
    // may announce 10 just before it is stopped or be held at 9, so what follows is counted from
    // the held second.
    int held = scene.Announced().back();
    EXPECT_GE(held, 9);
    EXPECT_LE(held, 10);
    // Long enough to matter: a clock still running would reach about 40 and bring both mini-boss
    // entries and the later waves.
    scene.Run(30);
    EXPECT_EQ(scene.Announced().back(), held) << "the clock stands still while the boss is fought";
    EXPECT_EQ(scene.Active(scr002), 0) << "the wave that began in the preparation brings nobody";
    EXPECT_EQ(scene.Active(mbs001), 0) << "the entry due in the preparation brought nothing";
    EXPECT_EQ(scene.Active(mbs004), 0);
    // The index names the last entry used. MBS001's entry, number 0, is spent although it brought
    // nothing, and MBS004's is still to come.
    EXPECT_EQ(scene.miniBosses->currentSpawnIndex, 0);

    double killedAt = Time::timeAsDouble();
    scene.Bosses()[0]->Kill();
    EXPECT_EQ(scene.ends, 1);
    EXPECT_FALSE(scene.bosses->FightOn());
    scene.Run(1.01);
    EXPECT_EQ(scene.Announced().back(), held + 1) << "the count goes on from the held second";
    // Ends at second 13 whichever second was held: from 10 it is 11 + 2, from 9 it is 10 + 3. The
    // entry at 12 has then been due for a full second.
    scene.Run(double(12 - held));
    EXPECT_EQ(scene.Active(mbs004), 3) << "the entry after the fight comes at its second";
    EXPECT_EQ(scene.Active(mbs001), 0);
    scene.Run(4);
    EXPECT_EQ(scene.Active(scr002), 0) << "nothing for the wave that began paused";
    EXPECT_GT(scene.Active(scr003), 0) << "the next wave spawns again";

    EXPECT_EQ(SpawnBossByScenario::BossesSpawned(), nlohmann::json({"GBS001"}));
    EXPECT_EQ(SpawnBossByScenario::BossesKilled(), nlohmann::json({"GBS001"}));
    EXPECT_TRUE(SpawnBossByScenario::OpenFight().is_null());
    // From the making (as tick 10 came, 11 s in, within a frame) to the kill.
    EXPECT_NEAR(SpawnBossByScenario::FightSeconds(), killedAt - 11.1, 0.1);
    EXPECT_EQ(scene.Traced("end_fight").size(), 1u);
}

TEST(BossScenario, AFightOfTwoEndsWithTheSecondDeathAndTheReportCountsOnlyFinishedFights) {
    BossScene scene({.bosses = Fights({{3, {BossType::GBS001, BossType::GBS002}}}), .clock = true});
    // The fight at 3 prepares on tick 1, 2 s in, and its bosses come about 4 s in, so both are
    // there by 6 s.
    scene.Run(6);
    std::vector<StandInBoss*> made = scene.Bosses();
    ASSERT_EQ(made.size(), 2u);
    // The later boss dies first, so the end cannot depend on the order in which the bosses were
    // made.
    made[1]->Kill();
    EXPECT_EQ(scene.ends, 0);
    EXPECT_EQ(SpawnBossByScenario::BossesKilled(), nlohmann::json::array()) << "the fight is not over";
    // While the fight is on, its dead are counted here; they move to BossesKilled only when the
    // fight is over.
    EXPECT_EQ(SpawnBossByScenario::OpenFight(), (nlohmann::json{{"bosses", {"GBS001", "GBS002"}}, {"killed", 1}}));
    made[0]->Kill();
    EXPECT_EQ(scene.ends, 1);
    EXPECT_EQ(SpawnBossByScenario::BossesKilled(), nlohmann::json({"GBS001", "GBS002"}));
}

// [SECTION] Fights that cannot be fought end instead of hanging

TEST(BossScenario, AFightWithoutBossesOrWithoutAnArenaStillEnds) {
    struct Case {
        const char* name;
        std::vector<BossType> bosses;
        std::string arena;
        size_t made;            // stand-in bosses that come
        size_t reported;        // bosses_spawned: what the boss templates made
        int endsBeforeAnyDeath; // the fight ended without a boss dying
        std::string logged;     // a fragment of the error line
    } cases[] = {
        {"no template for the only boss",
         {BossType::GBS003},
         "test/arena",
         0,
         0,
         1,
         "no template \"test/boss/missing\" for boss GBS003 of the fight at 3"},
        {"one of two templates missing",
         {BossType::GBS003, BossType::GBS001},
         "test/arena",
         1,
         1,
         0,
         "no template \"test/boss/missing\""},
        {"a boss type with no entry at all",
         {BossType::GBS006},
         "test/arena",
         0,
         0,
         1,
         "no template \"\" for boss GBS006"},
        {"no arena template", {BossType::GBS001}, "test/none", 1, 1, 0, "no arena template \"test/none\""},
        {"the template makes no boss", {BossType::GBS004}, "test/arena", 0, 1, 1, "never announced itself as a boss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scene, so it catches errors from the scene's construction too and is
        // still there when the scene is torn down.
        test::LogCatcher log;
        BossScene scene({.bosses = Fights({{3, c.bosses}}), .arena = c.arena, .clock = true});
        // The bosses are due about 4 s in, which leaves some 4 s for the scenario to give up on
        // one that does not announce itself.
        scene.Run(8);
        EXPECT_EQ(scene.Bosses().size(), c.made);
        EXPECT_EQ(scene.ends, c.endsBeforeAnyDeath);
        bool named = std::any_of(log.errors.begin(), log.errors.end(),
                                 [&](const std::string& e) { return e.find(c.logged) != std::string::npos; });
        EXPECT_TRUE(named) << (log.errors.empty() ? std::string("no error line") : log.errors.front());
        // Ends the fights where a boss did come. Without an arena template there is no
        // StandInArena to count this death, so the end event must come from elsewhere. With one of
        // two templates missing, the arena counted only the boss that came, and its death is the
        // last.
        for (StandInBoss* b : scene.Bosses())
            b->Kill();
        scene.Run(3);
        // Holds for both kinds of case: a fight that ended early must not end again, and one that
        // waited for a death must have ended by now.
        EXPECT_EQ(scene.ends, 1) << "the fight ends once";
        EXPECT_FALSE(scene.bosses->FightOn());
        EXPECT_FALSE(scene.waves->isPauseSpawn) << "the waves go on";
        EXPECT_FALSE(scene.miniBosses->isPauseSpawn) << "the mini-bosses go on";
        EXPECT_EQ(scene.Count<StandInArena>(), 0) << "no walls are left standing";
        // The clock runs, one second a tick, once the fight is over.
        std::vector<int> ticks = scene.Announced();
        int before = ticks.back();
        scene.Run(5);
        EXPECT_EQ(scene.Announced().back(), before + 5);
        EXPECT_EQ(SpawnBossByScenario::BossesSpawned().size(), c.reported);
    }
}

// [SECTION] The command line's change to the first fight

TEST(BossScenario, TheFirstFightMovesOrChangesItsBossesAndTheOthersStay) {
    SpawnBossData data = Fights({{60, {BossType::GBS001}}, {120, {BossType::GBS002}}});
    // A field left out of the change keeps the scenario's value. A time of 0 is a real time and
    // not the same as none: the third case moves the fight to 0, the fourth leaves it at 60.
    struct Case {
        FirstBossFightChange change;
        float firstTime;
        std::vector<BossType> firstBosses;
    } cases[] = {
        {{.time = 10}, 10, {BossType::GBS001}},
        {{.bosses = {BossType::GBS002, BossType::GBS003}}, 60, {BossType::GBS002, BossType::GBS003}},
        {{.time = 0, .bosses = {BossType::GBS003}}, 0, {BossType::GBS003}},
        {{}, 60, {BossType::GBS001}},
    };
    for (const Case& c : cases) {
        BossScene scene({.bosses = data, .change = c.change});
        // The list as played, after the change has been applied; the scenario data handed in is a
        // copy for each scene, so no case sees another's change.
        const auto& waves = scene.bosses->Waves();
        ASSERT_EQ(waves.size(), 2u);
        EXPECT_EQ(waves[0].time, c.firstTime);
        std::vector<BossType> bosses;
        for (const BossForSpawn& b : waves[0].bossForSpawns)
            bosses.push_back(b.bossType);
        EXPECT_EQ(bosses, c.firstBosses);
        EXPECT_EQ(waves[1].time, 120);
        EXPECT_EQ(waves[1].bossForSpawns.size(), 1u);
    }
    BossScene moved({.bosses = data, .change = {.time = 10}});
    // No frames run between these ticks, since a preparation is raised within the tick itself.
    // Moved to 10, the fight prepares on tick 8; left at 60 it would give 0.
    for (int t = 0; t <= 8; ++t)
        DigitalClock::OnTimeChangeBySecond.Raise(t);
    EXPECT_EQ(moved.preparations, 1) << "the moved fight prepares at its new time";
}

// [SECTION] Mini-bosses

TEST(MiniBossScenario, EntriesComeOneATickAndThoseDueWhilePausedBringNothing) {
    SceneSetup setup;
    // Three entries share second 62 to show that a tick uses up one entry at most, even when more
    // are due.
    setup.miniBosses.waveDatas = {{MiniBossType::MBS004, 3, 60},
                                  {MiniBossType::MBS001, 1, 62},
                                  {MiniBossType::MBS002, 1, 62},
                                  {MiniBossType::MBS003, 2, 62},
                                  {MiniBossType::MBS005, 2, 70}};
    BossScene scene(std::move(setup));
    Rect view = scene.camera->VisibleWorldRect();
    struct Step {
        int tick;
        const char* before; // "prepare" or "end": raised before the tick
        MiniBossType kind;
        // Tick 62 comes twice: first it brings MBS001, then, paused, it spends MBS002's entry for
        // nothing. Tick 63 spends MBS003's, overdue by a second. After the end, 64 is too early
        // for MBS005, 70 brings its two, and 71 does not bring them again.
        int active; // of that kind after the tick
    } steps[] = {
        {59, "", MiniBossType::MBS004, 0}, {60, "", MiniBossType::MBS004, 3},
        {62, "", MiniBossType::MBS001, 1}, {62, "prepare", MiniBossType::MBS002, 0},
        {63, "", MiniBossType::MBS003, 0}, {64, "end", MiniBossType::MBS005, 0},
        {70, "", MiniBossType::MBS005, 2}, {71, "", MiniBossType::MBS005, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tick);
        if (std::string(s.before) == "prepare") SpawnBossByScenario::OnPrepareSpawnBoss.Raise();
        if (std::string(s.before) == "end") BossBarrierEvents::OnEndFightWithBoss.Raise();
        DigitalClock::OnTimeChangeBySecond.Raise(s.tick);
        EXPECT_EQ(scene.Active(scene.spawner->GetMiniBossPool(s.kind)), s.active);
    }
    // The last of the five entries, counted from 0: those spent while paused move the index on
    // just as the others do.
    EXPECT_EQ(scene.miniBosses->currentSpawnIndex, 4);
    EXPECT_EQ(scene.Active(scene.spawner->GetMiniBossPool(MiniBossType::MBS003)), 0) << "used up while paused";
    // Placed just off-screen, on the allowed edges.
    scene.engine.ForEachObject([&](GameObject& o) {
        auto* p = o.GetComponent<Pooled>();
        // The danger marker belongs inside the view, so its pool is left out of the off-screen
        // check.
        if (!p || !o.activeSelf() || p->OwnerPool() == scene.spawner->BossSpawnDanger()) return;
        Vector2 at = o.transform().position();
        EXPECT_FALSE(view.Contains(at)) << at.x << ", " << at.y;
    });
    std::vector<nlohmann::json> traced = scene.Traced("miniboss_spawn");
    // MBS004, MBS001 and MBS005; the two entries spent while paused leave no event.
    ASSERT_EQ(traced.size(), 3u);
    // The whole object is compared, so an extra or missing field fails too. The time and frame are
    // copied from the event itself, as their values do not matter here.
    EXPECT_EQ(
        traced[0],
        (nlohmann::json{
            {"ev", "miniboss_spawn"}, {"kind", "MBS004"}, {"count", 3}, {"t", traced[0]["t"]}, {"f", traced[0]["f"]}}));
}

// The command line's entries are played instead of the scenario's, whichever it is.
TEST(MiniBossScenario, ReplacementEntriesArePlayedInsteadOfTheScenarios) {
    SceneSetup setup;
    // The scenario's entries lie on both sides of the replacement's second 10, and the ticks run
    // past all three, so an entry of either list that was played would show.
    setup.miniBosses.waveDatas = {{MiniBossType::MBS004, 3, 5}, {MiniBossType::MBS001, 1, 12}};
    setup.miniBossReplacement = std::vector<MiniBossWaveData>{{MiniBossType::MBS002, 2, 10}};
    BossScene scene(std::move(setup));
    for (int tick = 0; tick <= 14; ++tick)
        DigitalClock::OnTimeChangeBySecond.Raise(tick);
    EXPECT_EQ(scene.Active(scene.spawner->GetMiniBossPool(MiniBossType::MBS002)), 2);
    EXPECT_EQ(scene.Active(scene.spawner->GetMiniBossPool(MiniBossType::MBS004)), 0) << "the scenario's own entry";
    EXPECT_EQ(scene.Active(scene.spawner->GetMiniBossPool(MiniBossType::MBS001)), 0) << "the scenario's own entry";
    // The replacement has a single entry, number 0; had its entries been added to the scenario's,
    // the index would have gone further.
    EXPECT_EQ(scene.miniBosses->currentSpawnIndex, 0);
}

} // namespace
} // namespace horde
