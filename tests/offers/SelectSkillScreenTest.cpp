// The level-up screen in a small scene: it pauses play while open, accepts a
// tap only after half a second of real time and only once, takes a burst of
// level-ups one after another with newly dealt offers, and hides cards it has
// no offer for.
#include <gtest/gtest.h>

#include <algorithm>

#include "OfferTestSupport.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/ui/Ui.h"
#include "run/GameplayTime.h"
#include "run/OfferPoolData.h"
#include "screens/Item_Magic.h"
#include "screens/Item_Select_Skill.h"
#include "screens/SkillCards.h"
#include "screens/UI_Select_Skill.h"
#include "skills/SkillData.h"

namespace horde {
namespace {

using T = Type_Skill;

// Tests the level-up screen by driving it with simulated frames and reading back what it shows.
// The constructor loads the data tables, builds the screen and gives it a fake hero who already
// holds SA003. A test then opens the screen, advances real time with RunReal or engine.Frame, taps
// through Card, and checks both the screen's own state and the trace events that Events filters
// out. Trace, time scale and pause flag are shared by the whole process, so the constructor starts
// with an empty trace and the destructor puts all three back.
class SelectSkillScreen : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    SelectSkillScreen() {
        // A fixed seed makes the deal the same on every run.
        Random::Seed(42);
        // Each loader returns its errors as a list. They are reported with ADD_FAILURE because
        // gtest's ASSERT macros return from the function and so can't be used in a constructor.
        for (auto& e : Localization::Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        for (auto& e : kSkillTable.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        for (auto& e : kSkillCardTable.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        for (auto& e : kOfferPoolTable.Load(HORDE_SOURCE_DATA_DIR))
            ADD_FAILURE() << e.ToString();
        Trace::KeepInMemory(true);
        // Drops lines kept from an earlier test, so the counts of "offers" and "pick" events start
        // from zero.
        Trace::ClearKept();
        screen = UI_Select_Skill::Create();
        hero.skills = {{T::SA003, 1}};
        // The pools get callbacks that read this hero on each call, so a test may reassign
        // hero.skills later without attaching again.
        hero.Attach(*screen);
        // The hero's one star of SA003 is accounted for by taking one entry out of the pools; the
        // pool sizes checked later depend on it.
        screen->Remove_Skill_From_Pool(T::SA003);
        engine.Frame(kFrame);
    }
    // A test that ends early with the screen still open would otherwise leave time scale 0 behind
    // and freeze the game time of the tests after it.
    ~SelectSkillScreen() override {
        Trace::KeepInMemory(false);
        Trace::ClearKept();
        Time::SetTimeScale(1);
        GameplayTime::isPausing = false;
    }

    // Runs whole frames until the time is covered, so it can overshoot by part of a frame. The
    // frame length is real time: it passes here even while the open screen holds the time scale at
    // 0.
    void RunReal(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            engine.Frame(kFrame);
    }
    // Filters the kept trace anew on each call and returns copies in the order they were logged,
    // so a result taken earlier does not grow with later events.
    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& j : Trace::Kept())
            if (j["ev"] == ev) out.push_back(j);
        return out;
    }
    Item_Select_Skill* Card(int i) const { return screen->m_All_Item_Select_Skills[size_t(i)]; }

