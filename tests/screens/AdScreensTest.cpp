// The advert stand-ins' screens: a rewarded placeholder pays only when its
// countdown ran out, the layer keeps the keys over a screen opened under it,
// and the overlay's cancel and the review dialog's answers reach their callers.
#include <gtest/gtest.h>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Ui.h"
#include "screens/AdScreens.h"

namespace horde {
namespace {

// Opens the three panels of AdStandInLayer (the advert, the loading overlay and the review dialog)
// and answers them through their buttons or methods. The callbacks write down what they receive,
// so the tests see both the answer and how often it came. Engine frames of 1/60 s move the
// advert's countdown. Key focus is static state, so it is reset before and after each test.
constexpr double kFrame = 1.0 / 60.0;

class AdScreensFixture : public testing::Test {
protected:
    void SetUp() override {
        ui::FocusNavigation::Reset();
        layer = AdStandInLayer::Create();
    }
    void TearDown() override { ui::FocusNavigation::Reset(); }
    void Run(double seconds) {
        for (long i = 0, n = long(seconds / kFrame + 0.5); i < n; ++i)
            engine.Frame(kFrame);
    }
    Engine engine;
    AdStandInLayer* layer = nullptr;
};

TEST_F(AdScreensFixture, ARewardedPlaceholderCountsAsWatchedOnlyOnceItsCountdownRanOut) {
    struct Case {
        double openFor;
        bool watched;
    };
    // The countdown takes 180 frames; 2.9 s runs 174 of them and 3.1 s runs 186. The close button
    // works in either case, and only the value handed to the callback differs. Comparing with a
    // list of one also proves a single call.
    for (Case c : {Case{1, false}, Case{2.9, false}, Case{3.1, true}}) {
        std::vector<bool> closed;
        layer->ShowFullScreenAd({.format = AdFormat::Rewarded, .seconds = 3}, [&](bool w) { closed.push_back(w); });
        EXPECT_TRUE(layer->IsShowingFullScreenAd());
        Run(c.openFor);
        layer->m_Btn_Ad_Close->Press();
        EXPECT_EQ(closed, std::vector<bool>{c.watched}) << "open for " << c.openFor << " s";
        EXPECT_FALSE(layer->m_Ad->activeSelf());
    }
    EXPECT_EQ(AdPresenter::Current(), layer);
}

TEST_F(AdScreensFixture, TheAdvertKeepsTheKeysOverAScreenOpenedUnderItAndGivesThemBack) {
    ui::Canvas* canvas = ui::CreateCanvas("Run");
    ui::Button* revive = ui::CreateButton(canvas->gameObject(), "ReviveAd", "Revive");
    bool closed = false;
    layer->ShowFullScreenAd({.format = AdFormat::Interstitial, .seconds = 1}, [&](bool) { closed = true; });
    ui::FocusNavigation::PushScope(&canvas->gameObject(), revive); // the revive offer, the same frame
    // The offer's scope was pushed last and would hold the keys; within this one frame the layer
    // puts the advert's scope back on top.
    Run(kFrame);
    EXPECT_EQ(ui::FocusNavigation::CurrentScope(), layer->m_Ad);
    ui::FocusNavigation::Submit(); // Enter: the advert's close button, not the revive
    EXPECT_TRUE(closed);
    EXPECT_EQ(ui::FocusNavigation::CurrentScope(), &canvas->gameObject());
    EXPECT_EQ(ui::FocusNavigation::Focused(), revive);
}

TEST_F(AdScreensFixture, TheOverlaysCancelAndTheReviewAnswersReachTheirCallers) {
    int cancels = 0;
    layer->SetLoadingOverlay(true, [&] { ++cancels; });
    EXPECT_TRUE(layer->LoadingShown());
    Run(1);
    layer->m_Btn_Loading_Cancel->Press();
    EXPECT_EQ(cancels, 1);
    layer->SetLoadingOverlay(false, {});
    EXPECT_FALSE(layer->LoadingShown());

    std::vector<bool> answers;
    layer->ShowReviewDialog([&](bool rated) { answers.push_back(rated); });
    EXPECT_TRUE(layer->ReviewShown());
    layer->AnswerReview(false);
    // The dialog opens again after an answer, and its rate button passes true.
    layer->ShowReviewDialog([&](bool rated) { answers.push_back(rated); });
    layer->m_Btn_Review_Rate->Press();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(layer->ReviewShown());
}

} // namespace
} // namespace horde
