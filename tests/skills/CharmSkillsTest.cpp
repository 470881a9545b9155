// The eight passive charms on a hero in a small scene: the one PercentSum
// bonus each stat charm holds, what follows its changes (health, rescaling,
// restarted timers), Ruby Heart's heals, Magnet's picker size, death and
// revive, and data/charms.json with its errors and its agreement with the
// level texts of both languages.
#include "SkillTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <regex>

#include <nlohmann/json.hpp>

#include "app/DataChecks.h"
#include "hero/PlayerHealthBar.h"
#include "pickups/ItemPicker.h"
#include "platform/Trace.h"
#include "platform/data/DataCatalog.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/CharmData.h"
#include "skills/MagicFlareSkill.h"
#include "skills/MagnetSkill.h"
#include "skills/RubyHeartSkill.h"
#include "skills/SacredFlameSkill.h"
#include "skills/SandClockSkill.h"
#include "skills/SaphireHeartSkill.h"
#include "skills/SorcererBootSkill.h"
#include "skills/SpaceCharmSkill.h"
#include "skills/Utils.h"
#include "skills/WindCharmSkill.h"

using namespace horde;
using namespace horde::test;

namespace {

// A skill that only counts how often the hero asked it to rescale or restart its timer.
class CountingSkill : public SkillBase {
public:
    void ActiveSkill() override { isActive = true; }
    void DeactiveSkill() override { isActive = false; }
    void UpgradeSkill() override {}
    // The two hooks only count, so a test can tell how many times the hero passed a rescale or a
    // timer restart on to its skills.
    void UpdateCountDown() override { ++countDowns; }
    void UpdateScale() override { ++rescales; }
    int countDowns = 0, rescales = 0;
};

// The hero's stat each stat charm changes.
using StatOf = ModifiableStat& (*)(PlayerBase&);
// Plain functions with one signature, so a table row can hold a pointer to any of them and one
// loop can run over six different stats.
ModifiableStat& DamageOf(PlayerBase& h) { return h.Damage(); }
ModifiableStat& SpeedOf(PlayerBase& h) { return h.Speed(); }
ModifiableStat& MaxHpOf(PlayerBase& h) { return h.MaxHp(); }
ModifiableStat& SizeOf(PlayerBase& h) { return h.SkillSizeA(); }
ModifiableStat& DurationOf(PlayerBase& h) { return h.SkillDuration(); }
ModifiableStat& CountDownOf(PlayerBase& h) { return h.SkillCountDown(); }

// One row per stat charm. The sign multiplies the charm's fraction: with 0.2 beside another bonus
// of 0.1, a stat ends at base x (1.1 + 0.2) = 1.3, but the wind charm's at base x (1.1 - 0.2) =
// 0.9.
struct StatCharmCase {
    const char* id;
    StatOf stat;
    float sign; // the wind charm lowers its stat
};
// SB001 and SB003 are absent because their effect is watched elsewhere: on the hero's health and
// on the picker's scale.
const StatCharmCase kStatCharms[] = {
    {"SB008", DamageOf, 1}, {"SB002", SpeedOf, 1},    {"SB005", MaxHpOf, 1},
    {"SB004", SizeOf, 1},   {"SB006", DurationOf, 1}, {"SB007", CountDownOf, -1},
};

// The upgrade test expects one trace for each entry here, and the data file tests give each entry
// a skill record, so a change to this list changes what they expect.
const char* const kCharmIds[] = {"SB001", "SB002", "SB003", "SB004", "SB005", "SB006", "SB007", "SB008"};

// The magic flare the hero holds in every charm scene.
struct FlareNumbers : NoNumbers {
    // At 100 percent the flare's hit equals the hero's damage, so a damage bonus can be read off
    // the spell without another factor.
    static constexpr float sizeA = 1, damagePercent = 100, bulletSpeed = 20, bulletRate = 0.1f;
    static constexpr int bulletNumber = 1;
};

// Runs each test against its own charm fractions: the global charm table is emptied for the test
// and put back afterwards, so nothing leaks into the next one.
class CharmScene : public SkillSceneFixture<FlareNumbers> {
protected:
    CharmScene() {
        // Must come before the clear below, or the destructor would restore an empty table.
        m_savedCharms = CharmDataTable::Global().charms;
        CharmDataTable::Global().charms.clear();
        // Called from this class's own constructor body, where virtual calls already reach the
        // overrides below and the members they fill have had their initial values. The one level
        // of SA003 has a cooldown of 1, which the flare's timing test counts from.
        BuildScene({.skills = std::vector<SkillData>{MakeSkillData("SA003", {{.coolDown = 1}})}});
        // Turned on and emptied after the scene is built, so a test that counts events sees only
        // its own.
        Trace::KeepInMemory(true);
        Trace::ClearKept();
    }
    ~CharmScene() override {
        Trace::KeepInMemory(false);
        Trace::ClearKept();
        CharmDataTable::Global().charms = m_savedCharms;
    }

