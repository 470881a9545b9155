// Adverts through the local network: every way a rewarded request can end
// (answered exactly once), the interstitial's retries, the banner and the
// remove-ads flag, revenue reports, and the app-open advert's pacing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Time.h"
#include "services/AppOpenAdManager.h"
#include "services/RootManager.h"
#include "services/ServicesTestSupport.h"

namespace horde {
namespace {

using test::ServicesFixture;

// [SECTION] Rewarded requests

struct RewardedCase {
    const char* name;
    AdFill fill;
    bool network;
    // Sets isTestAds, under which a request is answered true with no advert shown.
    bool testSwitch;
    double before; // seconds between the start and the request (the first load happens meanwhile)
    double until;  // seconds after the request before the player acts on the advert (if one shows)
    // Nothing means the player does not act, so the request has to end by itself: by the timeout,
    // or at once.
    enum Act { Watch, CloseEarly, Cancel, Nothing } act;
    bool expectShown; // a placeholder advert came up
    bool expectEarned;
    double answeredBy; // the answer came at most this long after the request
};

class RewardedTest : public ServicesFixture, public testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedTest, EveryRequestIsAnsweredExactlyOnce) {
    const RewardedCase& c = GetParam();
    network = c.network;
    Start(c.fill);
    if (c.testSwitch) RootManager::Instance()->isTestAds = true;
    Run(c.before);
    std::vector<bool> answers;
    // Time since the request, advanced by the loops below and captured by the callback. An answer
    // given inside ShowVideoReward itself is stamped 0, which is what the cases with answeredBy 0
    // demand.
    double answeredAt = -1, t = 0;
    AdsManager::ShowVideoReward([&](bool earned) {
        answers.push_back(earned);
        answeredAt = t;
    });
    for (; t < c.until; t += test::kServiceFrame)
        Run(test::kServiceFrame);
    // The player can act only on an advert that came up and still holds its close callback.
    // Close(true) stands for a video watched to its end, Close(false) for one left early.
    if (!presenter.shown.empty() && presenter.closed) {
        if (c.act == RewardedCase::Watch) presenter.Close(true);
        if (c.act == RewardedCase::CloseEarly) presenter.Close(false);
    }
    if (c.act == RewardedCase::Cancel && presenter.cancel) presenter.cancel();
    // Ten more seconds deliver the answer to a close or a cancel, and give a wrongly repeated
    // answer the time to appear. Stopping at the first answer could not prove that there is
    // exactly one.
    for (double end = t + 10; t < end; t += test::kServiceFrame)
        Run(test::kServiceFrame);

