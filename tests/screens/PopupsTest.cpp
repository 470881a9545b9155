// The screen base's open and close order, the profile counters, the
// not-enough-coins popup's advert reward and the coin flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/storage/Profile.h"
#include "platform/ui/Ui.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "screens/Base_UI.h"
#include "screens/CoinBars.h"
#include "screens/CoinEffect.h"
#include "screens/Notice_Not_Enough_Coin.h"
#include "services/AdsManager.h"
#include "services/LocalServices.h"
#include "services/ServiceSettings.h"

namespace horde {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes down each protocol step as it happens, with whether the screen was active then.
class RecordingScreen : public Base_UI {
public:
    std::vector<std::string>* log = nullptr;
    void OnReadyOpenUI() override {
        log->push_back(std::string("ready:") + (gameObject().activeSelf() ? "on" : "off"));
    }
    void Perpare_Before_Close_UI() override {
        log->push_back(std::string("preclose:") + (gameObject().activeSelf() ? "on" : "off"));
    }
    void OnThemeChange() override { log->push_back("theme"); }
};

class PopupFixture : public testing::Test {
protected:
    void SetUp() override {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        GameObject::Create("DataSaved")->AddComponent<DataSaved>();
    }
    void TearDown() override { (void)Profile::Close(); }
    void Run(double seconds) {
        for (long i = 0, n = long(seconds / kFrame + 0.5); i < n; ++i)
            engine.Frame(kFrame);
    }
    RecordingScreen* MakeScreen(bool active) {
        auto* o = GameObject::Create("Screen");
        auto* s = o->AddComponent<RecordingScreen>();
        s->log = &log;
        if (!active) o->SetActive(false);
        return s;
    }

    test::ScratchDir dir;
    Engine engine;
    std::vector<std::string> log;
};

// [SECTION] Base_UI

TEST_F(PopupFixture, AScreenOpenedBeforeItsFirstFrameGetsItsReadyStepAtThatFrameOnce) {
    RecordingScreen* s = MakeScreen(false);
    s->Open_UI();
    EXPECT_TRUE(s->gameObject().activeSelf());
    EXPECT_TRUE(log.empty()); // not started yet
    Run(3 * kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"ready:on", "theme"}));
    EXPECT_TRUE(s->isStart);
    EXPECT_TRUE(s->isUIOpening);
}

TEST_F(PopupFixture, AStartedScreenGetsItsReadyStepAtOnceOncePerOpen) {
    RecordingScreen* s = MakeScreen(true);
    Run(kFrame);
    log.clear(); // its first frame ran the step with no opening asked for; that is the base's rule
    s->Open_UI();
    EXPECT_EQ(log, (std::vector<std::string>{"ready:on"}));
    s->Open_UI(); // again without closing: once more
    Run(2 * kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"ready:on", "ready:on"}));
}

TEST_F(PopupFixture, ClosingRunsThePreCloseStepWhileActiveThenDeactivates) {
    RecordingScreen* s = MakeScreen(false);
    s->Open_UI();
    Run(kFrame);
    log.clear();
    s->Close_UI();
    EXPECT_EQ(log, (std::vector<std::string>{"preclose:on"}));
    EXPECT_FALSE(s->gameObject().activeSelf());
    // Reopened later: the ready step comes at once, the screen is active again.
    s->Open_UI();
    EXPECT_EQ(log, (std::vector<std::string>{"preclose:on", "ready:on"}));
    EXPECT_TRUE(s->gameObject().activeSelf());
}

// [SECTION] Counters

struct CounterCase {
    const char* name;
    Bool_Global_Variable& (*signal)();
    void (*set)(int, bool);
};

class CounterTest : public PopupFixture, public testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, RedrawsOnItsSignalOnlyAndWiredLateStillListens) {
    const CounterCase& c = GetParam();
    auto* o = GameObject::Create("Bar");
    ui::Text* text = ui::CreateText(*o, "Text", "-");
    Component* bar = nullptr;
    // Wired after AddComponent, as scene code does: the first frame must pick the signal up.
    if (std::string(c.name) == "coin") {
        auto* b = o->AddComponent<Layout_Coin_Bar>();
        b->m_Txt_Sum_Coin = text;
        b->m_Live_Data_Coin_In_game = &c.signal();
        bar = b;
    } else if (std::string(c.name) == "kill") {
        auto* b = o->AddComponent<Layout_Kill_Bar>();
        b->m_Txt_Sum_Enemy_Die = text;
        b->m_Live_Data_Sum_Enemy_Die = &c.signal();
        bar = b;
    } else {
        auto* b = o->AddComponent<ShowCoinNumber>();
        b->coinText = text;
        b->m_Live_Data_Coin_Change = &c.signal();
        bar = b;
    }
    ASSERT_NE(bar, nullptr);
    c.set(7, false);
    Run(kFrame);
    EXPECT_EQ(text->text(), "7"); // drawn before the first frame
    c.set(12, false);
    EXPECT_EQ(text->text(), "7"); // no signal, no redraw
    c.set(31, true);
    EXPECT_EQ(text->text(), "31");
    if (std::string(c.name) == "kill") EXPECT_EQ(Layout_Kill_Bar::enemyKilledNumber, 31);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, CounterTest,
    testing::Values(CounterCase{"coin", &DataSaved::CoinInGameSignal, &DataSaved::Set_Coin_In_Game},
                    CounterCase{"kill", &DataSaved::SumEnemyDieSignal, &DataSaved::Set_Sum_Enemy_Die},
                    CounterCase{"bank", &DataSaved::CoinChangeSignal, &DataSaved::Set_Coin}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Not-enough-coins popup

struct RewardCase {
    int bank;
    int expectedBank;
    bool staysOpen;
};

class RewardTest : public PopupFixture, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, TheAdvertPaysTheRewardAndClosesThePopupAtTheRevivePrice) {
    const RewardCase& c = GetParam();
    // The local advert network, headless: loads come the next frame, adverts are watched at once.
    ServiceSettings::Current() = {};
    ServiceSettings::Current().headless = true;
    LocalServices::Install(dir.Path());
    AdsManager::SetNetworkCheck([] { return true; });
    LocalServices::CreatePersistentObjects();
    Run(0.1);
    DataSaved::Set_Coin(c.bank, false);
    ui::Canvas* canvas = ui::CreateCanvas("Popups");
    Notice_Not_Enough_Coin* popup = Notice_Not_Enough_Coin::Create(*canvas);
    int closes = 0;
    Subscription s = Notice_Not_Enough_Coin::OnNoticeNotEnoughCoinCloseUI.Subscribe([&] { ++closes; });
    int redraws = 0;
    Subscription r = DataSaved::CoinChangeSignal().OnValueChanged.Subscribe([&] { ++redraws; });
    popup->Open_UI(Type_Notification::Need_Coin_To_Revive);
    Run(kFrame);
    EXPECT_EQ(popup->m_Txt_Value_Coin_Rewards->text(), "+100");
    EXPECT_TRUE(popup->m_Btn_Ads_Coin->activeSelf());

