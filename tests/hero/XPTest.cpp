// Experience and levels: the five formulas, the two ways of counting, the
// rounding of scaled amounts, refusals, the maximum level, the log lines and
// the order of events, and the check of the authored records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hero/DataXPFormula.h"
#include "hero/DataXPReceive.h"
#include "hero/XPData.h"
#include "hero/XPGranter.h"
#include "hero/XPReceiver.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/data/DataFile.h"

namespace horde {
namespace {

// [SECTION] Formulas

struct FormulaCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    std::shared_ptr<DataXPFormula> formula;
    // The levels include ones outside the normal climb, such as 0 for Flat and -1 for DnD, to pin
    // what a formula returns there.
    std::vector<std::pair<int, int>> levels; // level, Formula(level)
};

std::shared_ptr<DataXPFormula> Flat(int perLevel) {
    auto f = std::make_shared<DataXPFormulaFlat>();
    f->xpPerLevel = perLevel;
    return f;
}
std::shared_ptr<DataXPFormula> Exponential(int growth) {
    auto f = std::make_shared<DataXPFormulaExponential>();
    f->growthModifier = growth;
    return f;
}
std::shared_ptr<DataXPFormula> Growth(float growth) {
    auto f = std::make_shared<DataXPFormulaGrowth>();
    f->growthModifier = growth;
    return f;
}
std::shared_ptr<DataXPFormula> Square(float growth) {
    auto f = std::make_shared<DataXPFormulaSquare>();
    f->growthModifier = growth;
    return f;
}
// The table is indexed by level: in {0, 10, 30, 60}, level 1 gives 10 and level 3 gives 60. A
// level outside the table, such as 4 or -1, gives 0 rather than an error, and the tests of stalled
// tables further down build on that.
std::shared_ptr<DataXPFormula> DnD(std::vector<int32_t> table) {
    auto f = std::make_shared<DataXPFormulaDnD>();
    f->expData.expLevels = std::move(table);
    return f;
}

class Formula : public testing::TestWithParam<FormulaCase> {};

TEST_P(Formula, GivesPerLevel) {
    for (auto [level, xp] : GetParam().levels)
        EXPECT_EQ(GetParam().formula->Formula(level), xp) << "level " << level;
}

// Worked values: Exponential with 100 gives 100 x level x level, so level 3 is 900. Growth with
// 1.5 gives 75 x level x level, so level 2 is 300. For Square, 1 / 0.05 is 20, and 20 xor 2 is 22;
// level 2 gives 40 xor 2 = 42.
INSTANTIATE_TEST_SUITE_P(Kinds, Formula,
                         testing::Values(FormulaCase{"Flat", Flat(100), {{0, 0}, {1, 100}, {9, 900}}},
                                         FormulaCase{
                                             "Exponential", Exponential(100), {{1, 100}, {3, 900}, {10, 10000}}},
                                         FormulaCase{"Growth", Growth(1.5f), {{1, 75}, {2, 300}, {3, 675}}},
                                         // Not a square: level / 0.05 xor 2.
                                         FormulaCase{"Square", Square(0.05f), {{1, 22}, {2, 42}, {3, 62}}},
                                         FormulaCase{"DnD", DnD({0, 10, 30, 60}), {{1, 10}, {3, 60}, {4, 0}, {-1, 0}}}),
                         [](const testing::TestParamInfo<FormulaCase>& info) { return info.param.name; });

// The normal kind reads Formula(n) as a running total, so level 3 spans 200 to 300. The
// alternative kind reads it as the cost of that level alone, counted from 0, so the total through
// level 3 is 100 + 200 + 300 = 600.
TEST(FormulaValues, NormalAndAlternativeReadTheFormulaDifferently) {
    auto f = Flat(100);
    DataXPReceiveNormal normal;
    DataXPReceiveAlternative alternative;
    EXPECT_EQ(f->StartingXP(3, &normal), 200);
    EXPECT_EQ(f->StartingXP(3, &alternative), 0);
    EXPECT_EQ(f->TotalXP(3, &normal), 300);
    EXPECT_EQ(f->TotalXP(3, &alternative), 600);
    EXPECT_EQ(f->DifferenceXP(3, &normal), 100);
    EXPECT_EQ(f->DifferenceXP(3, &alternative), 300);
    // Reaching level 10 means completing level 9: Formula(9) = 900 for the normal kind, and 100 +
    // 200 + ... + 900 = 4500 for the alternative.
    EXPECT_EQ(f->MaxLevelAcquiredXP(10, &normal), 900);
    EXPECT_EQ(f->MaxLevelAcquiredXP(10, &alternative), 4500);
    EXPECT_EQ(f->MaxLevelAcquiredXP(10, nullptr), 900); // no receiver: the normal rule
    EXPECT_EQ(f->Level(99, &normal), 1);
    // 250 has passed the totals 100 and 200 but not 300, which leaves level 3.
    EXPECT_EQ(f->Level(250, &normal), 3);
    EXPECT_EQ(f->Level(250, &alternative), 2); // 100 for level 1, then 150 of 200
    // Exactly meeting a requirement is enough to level up: 100 + 200 uses up all 300.
    EXPECT_EQ(f->Level(300, &alternative), 3);
    // A table that stops growing stops the climb at the receiver's maximum.
    EXPECT_EQ(DnD({0, 10})->Level(50, &normal), normal.maxLevel);
}

// [SECTION] Receiving

class Receiving : public testing::Test {
protected:
    // The sink captures this fixture, so the previous one has to be put back in TearDown before
    // the fixture is destroyed. Until then every log line lands in lines, including any written
    // while objects are built, which is why tests clear it before comparing.
    void SetUp() override {
        previousSink = Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { Log::SetSink(previousSink); }

    // A receiver on an object named "Hero" with a fresh record of the kind.
    template <class Kind> XPReceiver* Make(std::shared_ptr<DataXPFormula> formula, int maxLevel = 10) {
        // A new record for each call, because level and XP live in the record and not in the
        // receiver; reusing one would carry progress from one case to the next. A second call in
        // the same test replaces record and receiver, but events, lines and set keep what they
        // held.
        record = std::make_shared<Kind>();
        record->name = "HeroXP";
        record->selectedXPFormula = std::move(formula);
        record->maxLevel = maxLevel;
        // The fields are assigned after AddComponent but before EndConstruction, so they are in
        // place when the receiver is enabled and registers itself in the set.
        engine.BeginConstruction();
        auto* o = GameObject::Create("Hero");
        receiver = o->AddComponent<XPReceiver>();
        receiver->xpCalculationMethod = record;
        receiver->canReceiveXPSet = set;
        engine.EndConstruction();
        // Subscribed only after construction has ended, so events raised while the receiver is
        // being enabled are not recorded. Each handler reads the receiver at the moment of the
        // event, which lets a test check the state a listener sees and not just the order.
        subs.push_back(
            receiver->OnLevelUp().Subscribe([this] { events.push_back("up " + std::to_string(receiver->Level())); }));
        subs.push_back(receiver->OnLevelMaxReached().Subscribe([this] { events.push_back("max"); }));
        subs.push_back(receiver->OnXPChanged().Subscribe(
            [this] { events.push_back("changed " + std::to_string(receiver->Progress())); }));
        subs.push_back(receiver->OnXPReset().Subscribe([this] { events.push_back("reset"); }));
        return receiver;
    }

    // Declared before subs, so it is destroyed after them.
    Engine engine;
    std::shared_ptr<CanReceiveXPRuntimeSet> set = std::make_shared<CanReceiveXPRuntimeSet>();
    std::shared_ptr<DataXPReceive> record;
    XPReceiver* receiver = nullptr;
    std::vector<Subscription> subs;
    std::vector<std::string> events, lines;
    Log::Sink previousSink;
};

// 250 passes the totals 100 and 200 and stops short of 300. Progress is measured inside the
// current level: (250 - 200) / (300 - 200) = 0.5.
TEST_F(Receiving, NormalKindRaisesTwoLevelsFromOneReceive) {
    Make<DataXPReceiveNormal>(Flat(100));
    EXPECT_EQ(receiver->Level(), 1);
    EXPECT_EQ(receiver->RequiredXP(), 100);
    EXPECT_EQ(receiver->MaxXP(), 900);
    receiver->ReceiveXP(250);
    EXPECT_EQ(receiver->Level(), 3);
    EXPECT_EQ(receiver->RequiredXP(), 300);
    EXPECT_EQ(receiver->PreviouslyRequiredXP(), 200);
    EXPECT_EQ(receiver->MissingXP(), 50);
    EXPECT_FLOAT_EQ(receiver->Progress(), 0.5f);
    // Every level-up first, each seeing its new level; the change once at the end with progress updated.
    EXPECT_EQ(events, (std::vector<std::string>{"up 2", "up 3", "changed 0.500000"}));
}

// Level 1 costs 100, so 150 of the 250 is left over towards the 200 of level 2, and progress is
// 150 / 200 = 0.75. CurrentXP restarts with each level here, hence the previous requirement of 0.
TEST_F(Receiving, AlternativeKindCarriesTheSurplusIntoTheNewLevel) {
    Make<DataXPReceiveAlternative>(Flat(100));
    EXPECT_EQ(receiver->MaxXP(), 4500);
    receiver->ReceiveXP(250);
    EXPECT_EQ(receiver->Level(), 2);
    EXPECT_EQ(receiver->CurrentXP(), 150);
    EXPECT_EQ(receiver->RequiredXP(), 200);
    EXPECT_EQ(receiver->MissingXP(), 50);
    EXPECT_EQ(receiver->PreviouslyRequiredXP(), 0);
    EXPECT_FLOAT_EQ(receiver->Progress(), 0.75f);
    EXPECT_EQ(events, (std::vector<std::string>{"up 2", "changed 0.750000"}));
}

// The new total is rounded, not the scaled amount: from 1, adding 1.5 gives 2.5 and rounds to 2,
// while rounding the amount first would give 1 + 2 = 3. The other cases are 1.5 to 2, 4.5 to 4 and
// 7.5 to 8.
TEST_F(Receiving, ScaledAmountsRoundHalvesToEven) {
    struct Case {
        int start, amount, expected;
    };
    for (Case c : {Case{0, 1, 2}, Case{1, 1, 2}, Case{0, 3, 4}, Case{0, 5, 8}}) {
        // A requirement of 1000 keeps these small amounts far from a level-up, so only the
        // rounding shows.
        Make<DataXPReceiveNormal>(Flat(1000));
        record->difficultyMultiplier = 1.5f;
        // Both counters start from the same value because each is scaled and rounded by itself.
        record->CurrentXP = c.start;
        record->AcquiredXP = c.start;
        receiver->ReceiveXP(c.amount);
        EXPECT_EQ(receiver->CurrentXP(), c.expected) << c.start << " + 1.5 x " << c.amount;
        EXPECT_EQ(receiver->AcquiredXP(), c.expected);
    }
}

TEST_F(Receiving, RefusalsChangeNothingAndRaiseNothing) {
    Make<DataXPReceiveNormal>(Flat(100));
    events.clear();
    lines.clear();
    for (int amount : {0, -5}) {
        // Both overloads are called for each amount, which makes the four log lines expected
        // below. Only the one that takes a granter reports the refusal as a result.
        receiver->ReceiveXP(amount);
        EXPECT_FALSE(receiver->ReceiveXP(amount, &receiver->gameObject()));
    }
    EXPECT_EQ(receiver->CurrentXP(), 0);
    EXPECT_EQ(receiver->AcquiredXP(), 0);
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(lines.size(), 4u);
    for (auto& l : lines)
        EXPECT_EQ(l, "Granted XP cannot be zero or a negative number.");
}

TEST_F(Receiving, LogLinesNameReceiverAmountAndGranter) {
    Make<DataXPReceiveNormal>(Flat(100));
    engine.BeginConstruction();
    GameObject* granter = GameObject::Create("Shrine");
    engine.EndConstruction();
    // Drops whatever was logged during construction, since the comparison below covers the whole
    // list.
    lines.clear();
    receiver->ReceiveXP(25);
    EXPECT_TRUE(receiver->ReceiveXP(30, granter));
    EXPECT_EQ(lines, (std::vector<std::string>{"Hero is granted 25 XP.", "Hero is granted 30 XP by Shrine."}));
}

// The grant of 1000 is cut to the 200 that the maximum level needs. The maximum event comes after
// the last level-up and before the single change event.
TEST_F(Receiving, TheMaximumLevelStopsReceiving) {
    Make<DataXPReceiveNormal>(Flat(100), 3); // MaxXP = Formula(2) = 200
    receiver->ReceiveXP(1000);
    EXPECT_EQ(receiver->Level(), 3);
    EXPECT_EQ(receiver->AcquiredXP(), 200);
    EXPECT_EQ(events, (std::vector<std::string>{"up 2", "up 3", "max", "changed 1.000000"}));
    EXPECT_FLOAT_EQ(receiver->ProgressOverall(), 1);
    events.clear();
    lines.clear();
    EXPECT_FALSE(receiver->ReceiveXP(10, &receiver->gameObject()));
    EXPECT_TRUE(events.empty());
    // The refusal line is the only one, so a full receiver does not also log the amount as
    // granted.
    EXPECT_EQ(lines, (std::vector<std::string>{"Max XP reached, stopping receiving XP."}));
}

TEST_F(Receiving, ProgressAtTheMaximumFollowsTheRecordsChoice) {
    for (bool zero : {false, true}) {
        Make<DataXPReceiveAlternative>(Flat(100), 2);
        // Set after the receiver is built: the choice is read from the record when the maximum is
        // reached, not copied at construction.
        record->setProgressToZeroOnReachingMaxLevel = zero;
        receiver->ReceiveXP(500);
        EXPECT_EQ(receiver->Level(), 2);
        EXPECT_FLOAT_EQ(receiver->Progress(), zero ? 0 : 1);
        EXPECT_FLOAT_EQ(receiver->ProgressOverall(), zero ? 0 : 1);
    }
}

TEST_F(Receiving, AFormulaOfZeroJumpsToTheMaximumAtOnce) {
    Make<DataXPReceiveNormal>(DnD({0, 0, 0}), 5);
    // Formula(4) = 0, so MaxXP is 0 and the record counts as full from the start.
    EXPECT_FALSE(receiver->ReceiveXP(1, nullptr));
    // The alternative kind sums the levels, so MaxXP is 10 + 0 + 0 + 0 = 10 and the record can
    // still receive. The 10 completes level 1, and each later level costs 0, so the climb runs on
    // to level 5 with an event for each step.
    Make<DataXPReceiveAlternative>(DnD({0, 10, 0, 0, 0, 0}), 5);
    receiver->ReceiveXP(10);
    EXPECT_EQ(receiver->Level(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"up 2", "up 3", "up 4", "up 5", "max", "changed 1.000000"}));
}

TEST_F(Receiving, ResetAndTheRuntimeSet) {
    Make<DataXPReceiveNormal>(Flat(100));
    EXPECT_EQ(set->Items, (std::vector<IXPReceive*>{receiver}));
    receiver->ReceiveXP(150);
    events.clear();
    receiver->ResetXP();
    EXPECT_EQ(receiver->Level(), 1);
    EXPECT_EQ(receiver->CurrentXP(), 0);
    EXPECT_EQ(receiver->MissingXP(), 100);
    // A reset raises its own event only, with no change event, although level and XP both went
    // back.
    EXPECT_EQ(events, (std::vector<std::string>{"reset"}));
    receiver->gameObject().SetActive(false);
    EXPECT_TRUE(set->Items.empty());
}

TEST_F(Receiving, GranterGivesToEverySetMemberOneIntervalAfterEnabling) {
    Make<DataXPReceiveNormal>(Flat(100));
    auto method = std::make_shared<DataXPGrantAllInRuntimeSet>();
    // The shared set is the only link between granter and receiver: the receiver adds itself when
    // enabled, and the method reads the members from there.
    method->canReceiveXPSet = set;
    engine.BeginConstruction();
    auto* g = GameObject::Create("Shrine")->AddComponent<XPGranter>();
    g->xpGrantMethod = method;
    g->useInterval = true;
    g->interval = 0.5f;
    g->experience = 7;
    engine.EndConstruction();
    for (int i = 0; i < 20; ++i)
        engine.Frame(1.0 / 60); // a third of a second
    // Still 0 after 0.33 s, so enabling the granter does not give a first grant at once.
    EXPECT_EQ(receiver->CurrentXP(), 0);
    for (int i = 0; i < 50; ++i)
        engine.Frame(1.0 / 60); // 70 frames = 1.17 s: two grants
    // The grants fall at about 0.5 s and 1.0 s, 7 XP each. Stopping at 1.17 s keeps clear of both
    // the second grant and the third at 1.5 s, so small timing differences do not matter.
    EXPECT_EQ(receiver->CurrentXP(), 14);
}

// [SECTION] The authored records

std::vector<std::string> CheckXP(const std::string& text) {
    // The text is parsed directly; the path given here is what the messages start with. Errors
    // gather in file during both the parse and the read, so they are collected only after Read.
    DataFile file = DataFile::Parse("data/xp.json", text);
    XPData::Read(file);
    std::vector<std::string> out;
    for (auto& e : file.Errors())
        out.push_back(e.ToString());
    return out;
}

TEST(XPRecords, TheCheckNamesTheFaultyRecord) {
    struct Case {
        const char* records;
        const char* error;
    };
    // An object left open on purpose: each case adds its own sections and the caller appends the
    // closing brace. The formula, set and grant method defined here are valid, so the one fault in
    // each case is the one it names.
    const std::string head = R"({"formulas": {"F": {"kind": "flat"}}, "runtimeSets": ["S"],
        "grantMethods": {"G": {"kind": "allInRuntimeSet", "runtimeSet": "S"}}, )";
    for (Case c : {
             Case{R"("receives": {"Bare": {"kind": "normal"}})",
                  "data/xp.json: receives.Bare: receive record \"Bare\" has no formula"},
             Case{R"("receives": {"Flat": {"kind": "normal", "formula": "F", "maxLevel": 0}})",
                  "data/xp.json: receives.Flat.maxLevel: receive record \"Flat\" needs a maxLevel of 1 or more, got 0"},
             Case{R"("receives": {"R": {"kind": "normal", "formula": "F"}}, "receivers": {"Hero": {"receive": "R"}})",
                  "data/xp.json: receivers.Hero: receiver \"Hero\" has no runtime set"},
             Case{R"("receives": {}, "receivers": {"Hero": {"runtimeSet": "S"}})",
                  "data/xp.json: receivers.Hero: receiver \"Hero\" has no receive record"},
             Case{R"("receives": {}, "granters": {"Shrine": {"experience": 5}})",
                  "data/xp.json: granters.Shrine: granter \"Shrine\" has no grant method"},
             Case{R"("receives": {}, "granters": {"Shrine": {"grantMethod": "G", "experience": 0}})",
                  "data/xp.json: granters.Shrine: granter \"Shrine\" needs an experience of 1 or more, got 0"},
             Case{R"("receives": {}, "granters": {"Shrine": {"grantMethod": "G", "useInterval": true, "interval": 0}})",
                  "data/xp.json: granters.Shrine: granter \"Shrine\" uses an interval, which must be above 0, got 0"},
         }) {
        // Comparing with a list of one also checks that a single fault does not set off further
        // messages.
        EXPECT_EQ(CheckXP(head + c.records + "}"), (std::vector<std::string>{c.error})) << c.records;
    }
    // The same record without the fault passes; an interval is not needed when none is used.
    EXPECT_TRUE(CheckXP(head + R"("receives": {"R": {"kind": "normal", "formula": "F", "maxLevel": 3}},
        "receivers": {"Hero": {"receive": "R", "runtimeSet": "S"}},
        "granters": {"Shrine": {"grantMethod": "G", "interval": 0}}})")
                    .empty());
}