    // Has to stop the test on failure, because the next line reads answers[0].
    ASSERT_EQ(answers.size(), 1u) << "answered " << answers.size() << " times";
    EXPECT_EQ(answers[0], c.expectEarned);
    EXPECT_LE(answeredAt, c.answeredBy);
    EXPECT_EQ(!presenter.shown.empty(), c.expectShown);
    EXPECT_FALSE(presenter.overlay) << "the loading overlay is gone";
    EXPECT_FALSE(AdsManager::Instance()->IsWaitingForVideo());
}

// The numbers place each action inside or outside the 5 s wait. In times_out nothing ever loads,
// so the false answer is due by 5.1 s. In cancelled_wait the load still needs 2.9 s when the
// request is made, and the cancel at 1 s comes before it, so no advert shows. The cases without a
// network and with the test switch do not wait at all and must answer at 0.
INSTANTIATE_TEST_SUITE_P(
    Paths, RewardedTest,
    testing::Values(
        RewardedCase{"ready", AdFill::Fill, true, false, 1, 0.5, RewardedCase::Watch, true, true, 0.6},
        // Loads 3 s after start; asked at once, it shows within the 5 s wait and pays after it.
        RewardedCase{"loads_in_time", AdFill::Slow, true, false, 0.1, 4, RewardedCase::Watch, true, true, 4.1},
        RewardedCase{"times_out", AdFill::None, true, false, 1, 6, RewardedCase::Nothing, false, false, 5.1},
        RewardedCase{"closed_early", AdFill::Fill, true, false, 1, 0.5, RewardedCase::CloseEarly, true, false, 0.6},
        RewardedCase{"no_network", AdFill::Fill, false, false, 1, 0, RewardedCase::Nothing, false, false, 0},
        RewardedCase{"test_switch", AdFill::Fill, true, true, 1, 0, RewardedCase::Nothing, false, true, 0},
        RewardedCase{"cancelled_wait", AdFill::Slow, true, false, 0.1, 1, RewardedCase::Cancel, false, false, 1.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesFixture, TheWaitShowsTheOverlayWithItsCountdownAndTakesItDownWhenTheVideoComes) {
    Start(AdFill::Slow);
    Run(1); // the first load is under way: 2 s left
    bool earned = false;
    AdsManager::ShowVideoReward([&](bool e) { earned = e; });
    // Half a second into the wait 1.5 s of loading remain, so the overlay must be up with no video
    // yet. The 2 s run further down carries the clock past the load.
    Run(0.5);
    EXPECT_TRUE(presenter.overlay);
    EXPECT_TRUE(presenter.shown.empty());
    Run(2);
    EXPECT_FALSE(presenter.overlay);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].format, AdFormat::Rewarded);
    EXPECT_FALSE(earned) << "paid only once watched";
    presenter.Close(true);
    // The reward is not paid inside Close but in a later frame, so a short run has to come before
    // the check.
    Run(0.1);
    EXPECT_TRUE(earned);
}

TEST_F(ServicesFixture, ANewRequestAnswersThePendingOneFalseFirst) {
    // With no fill neither request can show a video. The first is answered false when the second
    // replaces it after 1 s, and the second by its own 5 s timeout, well inside the 7 s run. One
    // shared list records the order as well as the answers.
    Start(AdFill::None);
    Run(1);
    std::vector<std::string> answers;
    AdsManager::ShowVideoReward([&](bool e) { answers.push_back(std::string("first:") + (e ? "yes" : "no")); });
    Run(1);
    AdsManager::ShowVideoReward([&](bool e) { answers.push_back(std::string("second:") + (e ? "yes" : "no")); });
    Run(7);
    EXPECT_EQ(answers, (std::vector<std::string>{"first:no", "second:no"}));
}

TEST_F(ServicesFixture, ARewardEarnedForAReplacedRequestIsNotPaidToTheNewOne) {
    Start(AdFill::Fill);
    Run(1);
    std::vector<std::string> answers;
    AdsManager::ShowVideoReward([&](bool e) { answers.push_back(std::string("first:") + (e ? "yes" : "no")); });
    // The video was loaded during the first second, so it comes up within the call itself, with no
    // frame between.
    ASSERT_EQ(presenter.shown.size(), 1u);
    // Replaces the first request while its video is still on screen. The first caller is told no
    // here, so the reward from closing that video no longer has an owner and must not reach the
    // second caller.
    AdsManager::ShowVideoReward([&](bool e) { answers.push_back(std::string("second:") + (e ? "yes" : "no")); });
    presenter.Close(true); // the first video, watched to its end
    Run(0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"first:no"}));
    Run(1); // the next video loads within the second request's wait and shows
    ASSERT_EQ(presenter.shown.size(), 2u);
    presenter.Close(true);
    Run(0.1);
    EXPECT_EQ(answers, (std::vector<std::string>{"first:no", "second:yes"}));
}