    // A body the hero moves by, as in the game.
    void FitHeroObject(GameObject& heroObject) override {
        // The hero must neither fall nor be turned by a contact, hence no gravity and a fixed
        // rotation. FitHero hands this body to the hero, so the body has to exist by then.
        m_heroBody = heroObject.AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
        m_heroBody->SetGravityScale(0);
        m_heroBody->SetFixedRotation(true);
        heroObject.AddComponent<CircleCollider2D>(0.35f);
    }
    // The hero's speed and health at round numbers too, its health bar and its item picker.
    void FitHero(GameObject& heroObject) override {
        hero->_rigidbody2D = m_heroBody;
        for (ModifiableStat* s : {&hero->speed, &hero->maxHp})
            s->SetBaseValue(10);
        auto* barObject = GameObject::Create("HealthBar", &heroObject.transform());
        hero->healthBar = barObject->AddComponent<PlayerHealthBar>();
        // Kept in a member because the health tests read the drawn share of the bar back from this
        // sprite's _ClipRight.
        fill = GameObject::Create("Fill", &barObject->transform())->AddComponent<SpriteRenderer>("white", "Player");
        hero->healthBar->fillSprite = fill;
        picker = ItemPicker::AddTo(heroObject, hero);
    }

    // The charm's records as the templates will read them: `levels` levels in
    // the skill table (the fractions' count unless given) and these fractions.
    void SetCharmData(const std::string& id, std::vector<float> fractions, int levels = -1) {
        // Leaves exactly one record per id in each table. A loop can therefore take the same charm
        // again with other fractions, while the records of other charms stay, as the death test
        // needs when it holds several at once.
        SkillData record;
        record.skillID = id;
        // A negative count means one level per fraction. With three fractions and levels = 2 the
        // record has two levels, so the last levelNumber is 1 and the third fraction is out of
        // reach.
        record.skillLevelDatas.resize(size_t(levels < 0 ? int(fractions.size()) : levels));
        auto& skills = SkillDataTable::Global().skills;
        std::erase_if(skills, [&](const SkillData& s) { return s.skillID == id; });
        skills.push_back(record);
        auto& charms = CharmDataTable::Global().charms;
        std::erase_if(charms, [&](const CharmLevels& c) { return c.skillID == id; });
        charms.push_back({id, std::move(fractions)});
    }

    // Takes the charm as a card does, with these fractions.
    template <class T = CharmSkill> T* Take(const std::string& id, std::vector<float> fractions, int levels = -1) {
        // The data goes in before AddSkill, because the charm is made and activated from it there.
        // The result is null when the skill found is not a T, so a wrong class shows up in the
        // caller's check.
        SetCharmData(id, std::move(fractions), levels);
        system->AddSkill(id, hero);
        return dynamic_cast<T*>(hero->skills.Find(id));
    }

    // Everything a charm can change on the hero, to see that a step changed nothing.
    std::vector<float> HeroState() const {
        // Fourteen numbers: value and modifier count of six stats, then health and the picker's
        // scale. Two snapshots are compared exactly, so a single leftover is enough to make them
        // differ.
        std::vector<float> state;
        for (const ModifiableStat* s : {&hero->damage, &hero->speed, &hero->maxHp, &hero->skillCountDown,
                                        &hero->skillDuration, &hero->skillSizeA}) {
            state.push_back(s->Value());
            // The count shows what the value can hide, such as two modifiers that cancel each
            // other out.
            state.push_back(float(s->Modifiers().size()));
        }
        state.push_back(float(hero->CurrentHp()));
        state.push_back(picker->transform().localScale().x);
        return state;
    }

    // Put on the hero directly under SA001 and not through the system, so it needs neither a
    // template nor a skill record.
    CountingSkill* AddCountingSkill() {
        auto* o = GameObject::Create("Counting", &hero->transform());
        auto* skill = o->AddComponent<CountingSkill>();
        skill->SetData(hero, 0);
        hero->AddSkill("SA001", skill);
        skill->ActiveSkill();
        return skill;
    }

