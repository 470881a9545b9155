// The Spawner: building its pools from data/pools.json, the look-ups by kind
// and guid, placeholders, the peaks report, and pool data errors.
#include <nlohmann/json.hpp>

#include <set>

#include "PoolTestSupport.h"
#include "platform/data/DataCatalog.h"
#include "platform/render/DevOverlay.h"
#include "spawning/PlaceholderPoolable.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

using namespace horde;
using namespace horde::test;

namespace {

// A table naming every Spawner pool, each making TestBullets.
PoolTable TestTable() {
    // mapPools stays empty, so a test that needs map pools adds them to the returned table. Fields
    // not set here, such as kind and defaultCapacity, keep the defaults of PoolSettings.
    PoolTable table;
    // Taking the names from the Spawner itself keeps the table complete when a pool is added or
    // renamed.
    for (std::string_view name : Spawner::PoolNames()) {
        PoolSettings s;
        s.name = std::string(name);
        s.templateName = kBulletTemplate;
        s.maxSize = 8;
        table.pools.push_back(s);
    }
    return table;
}

// Settings for one map pool. Entries can share the same name because the tests find map pools by
// guid, and the peaks report lists them by index, as mapPools[0].
PoolSettings MapEntry(std::string guid, std::string templateName = kBulletTemplate) {
    PoolSettings s;
    s.name = "mapPools[?]";
    s.templateName = std::move(templateName);
    s.guid = std::move(guid);
    s.maxSize = 4;
    return s;
}

// Adds nothing to PoolFixture. It gives these tests their own suite name, and each still gets a
// new engine and the two registered templates.
class SpawnerTest : public PoolFixture {};

// Follows the shipped data all the way to working pools: read it, fill in missing templates, build
// the Spawner, then take one object from each named pool and put it back.
TEST_F(SpawnerTest, TheShippedPoolDataLoadsCleanAndBuildsEveryPool) {
    PoolTable table;
    // Read returns the problems as a list and fills the table through the reference, so each error
    // is shown as its own failure before a wrong pool count stops the test.
    auto errors = PoolTable::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, PoolTable::kFile), table);
    for (const DataError& e : errors)
        ADD_FAILURE() << e.ToString();
    ASSERT_EQ(table.pools.size(), Spawner::PoolNames().size());
    EXPECT_FALSE(table.mapPools.empty());
    // Has to run before the Has checks and before the build. A result above 0 means the shipped
    // data names templates that nothing had registered here, and those checks would fail without
    // this step.
    EXPECT_GT(RegisterPlaceholderTemplates(table), 0);
    for (const std::string& name : table.TemplateNames())
        EXPECT_TRUE(Templates::Has(name)) << name;

    Spawner* spawner = Spawner::Build(nullptr, table);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(Spawner::Instance(), spawner);
    for (const PoolSettings& s : table.pools) {
        SCOPED_TRACE(s.name);
        Pool* pool = spawner->FindPool(s.name);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->gameObject().name(), s.name);
        EXPECT_EQ(pool->TemplateName(), s.templateName);
        EXPECT_EQ(pool->MaxSize(), s.maxSize);
        // Compares two truth values, so it fails for a creep entry built as a plain Pool and
        // equally for a plain entry built as a CreepPool.
        EXPECT_EQ(dynamic_cast<CreepPool*>(pool) != nullptr, s.kind == PoolKind::Creep);
        // Every pool can hand out and take back an object, placeholder or real.
        Poolable* obj = pool->Get();
        ASSERT_NE(obj, nullptr);
        // A placeholder goes back through its own DestroyByPool, and other objects through the
        // pool's Release. Either way the active count has to return to 0.
        if (auto* placeholder = dynamic_cast<PlaceholderPoolable*>(obj))
            placeholder->DestroyByPool();
        else
            pool->Release(obj);
        EXPECT_EQ(pool->GetActiveCount(), 0);
    }
    for (const PoolSettings& s : table.mapPools)
        EXPECT_NE(spawner->GetMapPoolByGUID(s.guid), nullptr) << s.guid;
    // Creeps are the pools that are cleared when idle.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(dynamic_cast<CreepPool*>(spawner->GetEnemyPool(EnemyType(i))), nullptr) << i;
}