    popup->_Btn_Ads_Coin_OnClick();
    Run(3 * kFrame); // the advert's answer comes a frame or two later, as a phone's does
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), c.expectedBank); // paid once watched
    EXPECT_TRUE(popup->m_CoinEffect->isRunningEffect);
    EXPECT_EQ(redraws, 0);          // the bank display waits for the coins to land
    popup->_Btn_Ads_Coin_OnClick(); // a second tap while they fly shows no advert and pays nothing
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), c.expectedBank);

    Run(1.5);
    EXPECT_FALSE(popup->m_CoinEffect->isRunningEffect);
    EXPECT_EQ(popup->m_CoinEffect->CoinNumber(), c.expectedBank);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(popup->gameObject().activeSelf(), c.staysOpen);
    EXPECT_EQ(closes, 0); // only the close button raises the close event

    if (c.staysOpen) {
        popup->_Btn_Close_OnClick();
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_EQ(closes, 1);
    }
    LocalServices::Uninstall();
    AdsManager::SetNetworkCheck({});
}

INSTANTIATE_TEST_SUITE_P(Banks, RewardTest,
                         testing::Values(RewardCase{450, 550, false}, RewardCase{300, 400, true},
                                         RewardCase{400, 500, false}));

TEST(DataNotificationsTest, LooksTheReasonUpModuloTheListLengthAndReturnsACopy) {
    Data_Notifications data;
    EXPECT_TRUE(data.Get_Data_Notification(Type_Notification::Need_Coin_To_Revive).content_EN.empty()); // empty list
    data.m_All_Data_Notifications = {{Type_Notification::Need_Coin_To_Revive, "vi0", "en0"},
                                     {Type_Notification::Need_Coin_To_Revive, "vi1", "en1"}};
    struct Case {
        int type;
        const char* en;
    };
    for (Case c : {Case{0, "en0"}, Case{1, "en1"}, Case{2, "en0"}, Case{5, "en1"}})
        EXPECT_EQ(data.Get_Data_Notification(Type_Notification(c.type)).content_EN, c.en) << c.type;
    Model_Notification copy = data.Get_Data_Notification(Type_Notification::Need_Coin_To_Revive);
    copy.content_EN = "changed";
    EXPECT_EQ(data.m_All_Data_Notifications[0].content_EN, "en0");
}

// [SECTION] Coin flight

TEST_F(PopupFixture, CoinsCountUpByATwentiethAndLandOnTheFinalNumber) {
    Random::Seed(7);
    ui::Canvas* canvas = ui::CreateCanvas("C");
    ui::RectTransform* fx = ui::CreateRect(canvas->gameObject(), "Fx");
    fx->Stretch();
    ui::Text* counter = ui::CreateText(canvas->gameObject(), "Counter", "");
    auto* effect = fx->gameObject().AddComponent<CoinEffect>();
    effect->coinUIText = counter;
    effect->targetPosition = {540, 1800};
    bool done = false;
    effect->Play_Effect(Vector2{540, 200}, 0, 100, [&] { done = true; });
    EXPECT_EQ(effect->CoinNumber(), 0);
    std::vector<int> seen{0};
    for (int i = 0; i < 120 && !done; ++i) {
        engine.Frame(kFrame);
        if (effect->CoinNumber() != seen.back()) seen.push_back(effect->CoinNumber());
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(counter->text(), "100");
    // 0, then 5 per landed coin up to 45 after nine, then 100 for the tenth
    // (coins landing in the same frame skip values in between).
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 100);
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i] % 5, 0);
        EXPECT_GT(seen[i], seen[i - 1]);
        EXPECT_LE(seen[i], 45);
    }
    EXPECT_EQ(effect->coinQueue.size(), size_t(effect->maxCoins)); // every coin back in the queue
}

} // namespace
} // namespace horde