    ItemPicker* picker = nullptr;
    SpriteRenderer* fill = nullptr;

private:
    // Set in FitHeroObject and read in FitHero.
    Rigidbody2D* m_heroBody = nullptr;
    // The table as it was before the test; the destructor writes it back.
    std::vector<CharmLevels> m_savedCharms;
};

// [SECTION] Stat charms

TEST_F(CharmScene, StatCharmsHoldOnePercentSumBonusThatAddsToOtherPercentBonuses) {
    for (const StatCharmCase& c : kStatCharms) {
        SCOPED_TRACE(c.id);
        // A reference into the hero, so later reads see each change. Every row has a different
        // stat, so a charm left on from an earlier row does not disturb the next one.
        ModifiableStat& stat = c.stat(*hero);
        float base = stat.BaseValue();
        // Another percent bonus already on the stat: the charm's adds to it, never multiplies it.
        auto other = std::make_shared<StatBonus>(0.1f, StatBonusKind::PercentSum);
        stat.AddModifier(other);
        auto* charm = Take<StatCharmSkill>(c.id, {0.2f, 0.3f});
        ASSERT_NE(charm, nullptr);
        ASSERT_NE(charm->statModifier, nullptr);
        EXPECT_EQ(charm->statModifier->kind, StatBonusKind::PercentSum);
        // For the speed charm on a base of 10 this is 10 x (1 + 0.1 + 0.2) = 13; multiplied
        // bonuses would give 10 x 1.1 x 1.2 = 13.2.
        EXPECT_FLOAT_EQ(stat.Value(), base * (1.1f + c.sign * 0.2f));
        EXPECT_EQ(stat.Modifiers().size(), 2u);

        // The new level's bonus replaces the old one: 1.1 + 0.3 = 1.4 times the base, not 1.1 +
        // 0.2 + 0.3 = 1.6. The modifier count staying at 2 shows the same.
        charm->UpgradeSkill();
        EXPECT_EQ(charm->levelNumber, 1);
        EXPECT_FLOAT_EQ(stat.Value(), base * (1.1f + c.sign * 0.3f));
        EXPECT_EQ(stat.Modifiers().size(), 2u);

        charm->DeactiveSkill();
        EXPECT_FLOAT_EQ(stat.Value(), base * 1.1f);
        EXPECT_EQ(stat.Modifiers().size(), 1u);
        EXPECT_EQ(charm->statModifier, nullptr);

        // Back at the level it reached, and activating twice still holds one bonus.
        charm->ActiveSkill();
        charm->ActiveSkill();
        EXPECT_FLOAT_EQ(stat.Value(), base * (1.1f + c.sign * 0.3f));
        EXPECT_EQ(stat.Modifiers().size(), 2u);
        stat.RemoveModifier(other);
    }
}

TEST_F(CharmScene, SacredFlameBesideAnotherPercentBonusGivesOnePointThreeTimesTheDamage) {
    hero->damage.SetBaseValue(100);
    hero->damage.AddModifier(std::make_shared<StatBonus>(0.1f, StatBonusKind::PercentSum));
    Take("SB008", {0.2f});
    system->AddSkill("SA003", hero);
    auto* magicFlare = dynamic_cast<MagicFlareSkill*>(hero->skills.Find("SA003"));
    ASSERT_NE(magicFlare, nullptr);
    EXPECT_FLOAT_EQ(hero->Damage().Value(), 130); // not 132
    // The flare takes 100 percent of the hero's damage, so the sum 1 + 0.1 + 0.2 has to arrive in
    // the spell unchanged.
    EXPECT_EQ(magicFlare->HitDamageRoundedUp(), 130);
}

TEST_F(CharmScene, UpgradesAtTheLastLevelOrWhileInactiveChangeNothing) {
    for (const char* id : kCharmIds) {
        SCOPED_TRACE(id);
        // Two levels in the skill table, though data could give more fractions.
        CharmSkill* charm = Take(id, {0.1f, 0.2f, 0.3f}, 2);
        ASSERT_NE(charm, nullptr);
        charm->UpgradeSkill();
        ASSERT_EQ(charm->levelNumber, 1);
        // Taken after the one upgrade that counts, so any difference below comes from the refused
        // one.
        std::vector<float> atLast = HeroState();
        charm->UpgradeSkill();
        EXPECT_EQ(charm->levelNumber, 1);
        EXPECT_EQ(HeroState(), atLast);

        charm->DeactiveSkill();
        // Back to the first level, so that being inactive is the only reason left to refuse the
        // upgrade; at level 1 the last-level rule would refuse it as well.
        charm->levelNumber = 0;
        std::vector<float> inactive = HeroState();
        charm->UpgradeSkill();
        EXPECT_EQ(charm->levelNumber, 0);
        EXPECT_EQ(HeroState(), inactive);
        // A heal timer started by mistake would not show in HeroState, as no time passes here, so
        // the pending call itself is checked.
        if (auto* ruby = dynamic_cast<RubyHeartSkill*>(charm)) {
            EXPECT_FALSE(ruby->IsInvoking(RubyHeartSkill::kHealPlayer));
        }
    }
    // One traced upgrade per charm: the ones that changed nothing left no trace.
    int upgrades = 0;
    // Each comparison adds 0 or 1. Every charm is upgraded three times and only the first takes
    // effect: 8 traces, where tracing the refused ones too would give 24.
    for (const nlohmann::json& e : Trace::Kept())
        upgrades += e["ev"] == "skill_upgraded";
    EXPECT_EQ(upgrades, 8);
}

TEST_F(CharmScene, SpaceCharmRescalesAndWindCharmRestartsTheSkillsTimers) {
    struct Case {
        const char* id;
        // Running totals, not counts per step: {1, 2, 3} means one more call at each step, and {1,
        // 2, 2} means none when the charm is taken off.
        int rescales[3]; // after taking it, upgrading it, taking it off
        int countDowns[3];
    };
    // The wind charm taken off leaves the skills on their shorter timers until they next restart.
    const Case cases[] = {
        {"SB004", {1, 2, 3}, {0, 0, 0}}, {"SB007", {0, 0, 0}, {1, 2, 2}}, {"SB008", {0, 0, 0}, {0, 0, 0}}};
    CountingSkill* other = AddCountingSkill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The same counting skill serves all cases, so it has to start from zero before Take,
        // which already causes the first call.
        other->rescales = other->countDowns = 0;
        CharmSkill* charm = Take(c.id, {0.1f, 0.2f});
        ASSERT_NE(charm, nullptr);
        EXPECT_EQ(other->rescales, c.rescales[0]);
        EXPECT_EQ(other->countDowns, c.countDowns[0]);
        charm->UpgradeSkill();
        EXPECT_EQ(other->rescales, c.rescales[1]);
        EXPECT_EQ(other->countDowns, c.countDowns[1]);
        charm->DeactiveSkill();
        EXPECT_EQ(other->rescales, c.rescales[2]);
        EXPECT_EQ(other->countDowns, c.countDowns[2]);
    }
}