TEST(XPRecords, TheShippedHeroStartsEveryRunAtLevelOne) {
    XPData data;
    ASSERT_TRUE(kXPTable.Read(HORDE_SOURCE_DATA_DIR, data).empty());
    ASSERT_TRUE(data.receivers.count("Hero"));
    EXPECT_TRUE(data.receivers["Hero"].resetXPWhenEnabled);
    auto record = data.receives[data.receivers["Hero"].receive];
    ASSERT_TRUE(record && record->selectedXPFormula);
    // Left over from an earlier run, the shared record is reset when the hero's receiver is enabled.
    record->Level = 7;
    record->RequiredXP = 999;
    // Declared after data, so the engine is destroyed first and the records outlive it.
    Engine engine;
    engine.BeginConstruction();
    auto* r = GameObject::Create("Hero")->AddComponent<XPReceiver>();
    // Must come before EndConstruction: the reset happens on enabling and needs the record already
    // attached, otherwise the stale level 7 would remain.
    ASSERT_TRUE(data.Configure(*r, "Hero"));
    engine.EndConstruction();
    EXPECT_EQ(r->Level(), 1);
    EXPECT_GT(r->RequiredXP(), 0);
    EXPECT_GE(r->MaxLevel(), 30); // room to level through a 20-minute run
}

} // namespace
} // namespace horde