// An accessor wired to the wrong field would still return a working pool, so the check goes by the
// pool object's name, which Build takes from the settings. Names can differ between the two
// columns: RocketPool returns fireBallPool.
TEST_F(SpawnerTest, AccessorsWithTheirOwnNamesReturnTheirFieldsPool) {
    Spawner* spawner = Spawner::Build(nullptr, TestTable());
    // A pointer to a const member function lets one loop call every accessor on the same Spawner.
    struct Case {
        Pool* (Spawner::*accessor)() const;
        const char* field;
    };
    const Case cases[] = {
        {&Spawner::StraightBulletPool, "straightBulletPool"},
        {&Spawner::RocketPool, "fireBallPool"},
        {&Spawner::RocketFXPool, "fireBallExplosionFXPool"},
        {&Spawner::GBS001_Skill1_FireBall_Pool1, "GBS001_Skill1_FireBall_Pool"},
        {&Spawner::GBS001_Skill2_Fire_Pool1, "GBS001_Skill2_Fire_Pool"},
        {&Spawner::Gb002_Skill2_LightBall_Pool, "gb002_Skill2_LightBall_Pool"},
        {&Spawner::Gb004_Skill1_Bullet_Pool, "gb004_Skill1_Bullet_Pool"},
        {&Spawner::Gb004_Skill2_Bullet_Pool, "gb004_Skill2_Bullet_Pool"},
        {&Spawner::Gb005_Skill1_Bullet_Pool, "gb005_Skill1_Bullet_Pool"},
        {&Spawner::Gb005_Skill3_Effect2_Pool, "gb005_Skill3_Effect2_Pool"},
        {&Spawner::Gb006_Skill3_Effect_Pool, "gb006_Skill3_Effect_Pool"},
        {&Spawner::ButterFlyBullet, "butterFlyBullet"},
        {&Spawner::DangerArea2, "dangerArea2"},
        {&Spawner::BossDieEffectPool, "bossDieEffectPool"},
    };
    // A set drops repeats, so its size equals the number of cases only when no two accessors share
    // a pool.
    std::set<Pool*> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The parentheses around the member access are required: a call binds tighter than ->*, so
        // without them this does not compile.
        Pool* pool = (spawner->*c.accessor)();
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->gameObject().name(), c.field);
        distinct.insert(pool);
    }
    EXPECT_EQ(distinct.size(), std::size(cases));
}