TEST_F(CharmScene, WindCharmShortensTheFlaresPeriodFromItsNextVolley) {
    std::vector<std::pair<double, float>> volleys; // when, and the period it announced
    Subscription sub = SkillBase::OnSkillStartCD.Subscribe([&](Type_Skill t, float s) {
        if (t == Type_Skill::SA003) volleys.push_back({Time::timeAsDouble(), s});
    });
    system->AddSkill("SA003", hero);
    RunUntil(1.2); // the first volley at 1.0 (one cool-down after activation)
    // Two entries though only one volley was due: the period is also announced when the skill is
    // activated.
    ASSERT_EQ(volleys.size(), 2u);
    volleys.clear();

    // Taken at 1.2, the charm restarts the flare's timer with 1 x (1 - 0.25) = 0.75. Volleys then
    // fall at 1.95, 2.70 and 3.45; without the restart the next one would come at 2.0.
    Take("SB007", {0.25f});
    EXPECT_FLOAT_EQ(hero->SkillCountDown().Value(), 0.75f);
    // Ends 0.1 after the third period, well before a fourth volley at 4.2.
    RunUntil(1.2 + 0.75 * 3 + 0.1);
    ASSERT_EQ(volleys.size(), 3u);
    for (size_t i = 0; i < volleys.size(); ++i) {
        SCOPED_TRACE(i);
        // Timers are noticed on a frame, so a volley may be seen a little after its exact time.
        EXPECT_NEAR(volleys[i].first, 1.2 + 0.75 * double(i + 1), kFrame * 1.5);
        EXPECT_FLOAT_EQ(volleys[i].second, 0.75f);
    }
}

// [SECTION] Sapphire Heart and health

