// The lucky wheel's rules on a made-up hero: the ring it fills, what the won
// lights pay, the running lights' stop, and the data file's refusals.
#include <algorithm>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Random.h"
#include "screens/LuckyWheelRules.h"
#include "skills/Utils.h"

namespace horde {
namespace {

// A hero's skills as a level table; upgrading adds at 1 or raises one level,
// and a super skill replaces its spell, as the hero does.
struct FakeHero {
    std::vector<std::pair<Type_Skill, int>> skills; // in the order the hero got them
    // Stands on its own: no level sets it, so a test can declare the hero full while a skill could
    // still be raised.
    bool full = false;
    // Keeps one entry per call, repeats included, so a test can check how often a skill was taken
    // out of the pool.
    std::vector<Type_Skill> removed;

    // A skill the hero doesn't hold reads as level 0, which is also how a spell reads once its
    // super skill has replaced it.
    int Level(Type_Skill s) const {
        for (auto& [t, l] : skills)
            if (t == s) return l;
        return 0;
    }
    // There is deliberately no cap at level 5 here: if the rules paid an upgrade to a full skill,
    // it would show up as level 6 and fail the test.
    void Upgrade(Type_Skill s) {
        for (auto& [t, l] : skills)
            if (t == s) {
                ++l;
                return;
            }
        // Reached only for a skill not yet held, so the spell leaves as its super skill arrives at
        // level 1. A second grant of the same super skill would return above with level 2, which
        // the once-only test would notice.
        if (IsSuperSkill(s)) std::erase_if(skills, [&](auto& e) { return e.first == SpellOfSuperSkill(s); });
        skills.push_back({s, 1});
    }
    // The callbacks hold a pointer to this hero and read it live, so the hero must outlive the
    // view and stay where it is. A payment made through the view is visible to the next call of
    // level.
    WheelSkills View() {
        return {.owned =
                    [this] {
                        // A fresh list for each call, so an upgrade that adds or erases skills
                        // can't disturb a caller still walking through it.
                        std::vector<Type_Skill> out;
                        for (auto& e : skills)
                            out.push_back(e.first);
                        return out;
                    },
                .level = [this](Type_Skill s) { return Level(s); },
                .upgrade = [this](Type_Skill s) { Upgrade(s); },
                .fullStar = [this] { return full; },
                .removeFromPool = [this](Type_Skill s) { removed.push_back(s); }};
    }
};

// Takes the first slots of the ring as the lights' prizes, in paying order. The count must not
// exceed kWheelSlots, as nothing checks it.
std::vector<Model_Item_Skill> Won(const std::array<Model_Item_Skill, kWheelSlots>& ring, int count) {
    return {ring.begin(), ring.begin() + count};
}

// [SECTION] Filling the ring

TEST(LuckyWheelFill, NothingLeftToRaiseFillsTheRingWithCoinBags) {
    struct Case {
        const char* name;
        FakeHero hero;
    };
    // Each hero blocks the prizes for a different reason. In the full star case SA001 is at level
    // 2 and could still rise, so the flag alone must turn the ring to coins.
    std::vector<Case> cases = {
        {"no skills", {}},
        {"full star", {{{Type_Skill::SA001, 2}}, true}},
        // Full level, but the buff of SA002 (SB008) is not owned: no super skill to earn.
        {"all at level 5", {{{Type_Skill::SA002, 5}, {Type_Skill::SB005, 5}}}},
        // Full level with its buff, but its super skill is held already.
        {"super held", {{{Type_Skill::SA002, 5}, {Type_Skill::SB008, 5}, {Type_Skill::SSA02, 1}}}},
        {"only a super skill", {{{Type_Skill::SSA03, 1}}}},
    };
    for (Case& c : cases) {
        Random random(7);
        std::vector<Type_Skill> supers;
        auto ring = FillWheelPrizes(c.hero.View(), random, supers);
        for (const Model_Item_Skill& p : ring)
            EXPECT_EQ(p, Model_Item_Skill(Type_Skill::Coin, 0)) << c.name;
        EXPECT_TRUE(supers.empty()) << c.name;
    }
}

// The two skills that can still rise share 16 slots evenly, 8 each, and every slot carries the
// level the hero has now, not the level it would reach.
TEST(LuckyWheelFill, OwnedSkillsAreDealtRoundTheRingAtTheirCurrentLevels) {
    FakeHero hero{{{Type_Skill::SA001, 2}, {Type_Skill::SB003, 4}, {Type_Skill::SA004, 5}}};
    Random random(3);
    std::vector<Type_Skill> supers;
    auto ring = FillWheelPrizes(hero.View(), random, supers);
    std::map<Type_Skill, int> count;
    for (const Model_Item_Skill& p : ring) {
        ++count[p.type_Skill];
        EXPECT_EQ(p.level, hero.Level(p.type_Skill)) << Type_SkillName(p.type_Skill);
    }
    // SA004 is full and its buff SB004 is not owned: it has no place.
    EXPECT_EQ(count, (std::map<Type_Skill, int>{{Type_Skill::SA001, 8}, {Type_Skill::SB003, 8}}));
}

// The spell must be at level 5, but its buff at level 3 is enough. The super skill is listed once
// in supers although it takes 8 slots, and its prize carries level 5 on the ring even though the
// hero will get it at level 1.
TEST(LuckyWheelFill, AnEarnedSuperSkillGoesOnTheRingOnce) {
    Type_Skill buff = Utils::Get_TypeBuff_Connect_With_Spell(Type_Skill::SA002);
    FakeHero hero{{{Type_Skill::SA002, 5}, {buff, 3}}};
    Random random(5);
    std::vector<Type_Skill> supers;
    auto ring = FillWheelPrizes(hero.View(), random, supers);
    EXPECT_EQ(supers, std::vector<Type_Skill>{Type_Skill::SSA02});
    EXPECT_EQ(std::ranges::count(ring, Model_Item_Skill(Type_Skill::SSA02, 5)), 8);
    EXPECT_EQ(std::ranges::count(ring, Model_Item_Skill(buff, 3)), 8);
}

// [SECTION] Paying

TEST(LuckyWheelPay, CoinBagsPayTheirCoinsEach) {
    // Full with no skills, so the ring holds nothing but bags. Paying bags leaves the hero
    // unchanged, which lets one hero and one ring serve all three light counts.
    FakeHero hero{{}, true};
    Random random(1);
    std::vector<Type_Skill> supers;
    auto ring = FillWheelPrizes(hero.View(), random, supers);
    for (int lights : {1, 3, 5}) {
        WheelPayout paid = PayWheelPrizes(Won(ring, lights), hero.View(), 50);
        EXPECT_EQ(paid.bagCoins, 50 * lights);
        EXPECT_EQ(int(paid.shown.size()), lights);
    }
    EXPECT_TRUE(hero.skills.empty());
}

// All three prizes say level 2, as they were dealt before any was paid. The payout has to ask the
// hero for the level at each light, or the second and third would repeat the first one's result.
TEST(LuckyWheelPay, ThreeLightsOnOneSpellRaiseItToFull) {
    FakeHero hero{{{Type_Skill::SA003, 2}}};
    Random random(9);
    std::vector<Type_Skill> supers;
    auto ring = FillWheelPrizes(hero.View(), random, supers);
    for (const Model_Item_Skill& p : ring)
        ASSERT_EQ(p, Model_Item_Skill(Type_Skill::SA003, 2));
    // The level each light finds when it pays.
    std::vector<int> readLevels;
    WheelSkills view = hero.View();
    // Replaces just the upgrade callback, noting the level before raising it. The other callbacks
    // still act on the same hero.
    view.upgrade = [&](Type_Skill s) {
        readLevels.push_back(hero.Level(s));
        hero.Upgrade(s);
    };
    WheelPayout paid = PayWheelPrizes(Won(ring, 3), view, 50);
    EXPECT_EQ(readLevels, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(hero.Level(Type_Skill::SA003), 5);
    EXPECT_EQ(paid.bagCoins, 0);
    EXPECT_EQ(paid.shown,
              (std::vector<Model_Item_Skill>{{Type_Skill::SA003, 3}, {Type_Skill::SA003, 4}, {Type_Skill::SA003, 5}}));
    // The skill is taken out of the pool with each of the three upgrades, not just with the one
    // that makes it full.
    EXPECT_EQ(hero.removed, std::vector<Type_Skill>(3, Type_Skill::SA003));
}

// The first light raises the skill from 4 to 5. The other two find it full and pay 50 each, hence
// 100.
TEST(LuckyWheelPay, ALightOnASkillMadeFullByAnEarlierLightPaysABag) {
    FakeHero hero{{{Type_Skill::SA003, 4}}};
    std::vector<Model_Item_Skill> won(3, {Type_Skill::SA003, 4});
    WheelPayout paid = PayWheelPrizes(won, hero.View(), 50);
    EXPECT_EQ(hero.Level(Type_Skill::SA003), 5);
    EXPECT_EQ(paid.bagCoins, 100);
}

TEST(LuckyWheelPay, ASuperSkillIsGrantedOnceAtLevelOne) {
    Type_Skill buff = Utils::Get_TypeBuff_Connect_With_Spell(Type_Skill::SA002);
    FakeHero hero{{{Type_Skill::SA002, 5}, {buff, 3}}};
    // One light of each kind: the first grants the super skill, the second finds it held and pays
    // a bag, the third raises the buff from 3 to 4.
    std::vector<Model_Item_Skill> won = {{Type_Skill::SSA02, 5}, {Type_Skill::SSA02, 5}, {buff, 3}};
    WheelPayout paid = PayWheelPrizes(won, hero.View(), 50);
    EXPECT_EQ(hero.Level(Type_Skill::SSA02), 1);
    EXPECT_EQ(hero.Level(Type_Skill::SA002), 0) << "the spell grew into its super skill";
    EXPECT_EQ(hero.Level(buff), 4);
    EXPECT_EQ(paid.bagCoins, 50) << "the second light on the same super skill";
    // The reward shows the level granted, 1, and not the 5 written on the ring's prize.
    EXPECT_EQ(paid.shown[0], Model_Item_Skill(Type_Skill::SSA02, 1));
}

TEST(LuckyWheelPay, RewardScreenOrder) {
    // Coin prizes numbered by their level stand for the winning order, so the returned levels tell
    // which prize went to which place. With three, prize 0 moves to the middle; with five, it
    // comes fourth.
    auto order = [](int n) {
        std::vector<Model_Item_Skill> v;
        for (int i = 0; i < n; ++i)
            v.push_back({Type_Skill::Coin, i});
        OrderForRewardScreen(v);
        std::vector<int> levels;
        for (auto& m : v)
            levels.push_back(m.level);
        return levels;
    };
    EXPECT_EQ(order(1), (std::vector<int>{0}));
    EXPECT_EQ(order(3), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(order(5), (std::vector<int>{2, 1, 3, 0, 4}));
}

// [SECTION] The running lights

constexpr float kFrame = 1.f / 60;
// The timing checks below are worked out from these numbers, so changing a value here means
// recomputing their limits.
const Model_Speed_Spin kSpeed{.speed_Spin = 0.05f,
                              .speed_Stop_Spin = 0.3f,
                              .time_Stop = 0.5f,
                              .speed_Hide_Spin = 0.05f,
                              .time_Start_Hide_Spin = 0.1f};
const std::vector<Status_Highlight> kTrail = {Status_Highlight::Status_1, Status_Highlight::Status_2,
                                              Status_Highlight::Status_3};

// The same prize in every slot makes the result independent of where the lights land; a test can
// then overwrite the one slot it cares about.
std::array<Model_Item_Skill, kWheelSlots> Ring(Model_Item_Skill m) {
    std::array<Model_Item_Skill, kWheelSlots> r;
    r.fill(m);
    return r;
}

// Runs frames until rest (or the limit); returns the time of rest.
float RunToRest(WheelSpin& spin, float& now, const std::array<Model_Item_Skill, kWheelSlots>& ring, int supers,
                float stopPressAt = -1, float limit = 30) {
    // The limit is a reading of the clock, not a duration, and now belongs to the caller and moves
    // on with each frame. A negative stopPressAt means no press; otherwise Stop is called again on
    // every frame from that time on. Running out of time gives -1, which fails the callers' checks
    // for a positive time.
    while (now < limit) {
        now += kFrame;
        if (stopPressAt >= 0 && now >= stopPressAt) spin.Stop();
        if (spin.Update(now, kFrame, ring, supers)) return now;
    }
    return -1;
}

TEST(LuckyWheelSpin, WithNoPressTheWheelStartsStoppingFiveSecondsAfterTheSpin) {
    WheelSpin spin;
    spin.Reset(kSpeed, kTrail, 3, 5);
    // Starting the clock at 10 shows that the five seconds count from the spin and not from zero.
    // It also leaves 0 free to mean "not stopping yet" in started.
    float now = 10;
    spin.Spin(now, 4);
    float started = 0;
    auto ring = Ring({Type_Skill::Coin, 0});
    while (now < 30 && !spin.atRest()) {
        now += kFrame;
        spin.Update(now, kFrame, ring, 0);
        if (spin.stopping() && started == 0) started = now;
    }
    EXPECT_NEAR(started - 10, 5, 2 * kFrame);
    // Stopping then takes (0.5 - 0.05) / 0.3 = 1.5 s.
    EXPECT_NEAR(now - started, 1.5f, 3 * kFrame);
    EXPECT_FLOAT_EQ(spin.coinShare(), 1);
}

TEST(LuckyWheelSpin, StopPressedAtOnceRestsSoonWithTheLightsSpreadAndLit) {
    WheelSpin spin;
    spin.Reset(kSpeed, kTrail, 5, 5);
    float now = 0;
    spin.Spin(now, 14);
    auto ring = Ring({Type_Skill::Coin, 0});
    float rest = RunToRest(spin, now, ring, 0, 0);
    ASSERT_GT(rest, 0);
    EXPECT_LT(rest, 2);
    EXPECT_FLOAT_EQ(spin.coinShare(), 1) << "the counter shows the full amount at rest";
    // A copy, because sorting must not change which light is which. The sort is needed since
    // unique finds only neighbouring duplicates.
    std::vector<int> heads = spin.heads();
    std::ranges::sort(heads);
    EXPECT_EQ(std::ranges::unique(heads).begin(), heads.end()) << "five different slots";
    // Five lit slots in all and every head on a lit one, with the heads all different, means no
    // lit slot is left over from the trail.
    int lit = 0;
    for (Status_Highlight h : spin.slots())
        lit += h == Status_Highlight::Status_1;
    EXPECT_EQ(lit, 5);
    for (int h : spin.heads())
        EXPECT_EQ(spin.slots()[size_t(h)], Status_Highlight::Status_1);
}

// Tries starts 0 to 14 with the super skill in the slot the spin starts from. Exactly one head
// must end there, so neither a miss nor two lights on one slot passes.
TEST(LuckyWheelSpin, AnEarnedSuperSkillIsWonByTheFirstLight) {
    for (int a = 0; a < 15; ++a) {
        auto ring = Ring({Type_Skill::SA001, 3});
        ring[size_t(a)] = {Type_Skill::SSA01, 5};
        WheelSpin spin;
        spin.Reset(kSpeed, kTrail, 3, 5);
        float now = 0;
        spin.Spin(now, a);
        ASSERT_GT(RunToRest(spin, now, ring, 1, 0.3f), 0);
        // The first light moves onto it, unless another light came to rest there.
        EXPECT_EQ(std::ranges::count(spin.heads(), a), 1) << "start " << a;
        EXPECT_EQ(spin.slots()[size_t(a)], Status_Highlight::Status_1);
    }
}

// An empty trail leaves no list entries to light or fade, and the wheel must still come to rest
// after the press at one second.
TEST(LuckyWheelSpin, ATrailWithNoEntriesStillStops) {
    WheelSpin spin;
    spin.Reset(kSpeed, {}, 1, 5);
    float now = 0;
    spin.Spin(now, 0);
    EXPECT_GT(RunToRest(spin, now, Ring({Type_Skill::Coin, 0}), 0, 1), 0);
}

// [SECTION] The data file

std::vector<std::string> ReadErrors(const nlohmann::json& j) {
    LuckyWheelData d;
    std::vector<std::string> out;
    for (const DataError& e : LuckyWheelData::Read(DataFile::Parse("data/lucky_wheel.json", j.dump()), d))
        out.push_back(e.ToString());
    return out;
}

nlohmann::json ShippedFile() {
    std::ifstream in(std::string(HORDE_SOURCE_DATA_DIR) + "/lucky_wheel.json");
    return nlohmann::json::parse(in);
}

TEST(LuckyWheelData, TheShippedFileReads) { EXPECT_EQ(ReadErrors(ShippedFile()), std::vector<std::string>{}); }

TEST(LuckyWheelData, RefusalsNameFileRecordAndField) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* path;
    };
    // One bad value per case. A wrong entry is reported by its index from 0, so "Glow" is
    // trail[1], while a trail with too many entries is reported as a whole.
    std::vector<Case> cases = {
        {"speedStopSpin", 0, "sizes.Total_3.speedStopSpin"},
        {"speedSpin", 0.6, "sizes.Total_3.speedSpin"},
        {"timeStartHideSpin", 0.7, "sizes.Total_3.timeStartHideSpin"},
        {"trail", nlohmann::json::array({"Status_1", "Glow"}), "sizes.Total_3.trail[1]"},
        {"trail", nlohmann::json(std::vector<std::string>(6, "Status_2")), "sizes.Total_3.trail"},
    };
    for (const Case& c : cases) {
        // Starts again from the shipped file, so the damage of one case doesn't carry over and a
        // single error can be expected.
        nlohmann::json j = ShippedFile();
        j["sizes"]["Total_3"][c.field] = c.value;
        std::vector<std::string> errors = ReadErrors(j);
        // Has to stop the test on failure, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.field;
        EXPECT_NE(errors[0].find("data/lucky_wheel.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
    }
}

} // namespace
} // namespace horde