// The expected pools come from FindPool by name, so a mapping shifted by one place shows up as a
// different pointer.
TEST_F(SpawnerTest, KindsMapToTheirPoolsAndValuesOutsideTheListToNone) {
    Spawner* spawner = Spawner::Build(nullptr, TestTable());
    for (int i = 0; i < 8; ++i) {
        // Field names count from 1 and enum values from 0: i = 0 gives enemySCR001Pool and i = 7
        // gives enemySCR008Pool.
        std::string field = "enemySCR00" + std::to_string(i + 1) + "Pool";
        EXPECT_EQ(spawner->GetEnemyPool(EnemyType(i)), spawner->FindPool(field)) << field;
        // Needed beside the equality above, because two failed look-ups would both be null and
        // compare equal.
        EXPECT_NE(spawner->GetEnemyPool(EnemyType(i)), nullptr);
    }
    for (int i = 0; i < 10; ++i) {
        // Keeps the number three digits wide: i = 8 gives enemyMBS009Pool and i = 9 gives
        // enemyMBS010Pool.
        std::string field = std::string(i < 9 ? "enemyMBS00" : "enemyMBS0") + std::to_string(i + 1) + "Pool";
        EXPECT_EQ(spawner->GetMiniBossPool(MiniBossType(i)), spawner->FindPool(field)) << field;
        EXPECT_NE(spawner->GetMiniBossPool(MiniBossType(i)), nullptr);
    }
    // Written out by hand because the item pool names follow no numbering. Blood, for example,
    // comes from healItemPool.
    const std::pair<ItemType, const char*> items[] = {
        {ItemType::EXP_Green_S, "itemGreenExpSPool"},
        {ItemType::EXP_Green_M, "itemGreenExpMPool"},
        {ItemType::EXP_Orange, "itemOrangeExpPool"},
        {ItemType::EXP_Violet, "itemVioletExpPool"},
        {ItemType::Coin, "coinItemPool"},
        {ItemType::CoinThree, "threeCoinItemPool"},
        {ItemType::CoinBag, "goldenBagItemPool"},
        {ItemType::Chest_Wood, "woodChestItemPool"},
        {ItemType::Chest_Gold, "itemGoldChestPool"},
        {ItemType::Bomb, "bombItemPool"},
        {ItemType::Blood, "healItemPool"},
        {ItemType::Magnet, "magnetItemPool"},
    };
    for (auto [type, field] : items) {
        EXPECT_EQ(spawner->GetItemPool(type), spawner->FindPool(field)) << field;
        EXPECT_NE(spawner->GetItemPool(type), nullptr);
    }
    // One list serves three enums that end at different values. 8 is skipped for mini bosses,
    // whose values run from 0 to 9, and 8 and 10 are skipped for items. -1, 12 and 1000 must give
    // null for all three.
    for (int outside : {-1, 8, 10, 12, 1000}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(spawner->GetEnemyPool(EnemyType(outside)), nullptr);
        if (outside != 8) {
            EXPECT_EQ(spawner->GetMiniBossPool(MiniBossType(outside)), nullptr);
        }
        if (outside != 8 && outside != 10) {
            EXPECT_EQ(spawner->GetItemPool(ItemType(outside)), nullptr);
        }
    }
    EXPECT_EQ(EnemyTypeName(EnemyType::SCR008), "SCR008");
    // 8 is one past the last enemy kind, so the name function is checked right at its upper edge.
    EXPECT_EQ(EnemyTypeName(EnemyType(8)), "Unknown");
}

TEST_F(SpawnerTest, GuidLookUpTakesTheFirstMatchingMapPoolExactly) {
    PoolTable table = TestTable();
    // tile-a stands at indexes 0 and 2 to show which one wins, and Tile-C has a capital letter so
    // that a look-up ignoring case would be caught.
    table.mapPools = {MapEntry("tile-a"), MapEntry("tile-b"), MapEntry("tile-a"), MapEntry("Tile-C")};
    Spawner* spawner = Spawner::Build(nullptr, table);
    Pool* firstA = spawner->GetMapPoolByGUID("tile-a");
    ASSERT_NE(firstA, nullptr);
    Poolable* tile = firstA->Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Guid(), "tile-a"); // tiles carry their pool's guid
    // One object after one Get shows that building the pool made none in advance.
    EXPECT_EQ(firstA->GetAllCount(), 1);

    // The number is the expected index in mapPools, or -1 for no match. tile-a must give 0 and not
    // 2, while a change of case, a trailing space or an empty guid finds nothing.
    const std::pair<const char*, int> cases[] = {
        {"tile-a", 0}, {"tile-b", 1}, {"Tile-C", 3}, {"tile-c", -1}, {"TILE-A", -1}, {"tile-a ", -1}, {"", -1},
    };
    for (auto [guid, index] : cases) {
        SCOPED_TRACE(guid);
        Pool* found = spawner->GetMapPoolByGUID(guid);
        if (index < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            // Map pools follow the single pools under the Spawner, in data order.
            Transform* expected = spawner->transform().GetChild(Spawner::PoolNames().size() + size_t(index));
            // Compares transforms because two pools carry the guid tile-a, and their place under
            // the Spawner tells them apart. With N single pools, tile-b at index 1 is child N + 1.
            EXPECT_EQ(&found->transform(), expected);
        }
    }
}