TEST_F(CharmScene, SapphireHeartRaisesTheMaximumAndItsUpgradesHealWhatTheMaximumGrew) {
    struct Case {
        float baseMax;
        int hp;
        float maxAfterTaking;
        float maxAfterUpgrade;
        int hpAfterUpgrade;
    };
    // First row: 10 percent makes the maximum 110 and leaves health at 50; at 20 percent it is
    // 120, and the 10 it grew are healed, giving 60. In the third row it grows from 115.5 to 126,
    // and 10.5 rounded up takes 50 to 61.
    const Case cases[] = {
        {100, 50, 110, 120, 60},
        {100, 100, 110, 120, 110},  // at full health stays below the new maximum
        {105, 50, 115.5f, 126, 61}, // grew 10.5: rounded up
        {10, 1, 11, 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baseMax << " / " << c.hp);
        // The previous case leaves its charm active. Emptying the list and building a new stat
        // drops both the charm and the bonus it held on the maximum; setting the base value alone
        // would keep that bonus.
        hero->skills = {};
        hero->maxHp = ModifiableStat(c.baseMax);
        hero->SetCurrentHp(c.hp);
        auto* charm = Take<SaphireHeartSkill>("SB005", {0.1f, 0.2f});
        ASSERT_NE(charm, nullptr);
        EXPECT_FLOAT_EQ(hero->MaxHp().Value(), c.maxAfterTaking);
        EXPECT_EQ(hero->CurrentHp(), c.hp);
        // Health has not changed here, only the maximum, so the bar is right only if the charm has
        // it drawn again: 50 of 110 in the first row.
        EXPECT_FLOAT_EQ(fill->GetFloat("_ClipRight"), float(c.hp) / c.maxAfterTaking); // redrawn
        charm->UpgradeSkill();
        EXPECT_FLOAT_EQ(hero->MaxHp().Value(), c.maxAfterUpgrade);
        EXPECT_EQ(hero->CurrentHp(), c.hpAfterUpgrade);
        EXPECT_FLOAT_EQ(fill->GetFloat("_ClipRight"), float(c.hpAfterUpgrade) / c.maxAfterUpgrade);
    }
}

TEST_F(CharmScene, DeathTakesEveryBonusOffAndReviveGivesFullHealthOfTheMaximumWithoutSapphireHeart) {
    hero->maxHp.SetBaseValue(100);
    // The same 100 that revive gives back, so the comparison at the end can include health.
    hero->SetCurrentHp(100);
    for (const StatCharmCase& c : kStatCharms)
        ASSERT_NE(Take(c.id, {0.1f}), nullptr);
    // Magnet is not in the stat table, but its picker size must also go at death and come back
    // with revive.
    Take("SB003", {0.5f});
    std::vector<float> alive = HeroState();
    EXPECT_FLOAT_EQ(hero->MaxHp().Value(), 110);

    hero->DealDamage(500);
    ASSERT_TRUE(hero->IsDied());
    for (const StatCharmCase& c : kStatCharms) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(c.stat(*hero).Modifiers().empty());
        EXPECT_FLOAT_EQ(c.stat(*hero).Value(), c.stat(*hero).BaseValue());
    }
    EXPECT_FLOAT_EQ(picker->transform().localScale().x, 1);

    hero->Revive();
    // The health is set before the charms come back: full of the maximum without the bonus.
    EXPECT_EQ(hero->CurrentHp(), 100);
    EXPECT_FLOAT_EQ(hero->MaxHp().Value(), 110);
    EXPECT_EQ(HeroState(), alive);
}

TEST_F(CharmScene, SapphireHeartTakenOffWhileAliveLeavesNoHealthAboveTheMaximum) {
    hero->maxHp.SetBaseValue(100);
    auto* charm = Take<SaphireHeartSkill>("SB005", {0.5f});
    // The raised maximum, 100 x 1.5. Once the bonus is gone the maximum is 100 again and health
    // has to come down with it.
    hero->SetCurrentHp(150);
    ASSERT_EQ(hero->CurrentHp(), 150);
    charm->DeactiveSkill();
    EXPECT_EQ(hero->CurrentHp(), 100);
}

// [SECTION] Ruby Heart