    Engine engine;
    UI_Select_Skill* screen = nullptr;
    test::FakeHero hero;
};

// Walks one opening from start to end: a tap that comes too early, a tap that counts, a tap that
// comes too late, and the timed close.
TEST_F(SelectSkillScreen, OneLevelUpPausesUntilTheChoiceAndTakesOnePick) {
    EXPECT_FALSE(screen->gameObject().activeSelf());
    screen->Open_UI(1);
    engine.Frame(kFrame);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(screen->shownCards(), 3);
    ASSERT_EQ(Events("offers").size(), 1u);
    EXPECT_EQ(Events("offers")[0]["row"], 0);

    // Too early: the tap only clicks.
    Card(1)->_Btn_Item_OnClick();
    EXPECT_FALSE(screen->m_Is_Selected_Item);
    // 0.55 s is just past the half second during which taps are ignored.
    RunReal(0.55);
    Model_Item_Skill chosen = screen->m_All_Item_Skill[1];
    // The pool holds several entries of one skill, so the test counts them: a pick must take out
    // exactly one, not all of them.
    size_t before = std::count(screen->m_Skill_A_Pool.begin(), screen->m_Skill_A_Pool.end(), chosen.type_Skill);
    Card(1)->_Btn_Item_OnClick();
    EXPECT_TRUE(screen->m_Is_Selected_Item);
    // The cast keeps the subtraction signed; a size_t count of 0 would wrap round to a huge number
    // instead of giving -1.
    EXPECT_EQ(std::count(screen->m_Skill_A_Pool.begin(), screen->m_Skill_A_Pool.end(), chosen.type_Skill),
              long(before) - 1);
    // The other cards are dimmed, the chosen one is not.
    EXPECT_TRUE(Card(0)->m_Obj_Lock->activeSelf());
    EXPECT_FALSE(Card(1)->m_Obj_Lock->activeSelf());
    EXPECT_TRUE(Card(2)->m_Obj_Lock->activeSelf());
    // A second tap while closing does nothing more.
    Card(2)->_Btn_Item_OnClick();
    ASSERT_EQ(Events("pick").size(), 1u);
    EXPECT_EQ(Events("pick")[0]["skill"], Type_SkillName(chosen.type_Skill));

    // 0.3 s falls short of the 0.455 s close, so play is still paused; the next 0.3 s brings the
    // total to 0.6 s and the close has finished.
    RunReal(0.3);
    EXPECT_TRUE(screen->gameObject().activeSelf()); // the close takes 0.455 s of real time
    EXPECT_EQ(Time::timeScale(), 0);
    RunReal(0.3);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SelectSkillScreen, TheCardsOnScreenFollowAChangeOfLanguage) {
    screen->Open_UI(1);
    engine.Frame(kFrame);
    Item_Select_Skill* card = Card(0);
    const std::string title = card->m_Txt_Title->text(), description = card->m_Txt_Des->text();
    ASSERT_FALSE(title.empty());
    // No frame runs between the switch and the checks, so the new texts have to be there as soon
    // as the language changes, even though the screen is paused.
    Localization::SetLanguage("Vietnamese");
    EXPECT_EQ(card->m_Txt_Title->text(), Skill_Card_Title(screen->m_All_Item_Skill[0]));
    EXPECT_NE(card->m_Txt_Title->text(), title) << "the skill's name stayed in English";
    EXPECT_NE(card->m_Txt_Des->text(), description) << "its description stayed in English";
    Localization::SetLanguage("English");
    EXPECT_EQ(card->m_Txt_Title->text(), title);
}

// Three level-ups arrive in one call. The pools start at 40 + 40 entries, lose one to the fixture
// and three to the picks, and must end at 76.
TEST_F(SelectSkillScreen, ABurstOfThreeLevelUpsIsThreeChoicesBeforePlayResumes) {
    // With this policy the screen chooses by itself, so the test needs no taps and no waiting for
    // the tap delay.
    screen->pickPolicy = SkillPickPolicy::First;
    screen->Open_UI(3);
    // Taken right after opening. Of the 4 s of real time run below, at least 2.5 s must be paused,
    // so game time may grow by less than 1.5 s.
    double gameTime = Time::timeAsDouble();
    std::vector<bool> pausedEachFrame;
    for (int i = 0; i < 60 * 4; ++i) {
        engine.Frame(kFrame);
        // Samples only frames before the third pick is logged. A single frame at normal speed
        // between two choices would put a false in the list.
        if (Events("pick").size() < 3) pausedEachFrame.push_back(Time::timeScale() == 0);
    }
    EXPECT_TRUE(std::all_of(pausedEachFrame.begin(), pausedEachFrame.end(), [](bool p) { return p; }));
    auto offers = Events("offers");
    ASSERT_EQ(offers.size(), 3u); // one deal per level-up
    // The row goes up by one with each opening, so the second and third choices are dealt from
    // later rows and do not repeat the first.
    EXPECT_EQ(offers[0]["row"], 0);
    EXPECT_EQ(offers[1]["row"], 1);
    EXPECT_EQ(offers[2]["row"], 2);
    EXPECT_EQ(Events("pick").size(), 3u);
    EXPECT_EQ(screen->openingsDealt, 3);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    // Game time stood still through the three choices (about 1 s each of real time).
    EXPECT_LT(Time::timeAsDouble() - gameTime, 4.0 - 2.5);
    // Each pick left the pools.
    EXPECT_EQ(screen->m_Skill_A_Pool.size() + screen->m_Skill_B_Pool.size(), 40u + 40u - 1 - 3);
}

// With both pools empty only the coin and health offers remain, which makes two cards for three
// places.
TEST_F(SelectSkillScreen, TwoOffersHideTheThirdCardAndFallBacksShowWithoutStars) {
    screen->m_Skill_A_Pool.clear();
    screen->m_Skill_B_Pool.clear();
    screen->Open_UI(1);
    engine.Frame(kFrame);
    ASSERT_EQ(screen->shownCards(), 2);
    EXPECT_TRUE(Card(0)->gameObject().activeSelf());
    EXPECT_TRUE(Card(1)->gameObject().activeSelf());
    EXPECT_FALSE(Card(2)->gameObject().activeSelf());
    EXPECT_EQ(Card(0)->m_Model_Item_Skill, Model_Item_Skill(T::Coin, 0));
    EXPECT_EQ(Card(0)->m_Txt_Title->text(), "Bag of Coins");
    // These offers have level 0, but unlike a level-0 skill they must not show even empty stars.
    for (auto* star : Card(0)->m_Icon_Stars)
        EXPECT_FALSE(star->gameObject().activeSelf());
    EXPECT_EQ(Card(1)->m_Model_Item_Skill, Model_Item_Skill(T::Restore_HP, 0));
}

TEST_F(SelectSkillScreen, StripsShowTheHeroSkillsPaddedToSix) {
    // Spells, a super and a buff are mixed on purpose: supers belong in the spell strip, and each
    // strip keeps the order in which the hero holds its skills.
    hero.skills = {{T::SA003, 2}, {T::SSA01, 1}, {T::SA002, 1}, {T::SA005, 1}, {T::SB002, 3}};
    screen->Open_UI(1);
    engine.Frame(kFrame);
    std::vector<T> spells, buffs;
    for (auto& m : screen->m_All_Item_Spells)
        spells.push_back(m.type_Skill);
    for (auto& m : screen->m_All_Item_Buffs)
        buffs.push_back(m.type_Skill);
    EXPECT_EQ(spells, (std::vector<T>{T::SA003, T::SSA01, T::SA002, T::SA005, T::None, T::None}));
    EXPECT_EQ(buffs, (std::vector<T>{T::SB002, T::None, T::None, T::None, T::None, T::None}));
    // Slots 3 and 4 are the last filled and the first empty one, so an error of one in the padding
    // shows up here.
    EXPECT_TRUE(screen->m_All_Item_Magic_Spells[3]->m_Icon->gameObject().activeSelf());
    EXPECT_FALSE(screen->m_All_Item_Magic_Spells[4]->m_Icon->gameObject().activeSelf());
}

TEST_F(SelectSkillScreen, LaysOutForTallAndWideScreens) {
    // Both sizes go through the same screen in turn, so the second layout has to replace
    // everything the first one set. The 720 by 1280 pass expects a column, the 1280 by 720 pass a
    // row.
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}}) {
        screen->Layout(size);
        Rect a = Card(0)->GetComponent<ui::RectTransform>()->CanvasRect();
        Rect b = Card(1)->GetComponent<ui::RectTransform>()->CanvasRect();
        bool wide = size.x > size.y;
        // Cards side by side on a wide screen, one above the other on a tall one, never overlapping.
        if (wide)
            EXPECT_LE(a.x + a.width, b.x);
        else
            EXPECT_LE(b.y + b.height, a.y);
        // Checks that each card lies wholly inside the canvas; cards that only avoid each other
        // could still run off an edge.
        for (int i = 0; i < 3; ++i) {
            Rect r = Card(i)->GetComponent<ui::RectTransform>()->CanvasRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, size.x);
            EXPECT_LE(r.y + r.height, size.y);
        }
    }
}

} // namespace
} // namespace horde