TEST_F(SpawnerTest, ASecondBuildInTheSameSceneKeepsTheFirstSpawner) {
    Spawner* first = Spawner::Build(nullptr, TestTable());
    // Counted after the first Build, so any object that the second one made and left behind would
    // raise the number.
    size_t objects = engine.ObjectCount();
    EXPECT_EQ(Spawner::Build(nullptr, TestTable()), first);
    EXPECT_EQ(engine.ObjectCount(), objects);
}

TEST_F(SpawnerTest, PoolPeaksReportTheLargestMadeCountPerPool) {
    EXPECT_TRUE(Spawner::PoolPeaks().empty()); // no Spawner yet
    PoolTable table = TestTable();
    table.mapPools = {MapEntry("tile")};
    Spawner* spawner = Spawner::Build(nullptr, table);
    Pool* bullets = spawner->StraightBulletPool();
    // Three objects are out at once, so the pool has to make three. The Get after the releases can
    // reuse one of them. The peak must therefore be 3, not 1 (in play at the end) or 4
    // (hand-outs).
    Poolable* a = bullets->Get();
    Poolable* b = bullets->Get();
    Poolable* c = bullets->Get();
    bullets->Release(a);
    bullets->Release(b);
    bullets->Release(c);
    bullets->Get();
    spawner->GetMapPoolByGUID("tile")->Get();

    nlohmann::json peaks = Spawner::PoolPeaks();
    // Each named pool has an entry even if it was never used, and the extra one is the map pool.
    EXPECT_EQ(peaks.size(), Spawner::PoolNames().size() + 1);
    // The default of -1 cannot be a real count, which keeps a missing entry apart from one
    // reported as 0.
    EXPECT_EQ(peaks.value("straightBulletPool", -1), 3);
    EXPECT_EQ(peaks.value("thunderEffectPool", -1), 0);
    EXPECT_EQ(peaks.value("mapPools[0]", -1), 1);
}

TEST_F(SpawnerTest, PlaceholdersFillOnlyTheMissingTemplatesAndReleaseToTheirPool) {
    const std::string real = "test/spawner/real-template";
    const std::string missing = "test/spawner/missing-template";
    Templates::Register(real, [] {
        auto* o = GameObject::Create("real");
        o->AddComponent<TestBullet>();
        return o;
    });
    PoolTable table = TestTable();
    // Only the first two pools change. The others keep kBulletTemplate, which the fixture has
    // registered, so they need no placeholder.
    table.pools[0].templateName = real;
    table.pools[1].templateName = missing;
    RegisterPlaceholderTemplates(table);
    ASSERT_TRUE(Templates::Has(missing));

    Spawner* spawner = Spawner::Build(nullptr, table);
    // Still a TestBullet, so registering the placeholders did not replace a template that was
    // already there.
    EXPECT_NE(dynamic_cast<TestBullet*>(spawner->FindPool(table.pools[0].name)->Get()), nullptr);
    Pool* pool = spawner->FindPool(table.pools[1].name);
    auto* placeholder = dynamic_cast<PlaceholderPoolable*>(pool->Get());
    ASSERT_NE(placeholder, nullptr);
    placeholder->DestroyByPool();
    // The second call must change nothing, as the object is already back. A double release would
    // show in the counts below, for example as 2 waiting objects.
    placeholder->DestroyByPool();
    EXPECT_EQ(pool->GetInactiveCount(), 1);
    EXPECT_EQ(pool->GetActiveCount(), 0);
    // The result is the number of templates added. The first call filled the gap, so a second run
    // over the same table adds none.
    EXPECT_EQ(RegisterPlaceholderTemplates(table), 0); // nothing left to fill
}