TEST_F(CharmScene, RubyHeartHealsEveryThreeSecondsAndNothingBelowOnePoint) {
    struct Case {
        float max;
        float fraction;
        int hp;
        int afterFirstHeal;  // at once
        int afterSecondHeal; // 3 s later
    };
    // A heal is maximum x fraction with the decimals dropped: 30 x 0.05 = 1.5 gives 1 point and 30
    // x 0.02 = 0.6 gives none. In the last row 3 points would take 28 to 31, so it stops at 30.
    const Case cases[] = {
        {30, 0.05f, 10, 11, 12},   // 1.5: truncated to 1
        {30, 0.02f, 10, 10, 10},   // 0.6 heals nothing
        {200, 0.015f, 10, 13, 16}, // the hero's own numbers at level 2: 3 points
        {30, 0.1f, 28, 30, 30},    // stops at the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " x " << c.fraction);
        hero->skills = {};
        hero->maxHp.SetBaseValue(c.max);
        hero->SetCurrentHp(c.hp);
        // The hero's cooldown factor does not shorten the heals.
        hero->skillCountDown.SetBaseValue(0.5f);
        auto* ruby = Take<RubyHeartSkill>("SB001", {c.fraction});
        ASSERT_NE(ruby, nullptr);
        RunFor(kFrame);
        EXPECT_EQ(hero->CurrentHp(), c.afterFirstHeal);
        // Still short of 3 seconds. Were the cooldown factor of 0.5 applied, the second heal would
        // already have come at 1.5.
        RunFor(2.9);
        EXPECT_EQ(hero->CurrentHp(), c.afterFirstHeal);
        RunFor(0.2);
        EXPECT_EQ(hero->CurrentHp(), c.afterSecondHeal);
        ruby->DeactiveSkill();
        // Two whole periods with the charm off; a timer left running would heal twice in this
        // time.
        RunFor(6);
        EXPECT_EQ(hero->CurrentHp(), c.afterSecondHeal);
    }
}

TEST_F(CharmScene, RubyHeartUpgradeHealsAtOnceAndRestartsItsPeriod) {
    hero->maxHp.SetBaseValue(100);
    hero->SetCurrentHp(50);
    auto* ruby = Take<RubyHeartSkill>("SB001", {0.01f, 0.05f});
    RunFor(kFrame);
    ASSERT_EQ(hero->CurrentHp(), 51);
    RunFor(1.5);
    // Upgraded about 1.5 s in: 5 points at once, and the next heal moves from 3 s to about 4.5 s.
    // The run of 2.8 s below passes the old moment without reaching the new one.
    ruby->UpgradeSkill();
    RunFor(kFrame);
    EXPECT_EQ(hero->CurrentHp(), 56);
    RunFor(2.8);
    EXPECT_EQ(hero->CurrentHp(), 56); // the old timer would have healed at 3 s
    RunFor(0.3);
    EXPECT_EQ(hero->CurrentHp(), 61);
}

// [SECTION] Magnet