TEST_F(ServicesFixture, WithoutTheAdvertObjectARequestIsAnsweredFalse) {
    // Start is not called, so there is no advert object. The static call has to answer by itself
    // and at once, since no frame runs before the check.
    std::vector<bool> answers;
    AdsManager::ShowVideoReward([&](bool e) { answers.push_back(e); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Ads_Controller::Is_Avable_Video());
}

// [SECTION] Interstitials

struct InterstitialCase {
    const char* name;
    AdFill fill;
    int loadsAfterStart; // the first load and its automatic retries
    int loadsAfterShow;  // after one more request and time to settle
    bool readyAtEnd;
};

class InterstitialTest : public ServicesFixture, public testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialTest, AFailedLoadIsRetriedAtMostTwice) {
    const InterstitialCase& c = GetParam();
    Start(c.fill, false);
    Run(5);
    EXPECT_EQ(Network().LoadsStarted(AdFormat::Interstitial), c.loadsAfterStart);
    int answered = 0;
    // Adds 1 for true and 100 for false, so a total of 1 proves both that there was a single
    // answer and that it was true. Two true answers would give 2.
    AdsManager::showIntertital(true, false, [&](bool ok) { answered += ok ? 1 : 100; });
    EXPECT_EQ(answered, 1) << "the caller is answered at once with true";
    Run(5);
    EXPECT_EQ(Network().LoadsStarted(AdFormat::Interstitial), c.loadsAfterShow);
    EXPECT_EQ(Network().IsReady(AdFormat::Interstitial, ""), c.readyAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Fills, InterstitialTest,
                         testing::Values(
                             // 1 + 2 retries; the next request starts one more load, with no retry left.
                             InterstitialCase{"never_fills", AdFill::None, 3, 4, false},
                             // The first fails, the retry fills; shown, the next load fails and its retry fills.
                             InterstitialCase{"flaky", AdFill::Flaky, 2, 4, true},
                             // Shown (headless: watched at once), then the next one is loaded.
                             InterstitialCase{"fills", AdFill::Fill, 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesFixture, AShownInterstitialSendsItsEventAndItsRevenue) {
    Start(AdFill::Fill, false);
    Run(1);
    AdsManager::showIntertital(true, true);
    Run(0.5);
    EXPECT_EQ(Count("INTERSTITIAL_ADS"), 1);
    // The recorded events stand in the order they were sent, so the entry after this one is the
    // next event that went out.
    auto it = std::find(events.begin(), events.end(), "INTERSTITIAL_ADS");
    ASSERT_NE(it + 1, events.end());
    EXPECT_EQ(*(it + 1), "ad_impression") << "the impression follows the interstitial's event";
}

// [SECTION] Banner, remove-ads and revenue

TEST_F(ServicesFixture, ABannerImpressionReportsItsRevenueUnchangedAndInMillionthsToAttribution) {
    Start(AdFill::Fill);
    AdsManager::showBanner(); // asked before the SDK is ready: it comes up once it is
    Run(1);
    EXPECT_TRUE(presenter.banner);
    ASSERT_EQ(Count("ad_impression"), 1);
    // eventParams runs parallel to events, so the position of the name found in one list selects
    // its parameters in the other.
    const nlohmann::ordered_json& p =
        eventParams[size_t(std::find(events.begin(), events.end(), "ad_impression") - events.begin())];
    // The ordered JSON type keeps insertion order, so comparing the list of keys checks their
    // order as well as their presence.
    std::vector<std::string> keys;
    for (auto& [k, v] : p.items())
        keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(p["ad_platform"], "AppLovin");
    EXPECT_EQ(p["ad_format"], "banner");
    double value = p["value"];
    EXPECT_DOUBLE_EQ(value, ServiceSettings::Current().ads.bannerRevenue);
    // The cast reaches the list of reports, which the general service interface does not offer
    // here. A different service gives null and stops the test at the assertion.
    auto* attribution = dynamic_cast<LocalAttribution*>(AdjustManager::Service());
    ASSERT_NE(attribution, nullptr);
    ASSERT_EQ(attribution->Reports().size(), 1u);
    EXPECT_EQ(attribution->Reports()[0].source, "applovin_max_sdk");
    EXPECT_DOUBLE_EQ(attribution->Reports()[0].amount, value / 1000000.0);
    AdsManager::HideBanner();
    EXPECT_FALSE(presenter.banner);
}

TEST_F(ServicesFixture, RemovedAdvertsMeanNoBannerAndNoInterstitialButRewardedVideosStillPay) {
    Start(AdFill::Fill);
    Run(1);
    // Set only after the first second, when adverts have had time to load. That nothing shows
    // afterwards is then due to the flag and not to an empty stock.
    RootManager::Instance()->Set_Remove_Ads();
    EXPECT_TRUE(DataSaved::Get_Is_Remove_Ads());
    AdsManager::showBanner();
    AdsManager::showIntertital(true, false);
    Run(1);
    EXPECT_FALSE(presenter.banner);
    EXPECT_TRUE(presenter.shown.empty());
    bool earned = false;
    AdsManager::ShowVideoReward([&](bool e) { earned = e; });
    ASSERT_EQ(presenter.shown.size(), 1u);
    presenter.Close(true);
    Run(0.1);
    EXPECT_TRUE(earned);
}

// [SECTION] App-open adverts

TEST_F(ServicesFixture, TheAppOpenAdvertOnReturnWaitsForTheRemotePauseAfterTheLastFullScreenAdvert) {
    Start(AdFill::Fill);
    AppOpenAdManager* open = AppOpenAdManager::Instance();
    open->LoadAd();
    Run(1); // the remote fetch is in: now the values it would have brought
    // Written after the fetch has answered, because its result would overwrite values set earlier.
    AdsManager::AdSetting_Resume = 1;
    AdsManager::Timer_Resume = 20;
    ASSERT_TRUE(open->IsAdAvailable());
    AdsManager::showIntertital(true, true);
    Run(0.1);
    ASSERT_EQ(presenter.shown.size(), 1u);
    presenter.Close(true);
    // The interstitial was closed just before, and 10 s is short of the 20 s pause, so this return
    // shows nothing. The 15 s further on make 25 s and pass it.
    Run(10);
    AppStateEvents::OnAppStateChanged.Raise(true);
    EXPECT_EQ(open->ShownCount(), 0) << "10 s after an interstitial";
    Run(15);
    AppStateEvents::OnAppStateChanged.Raise(true);
    EXPECT_EQ(open->ShownCount(), 1) << "25 s after";
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1].format, AdFormat::AppOpen);
    presenter.Close(true);
    Run(2); // dismissed: the next one loads
    // An advert is ready again, so the refusal that follows can only come from the pacing: the
    // last app-open advert was closed about 2 s ago.
    ASSERT_TRUE(open->IsAdAvailable());
    // False then true plays the player leaving the game and coming back.
    AppStateEvents::OnAppStateChanged.Raise(false);
    AppStateEvents::OnAppStateChanged.Raise(true);
    EXPECT_EQ(open->ShownCount(), 1) << "not again within the paced seconds";
    auto* attribution = dynamic_cast<LocalAttribution*>(AdjustManager::Service());
    ASSERT_FALSE(attribution->Reports().empty());
    EXPECT_EQ(attribution->Reports().back().source, "admob_sdk");
}

TEST_F(ServicesFixture, TheAppOpenAdvertStaysAwayOnReturnUnlessTheRemoteSwitchAllowsIt) {
    Start(AdFill::Fill);
    AppOpenAdManager* open = AppOpenAdManager::Instance();
    open->LoadAd();
    // Long enough for the fetch to answer and for any pause of 20 s to run out, which leaves the
    // switch as the one thing that holds the advert back.
    Run(30);
    AppStateEvents::OnAppStateChanged.Raise(true);
    EXPECT_EQ(open->ShownCount(), 0) << "AdSetting_ResumeGame is 0 until a fetch says otherwise";
}

// [SECTION] Build switches and attribution

TEST_F(ServicesFixture, TheBannerCheckCopiesTheStoredRemoveAdsFlagUnlessTheBuildIsForMarketing) {
    // Each pass calls TearDown and SetUp by hand at its end, so the second build starts from a
    // fresh fixture and the framework's own final TearDown still meets a fixture that is set up.
    for (bool marketing : {false, true}) {
        SCOPED_TRACE(marketing ? "marketing build" : "player build");
        Start(AdFill::Fill, false);
        RootManager* root = RootManager::Instance();
        root->is_Build_For_Marketing = marketing;
        auto* check = GameObject::Create("Screen")->AddComponent<CheckShowBanner>();
        Run(0.1);
        EXPECT_FALSE(root->IsRemoveAds);
        DataSaved::Set_Is_Remove_Ads(true); // bought while the screen is up
        // The flag is copied at intervals, not when it changes. At 1.1 s after the check was
        // created the purchase has not been noticed; by 3.6 s the next check has run, and a player
        // build has copied it while a marketing build still has not.
        Run(1);
        EXPECT_FALSE(root->IsRemoveAds) << "not before the next check";
        Run(2.5);
        EXPECT_EQ(root->IsRemoveAds, !marketing);
        GameObject::Destroy(&check->gameObject());
        DataSaved::Set_Is_Remove_Ads(false);
        TearDown();
        SetUp();
    }
}

TEST_F(ServicesFixture, TheStoreAddressIsThePrefixAndThePackageIdentifier) {
    Start(AdFill::Fill, false);
    EXPECT_EQ(RootManager::StoreAddress(), "market://details?id=org.horde.game");
    // Catches the log from here on, so the single info line expected below can only come from
    // OpenLinkRate, which writes the address it opens.
    test::LogCatcher log;
    RootManager::Instance()->OpenLinkRate();
    ASSERT_EQ(log.infos.size(), 1u);
    EXPECT_NE(log.infos[0].find("market://details?id=org.horde.game"), std::string::npos);
}

TEST(AttributionTest, TheStartIsTrackedOnlyWithAWellFormedAppToken) {
    struct Case {
        const char* token;
        bool tracked;
    };
    // The tokens fail for being empty, too short, and in capitals though 12 characters long. The
    // accepted one has 12 characters, lower-case letters and digits.
    for (Case c : {Case{"", false}, Case{"abc", false}, Case{"ABCDEFGHIJKL", false}, Case{"a1b2c3d4e5f6", true}}) {
        // The queue is static, so callbacks left by an earlier test or case have to go first, or
        // the drain below would run them.
        ServiceQueue::Clear();
        LocalAttribution attribution;
        std::vector<std::string> seen;
        AttributionCallbacks callbacks;
        callbacks.sessionSuccess = [&](const std::string&) { seen.push_back("success"); };
        callbacks.sessionFailure = [&](const std::string&) { seen.push_back("failure"); };
        attribution.Start({.appToken = c.token}, callbacks);
        // Start only posts its answer to the queue. Neither callback may run before the drain, and
        // the comparison of the whole list afterwards shows that exactly one did.
        EXPECT_TRUE(seen.empty()) << "the answer comes later";
        ServiceQueue::Drain(Time::unscaledTimeAsDouble());
        EXPECT_EQ(seen, std::vector<std::string>{c.tracked ? "success" : "failure"}) << '"' << c.token << '"';
    }
}

// [SECTION] The queue the callbacks come through

TEST(ServiceQueueTest, ACallbackPostedWhileDrainingWaitsForTheNextDrainAndOrderIsKept) {
    ServiceQueue::Clear();
    std::vector<std::string> seen;
    // A callback that posts another one with no delay. If the drain took in what is posted while
    // it runs, "c" would join the first round, and a callback that keeps posting itself would
    // never let the drain finish.
    ServiceQueue::Post(0, [&] {
        seen.push_back("a");
        ServiceQueue::Post(0, [&] { seen.push_back("c"); });
    });
    ServiceQueue::Post(0, [&] { seen.push_back("b"); });
    ServiceQueue::Post(1, [&] { seen.push_back("late"); });
    double now = Time::unscaledTimeAsDouble(); // what Post measured its delays from
    ServiceQueue::Drain(now);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // Half a second on, "c" is overdue and runs, while "late", posted with a delay of 1 s, still
    // waits for the drain at now + 1.
    ServiceQueue::Drain(now + 0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    ServiceQueue::Drain(now + 1);
    EXPECT_EQ(seen.back(), "late");
    EXPECT_EQ(ServiceQueue::Pending(), 0u);
}

} // namespace
} // namespace horde