TEST_F(SpawnerTest, OverlayHasALinePerPoolThatMadeObjectsWhileItIsUp) {
    // The overlay is reached through static calls and is not part of the fixture, so the test
    // resets it here and again at its end to keep lines and visibility from reaching other tests.
    DevOverlay::Reset();
    // Returns the text of the named line, or a marker when there is none, so that a missing line
    // can be compared like any other text.
    auto line = [](std::string_view name) -> std::string {
        for (const auto& [n, text] : DevOverlay::Lines())
            if (n == name) return text;
        return "(none)";
    };
    // Uses frames of 0.05 s, shorter than the fixture's kFrame, to step closely around the
    // half-second refresh. The 1e-9 absorbs rounding in t: ten steps add up to slightly under 0.5,
    // and a plain t < s would run an eleventh frame.
    auto seconds = [this](double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05)
            engine.Frame(0.05);
    };
    Spawner* spawner = Spawner::Build(nullptr, TestTable());
    Pool* bullets = spawner->StraightBulletPool();
    Pool* coins = spawner->CoinItemPool();
    Poolable* a = bullets->Get();
    Poolable* b = bullets->Get();
    coins->Release(coins->Get()); // made one, none in play: still listed
    engine.Frame(0.1);
    EXPECT_TRUE(DevOverlay::Lines().empty()) << "nothing is counted while the overlay is hidden";

    DevOverlay::SetVisible(true);
    engine.Frame(0.1);
    // The text is objects in play over objects made: both bullets are out, and the one coin made
    // is back in its pool.
    EXPECT_EQ(line("pool/straightBulletPool"), "2/2");
    EXPECT_EQ(line("pool/coinItemPool"), "0/1");
    EXPECT_EQ(DevOverlay::Lines().size(), 2u) << "pools that never made anything have no line";

    bullets->Release(a);
    // Only 0.1 s after the first count, so the release of a must not show yet.
    engine.Frame(0.1);
    EXPECT_EQ(line("pool/straightBulletPool"), "2/2") << "held until the half second is up";
    // Brings the time since the first count to 0.6 s, past the refresh.
    seconds(0.5);
    EXPECT_EQ(line("pool/straightBulletPool"), "1/2");
    // Releasing b leaves no bullet in play, so ClearPool can empty the pool of both.
    bullets->Release(b);
    bullets->ClearPool(); // destroys the waiting objects: the pool is empty again
    // Longer than one refresh interval, so a new count falls within it wherever the last one was.
    seconds(0.6);
    EXPECT_EQ(line("pool/straightBulletPool"), "(none)") << "an emptied pool loses its line";
    EXPECT_EQ(line("pool/coinItemPool"), "0/1");

    DevOverlay::SetVisible(false);
    engine.Frame(0.1);
    EXPECT_TRUE(DevOverlay::Lines().empty()) << "hiding the overlay takes the lines away";

    DevOverlay::SetVisible(true);
    engine.Frame(0.1);
    // Makes sure there are lines to lose; otherwise the last check could pass on an overlay that
    // was empty anyway.
    ASSERT_FALSE(DevOverlay::Lines().empty());
    GameObject::Destroy(&spawner->gameObject());
    engine.Frame(0.1);
    EXPECT_TRUE(DevOverlay::Lines().empty()) << "the lines go with the Spawner";
    DevOverlay::Reset();
}

// [SECTION] Data errors

// The shipped file with one change, run through the registered data check.
std::vector<DataError> CheckWith(const std::function<void(nlohmann::json&)>& change) {
    // If the file cannot be opened or is not valid JSON, parse throws, and the test fails here
    // instead of checking empty data.
    std::ifstream in(std::filesystem::path(HORDE_SOURCE_DATA_DIR) / PoolTable::kFile);
    nlohmann::json data = nlohmann::json::parse(in);
    change(data);
    // The changed copy goes into a scratch folder, so the shipped file is only ever read. dir has
    // to live until CheckAll has returned, because the catalog reads from its path.
    ScratchDir dir;
    dir.Write(PoolTable::kFile, data.dump(2));
    // Holds this one table only, so errors from other data files cannot mix with the expected one.
    DataCatalog catalog;
    kPoolTable.Register(catalog);
    return catalog.CheckAll(dir.Path());
}