TEST_F(CharmScene, MagnetSetsThePickerSizeForEachLevelAndGivesItBackWhenTakenOff) {
    auto* magnet = Take<MagnetSkill>("SB003", {0.5f, 0.8f});
    ASSERT_NE(magnet, nullptr);
    EXPECT_FLOAT_EQ(picker->transform().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(picker->transform().localScale().y, 1.5f);
    magnet->UpgradeSkill();
    EXPECT_FLOAT_EQ(picker->transform().localScale().x, 1.8f); // set anew, not 2.3
    magnet->DeactiveSkill();
    EXPECT_FLOAT_EQ(picker->transform().localScale().x, 1);
    // The level reached survives being taken off: the scale returns to 1.8, not to the first
    // level's 1.5.
    magnet->ActiveSkill();
    EXPECT_FLOAT_EQ(picker->transform().localScale().y, 1.8f);
}

// [SECTION] Templates with the real data

TEST_F(CharmScene, EachBuffIdMakesItsCharmWithTheFractionsOfTheDataFile) {
    // Load returns the errors it found, so an empty list means the file was read. The shipped
    // tables replace the hand-made ones, and charms are added below without Take, which would
    // overwrite them.
    ASSERT_TRUE(kSkillTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    ASSERT_TRUE(kCharmTable.Load(HORDE_SOURCE_DATA_DIR).empty());
    using Is = bool (*)(SkillBase*);
    // The loop needs the class as a value, so each row carries a function that tries the cast to
    // its own class.
    const std::pair<const char*, Is> cases[] = {
        {"SB001", [](SkillBase* s) { return dynamic_cast<RubyHeartSkill*>(s) != nullptr; }},
        {"SB002", [](SkillBase* s) { return dynamic_cast<SorcererBootSkill*>(s) != nullptr; }},
        {"SB003", [](SkillBase* s) { return dynamic_cast<MagnetSkill*>(s) != nullptr; }},
        {"SB004", [](SkillBase* s) { return dynamic_cast<SpaceCharmSkill*>(s) != nullptr; }},
        {"SB005", [](SkillBase* s) { return dynamic_cast<SaphireHeartSkill*>(s) != nullptr; }},
        {"SB006", [](SkillBase* s) { return dynamic_cast<SandClockSkill*>(s) != nullptr; }},
        {"SB007", [](SkillBase* s) { return dynamic_cast<WindCharmSkill*>(s) != nullptr; }},
        {"SB008", [](SkillBase* s) { return dynamic_cast<SacredFlameSkill*>(s) != nullptr; }},
    };
    for (const auto& [id, is] : cases) {
        SCOPED_TRACE(id);
        system->AddSkill(id, hero);
        auto* charm = dynamic_cast<CharmSkill*>(hero->skills.Find(id));
        ASSERT_NE(charm, nullptr);
        EXPECT_TRUE(is(charm));
        EXPECT_EQ(charm->type_Skill, Utils::Get_Type_Skill_By_Id(id));
        const std::vector<float>* fractions = CharmDataTable::Global().Find(id);
        ASSERT_NE(fractions, nullptr);
        for (size_t level = 0; level < fractions->size(); ++level)
            EXPECT_EQ(charm->LevelPercent(int(level)), (*fractions)[level]);
        // One past the last fraction gives 0 instead of reading beyond the list.
        EXPECT_EQ(charm->LevelPercent(int(fractions->size())), 0);
    }
}

// [SECTION] data/charms.json

class CharmDataFile : public ::testing::Test {
protected:
    // Five levels for each charm in a table of its own, so the check of fractions against levels
    // does not depend on the shipped skill file.
    CharmDataFile() {
        for (const char* id : kCharmIds) {
            SkillData s;
            s.skillID = id;
            s.skillLevelDatas.resize(5);
            skills.skills.push_back(s);
        }
        // Valid as it stands; the error cases each spoil a copy. Every charm has its own field
        // name, and SB005 has six fractions on purpose, one more than its levels.
        good = nlohmann::json::parse(R"({"charms": {
            "SB001": {"healIncreasePercent": [0.01, 0.015, 0.02, 0.025, 0.03]},
            "SB002": {"speedIncreasePercent": [0.08, 0.16, 0.24, 0.32, 0.4]},
            "SB003": {"increaseScalePercent": [0.2, 0.4, 0.6, 0.8, 1.0]},
            "SB004": {"scaleIncreasePercent": [0.08, 0.16, 0.24, 0.32, 0.4]},
            "SB005": {"hpIncreasePercent": [0.1, 0.2, 0.3, 0.4, 0.5, 0.6]},
            "SB006": {"durationIncreasePercent": [0.1, 0.2, 0.3, 0.4, 0.5]},
            "SB007": {"CDReducePercent": [0.06, 0.12, 0.18, 0.24, 0.3]},
            "SB008": {"damageIncreasePercent": [0.08, 0.16, 0.24, 0.32, 0.4]}}})");
    }

    // Goes through text and the parser, as a file on disk would, so errors carry the file name and
    // the path of the field.
    std::vector<DataError> Read(const nlohmann::json& j, CharmDataTable& into) {
        return CharmDataTable::Read(DataFile::Parse("data/charms.json", j.dump()), into, &skills);
    }

    SkillDataTable skills;
    nlohmann::json good;
};

TEST_F(CharmDataFile, AGoodFileReadsEveryCharmsFractions) {
    CharmDataTable table;
    EXPECT_TRUE(Read(good, table).empty());
    ASSERT_EQ(table.charms.size(), 8u);
    ASSERT_NE(table.Find("SB007"), nullptr);
    EXPECT_EQ(*table.Find("SB007"), (std::vector<float>{0.06f, 0.12f, 0.18f, 0.24f, 0.3f}));
    EXPECT_EQ(table.Find("SB005")->size(), 6u); // more fractions than levels is fine
    EXPECT_EQ(table.Find("SA001"), nullptr);
}

TEST_F(CharmDataFile, ErrorsNameTheFileTheRecordAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* path;
        const char* message; // a part of it
    };
    // Most fractions may run from 0 to 10, but a cooldown cut ends at 0.9: the period is
    // multiplied by 1 - fraction, and a cut of 1.0 would leave none.
    const Case cases[] = {
        {"a negative fraction", [](auto& j) { j["charms"]["SB003"]["increaseScalePercent"][2] = -0.1; },
         "charms.SB003.increaseScalePercent[2]", "expected a number from 0 to 10"},
        {"a text", [](auto& j) { j["charms"]["SB008"]["damageIncreasePercent"][0] = "8%"; },
         "charms.SB008.damageIncreasePercent[0]", "got \"8%\""},
        {"a cooldown cut of 100 %", [](auto& j) { j["charms"]["SB007"]["CDReducePercent"][4] = 1.0; },
         "charms.SB007.CDReducePercent[4]", "from 0 to 0.9"},
        {"fewer fractions than levels",
         [](auto& j) {
             j["charms"]["SB005"]["hpIncreasePercent"] = {0.1, 0.2};
         },
         "charms.SB005.hpIncreasePercent", "5 levels, this has 2"},
        {"another charm's field",
         [](auto& j) {
             // Replaces the whole record, so SB004's own field is gone. The error has to name the
             // field that was expected, not the one that was found.
             j["charms"]["SB004"] = {{"speedIncreasePercent", {0.1, 0.2, 0.3, 0.4, 0.5}}};
         },
         "charms.SB004.scaleIncreasePercent", "missing field"},
        {"a spell's id",
         [](auto& j) {
             j["charms"]["SA001"] = {{"damageIncreasePercent", {0.1}}};
         },
         "charms.SA001", "not a charm"},
        {"a missing charm", [](auto& j) { j["charms"].erase("SB006"); }, "charms", "no record for SB006"},
        {"not an array", [](auto& j) { j["charms"]["SB001"]["healIncreasePercent"] = 0.01; },
         "charms.SB001.healIncreasePercent", "expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j = good;
        c.spoil(j);
        CharmDataTable table;
        std::vector<DataError> errors = Read(j, table);
        ASSERT_FALSE(errors.empty());
        // One spoiled value may cause several errors. Each must name the file, but only one has to
        // match both the path and the message.
        bool found = false;
        for (const DataError& e : errors) {
            EXPECT_EQ(e.file, "data/charms.json");
            if (e.path == c.path && e.message.find(c.message) != std::string::npos) found = true;
        }
        // Joined for the failure output, to show what was reported in place of the expected error.
        std::string all;
        for (const DataError& e : errors)
            all += e.ToString() + "\n";
        EXPECT_TRUE(found) << all;
    }
}

TEST_F(CharmDataFile, TheGamesFilePassesItsCheckAndIsInTheCatalog) {
    // Each error becomes its own failure, so one run lists everything wrong in the file.
    for (const DataError& e : kCharmTable.Check(HORDE_SOURCE_DATA_DIR))
        ADD_FAILURE() << e.ToString();
    RegisterDataChecks();
    EXPECT_TRUE(DataCatalog::Global().Has("charms"));
}

// The cards show each level's percentage in both languages; the data must give the same.
TEST_F(CharmDataFile, TheFractionsAreThePercentagesTheLevelTextsShowInBothLanguages) {
    // Read without a skill table, so levels are not compared here; the bounds check in the loop
    // covers the five that the texts describe.
    CharmDataTable table;
    std::vector<DataError> errors =
        CharmDataTable::Read(DataFile::Load(HORDE_SOURCE_DATA_DIR, "charms.json"), table, nullptr);
    ASSERT_TRUE(errors.empty());
    // "+8% damage.", "-6% skill cooldown.", "Hồi 1,5% máu ..."
    const std::regex percent(R"(([0-9]+(?:[.,][0-9]+)?)%)");
    for (const char* language : {"English", "Vietnamese"}) {
        std::ifstream in(std::string(HORDE_SOURCE_DATA_DIR) + "/lang/" + language + ".json");
        ASSERT_TRUE(in) << language;
        nlohmann::json texts = nlohmann::json::parse(in);
        for (const char* id : kCharmIds) {
            const std::vector<float>* fractions = table.Find(id);
            ASSERT_NE(fractions, nullptr);
            // The text keys count levels from 1, the fractions from 0, hence level - 1 below.
            for (int level = 1; level <= 5; ++level) {
                SCOPED_TRACE(testing::Message() << language << " " << id << " level " << level);
                std::string key = std::string("skill/") + id + "/level" + std::to_string(level);
                ASSERT_TRUE(texts.contains(key));
                // Must be a named string that outlives the match: std::smatch holds iterators into
                // it, not a copy.
                std::string text = texts[key].get<std::string>();
                std::smatch m;
                ASSERT_TRUE(std::regex_search(text, m, percent)) << text;
                std::string number = m[1];
                // A decimal comma becomes a point for std::stod, which would otherwise stop at it
                // in the usual C locale and read "1,5" as 1.
                std::replace(number.begin(), number.end(), ',', '.');
                ASSERT_LT(size_t(level - 1), fractions->size());
                // 0.015 has no exact float form, so times 100 it only comes close to 1.5; hence
                // the small tolerance.
                EXPECT_NEAR((*fractions)[size_t(level - 1)] * 100, std::stod(number), 1e-4) << text;
            }
        }
    }
}

} // namespace