// Each change breaks one thing in the shipped data and must give exactly one error, so a mistake
// that sets off follow-on errors fails too.
TEST(PoolData, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* expected; // the start of the one error line
    };
    // The unknown pool is added as a copy, which leaves thunderEffectPool in place and makes the
    // new name the only error. The map cases use entries 0 to 2, so the shipped file must keep at
    // least three map pools.
    const std::vector<Case> cases{
        {"keep limit of zero", [](auto& d) { d["pools"]["straightBulletPool"]["maxSize"] = 0; },
         "data/pools.json: pools.straightBulletPool.maxSize: "},
        {"negative capacity", [](auto& d) { d["pools"]["coinItemPool"]["defaultCapacity"] = -1; },
         "data/pools.json: pools.coinItemPool.defaultCapacity: "},
        {"missing pool", [](auto& d) { d["pools"].erase("thunderEffectPool"); },
         "data/pools.json: pools.thunderEffectPool: missing field"},
        {"unknown pool", [](auto& d) { d["pools"]["thunderEfectPool"] = d["pools"]["thunderEffectPool"]; },
         "data/pools.json: pools.thunderEfectPool: "},
        {"misspelt setting", [](auto& d) { d["pools"]["bombItemPool"]["maxSzie"] = 3; },
         "data/pools.json: pools.bombItemPool.maxSzie: unknown field"},
        {"unknown kind", [](auto& d) { d["pools"]["enemySCR003Pool"]["kind"] = "creeps"; },
         "data/pools.json: pools.enemySCR003Pool.kind: "},
        {"missing template", [](auto& d) { d["pools"]["hitBloodEffect"].erase("template"); },
         "data/pools.json: pools.hitBloodEffect.template: missing field"},
        {"empty template", [](auto& d) { d["pools"]["hitBloodEffect"]["template"] = ""; },
         "data/pools.json: pools.hitBloodEffect.template: "},
        {"idle check on a plain pool", [](auto& d) { d["pools"]["spinnerPool"]["timeForCheckPool"] = 10; },
         "data/pools.json: pools.spinnerPool.timeForCheckPool: "},
        {"idle check of zero", [](auto& d) { d["pools"]["enemySCR001Pool"]["timeForCheckPool"] = 0; },
         "data/pools.json: pools.enemySCR001Pool.timeForCheckPool: "},
        {"map pool keep limit", [](auto& d) { d["mapPools"][1]["maxSize"] = "many"; },
         "data/pools.json: mapPools[1].maxSize: "},
        {"map guid used twice", [](auto& d) { d["mapPools"][2]["guid"] = d["mapPools"][0]["guid"]; },
         "data/pools.json: mapPools[2].guid: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto errors = CheckWith(c.change);
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].ToString());
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        // The text after the prefix is left free.
        EXPECT_EQ(errors[0].ToString().rfind(c.expected, 0), 0u) << errors[0].ToString();
    }
    // The unchanged file must pass, or the single error in a case above could come from the
    // shipped data and not from the change.
    EXPECT_TRUE(CheckWith([](auto&) {}).empty());
}

TEST(PoolData, ReadingKeepsTheCreepCheckTimeAndDefaultsTheMapGuid) {
    DataFile file = DataFile::Parse("data/pools.json", R"({
        "pools": { "enemySCR001Pool": { "template": "Enemy_SCR001", "kind": "creep",
                                        "defaultCapacity": 5, "maxSize": 50, "timeForCheckPool": 120 } },
        "mapPools": [ { "template": "Ground_Map_1", "defaultCapacity": 1, "maxSize": 2 } ] })");
    PoolTable table;
    auto errors = PoolTable::Read(file, table);
    // Only the missing pools are wrong.
    EXPECT_EQ(errors.size(), Spawner::PoolNames().size() - 1);
    // Entries that are valid are still stored when Read reports errors, so this pool can be
    // checked although the others are missing.
    const PoolSettings* creep = table.Find("enemySCR001Pool");
    ASSERT_NE(creep, nullptr);
    EXPECT_EQ(creep->kind, PoolKind::Creep);
    EXPECT_FLOAT_EQ(creep->timeForCheckPool, 120);
    EXPECT_EQ(creep->defaultCapacity, 5);
    ASSERT_EQ(table.mapPools.size(), 1u);
    // With no guid in the data, the entry takes its template name as guid.
    EXPECT_EQ(table.mapPools[0].guid, "Ground_Map_1");
}

} // namespace
