// The loading screen: the bar and its percentage, the random steps it fills
// in with the shipped pace, the home scene let in once it is full enough, and
// the app-open advert that only a launch after the first may show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Localization.h"
#include "platform/SceneManager.h"
#include "platform/Trace.h"
#include "platform/ui/Ui.h"
#include "profile/UtilGame.h"
#include "screens/UI_Loading.h"
#include "services/AppOpenAdManager.h"
#include "services/ServicesTestSupport.h"

namespace horde {
namespace {

LoadingPace ShippedPace() {
    LoadingPace pace;
    std::vector<DataError> errors = kLoadingPace.Read(HORDE_SOURCE_DATA_DIR, pace);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].ToString());
    return pace;
}

TEST(LoadingBar, ShowsTheWholePercentBelowAndAFullBarAboveOne) {
    Localization::Clear();
    ASSERT_TRUE(Localization::Load(HORDE_SOURCE_DATA_DIR).empty());
    struct Case {
        float progress;
        const char* text;
        float fill;
    };
    const Case cases[] = {
        {0, "Loading...0%", 0},      {0.29f, "Loading...29%", 0.29f}, {0.994f, "Loading...99%", 0.994f},
        {1.0f, "Loading...100%", 1}, {1.2f, "Loading...100%", 1},
    };
    Engine engine;
    UI_Loading* screen = UI_Loading::Create(*ui::CreateCanvas("Loading"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        screen->LoadingProgress(c.progress);
        EXPECT_EQ(screen->txt_loading->text(), c.text);
        EXPECT_FLOAT_EQ(screen->loadingSlider->fillAmount(), c.fill);
    }
    ASSERT_TRUE(Localization::SetLanguage("Vietnamese"));
    screen->LoadingProgress(0.5f);
    EXPECT_EQ(screen->txt_loading->text(), "Đang tải...50%");
    Localization::SetLanguage("English");
}

TEST(LoadingFill, WithoutAnAdvertTheHomeSceneLoadsAfterFiveToFifteenStepsOfTheShippedLength) {
    const LoadingPace pace = ShippedPace();
    int fewest = 100, most = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        LoadingFill fill(pace, random);
        int steps = 0;
        float shown = 0;
        while (!fill.Done() && steps < 100) {
            LoadingFill::Step step = fill.Next(false);
            ++steps;
            EXPECT_GE(step.wait, 0.04f);
            EXPECT_LE(step.wait, 1.5f);
            EXPECT_GE(step.progress - shown, 0.06f - 1e-6f) << "each step adds 6 % to 20 %";
            EXPECT_LE(step.progress - shown, 0.2f + 1e-6f);
            shown = step.progress;
        }
        fewest = std::min(fewest, steps);
        most = std::max(most, steps);
    }
    EXPECT_GE(fewest, 5);
    EXPECT_LE(most, 15);
    // The two ends: every gain the largest, every gain the smallest.
    for (auto [gain, steps] : {std::pair{0.2f, 5}, std::pair{0.06f, 15}}) {
        LoadingPace fixed = pace;
        fixed.stepGainMin = fixed.stepGainMax = gain;
        Random random(7);
        LoadingFill fill(fixed, random);
        int taken = 0;
        while (!fill.Done() && taken < 100) {
            fill.Next(false);
            ++taken;
        }
        EXPECT_EQ(taken, steps) << "gain " << gain;
    }
}

TEST(LoadingFill, AnAdvertShownAtAStepPutsTheBarAtNinetyNineAndEndsTheFill) {
    const LoadingPace pace = ShippedPace();
    Random random(3);
    LoadingFill fill(pace, random);
    fill.Next(false);
    ASSERT_FALSE(fill.Done());
    LoadingFill::Step step = fill.Next(true);
    EXPECT_FLOAT_EQ(step.progress, 0.99f);
    EXPECT_TRUE(fill.Done()) << "the home scene starts loading after this step's wait";
}

// The screen in a scene of its own, with the advert stand-ins, loading a home
// scene that only records that it was built.
class LoadingScreen : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Localization::Clear();
        ASSERT_TRUE(Localization::Load(HORDE_SOURCE_DATA_DIR).empty());
        kLoadingPace.Global() = ShippedPace();
        SceneManager::Register({1, "Home", [this] { homeBuilt = true; }, {}});
        Trace::KeepInMemory(true);
        Trace::ClearKept();
    }
    void TearDown() override {
        Trace::KeepInMemory(false);
        Trace::ClearKept();
        ServicesFixture::TearDown();
    }
    // Launches the screen, the advert service loading its advert in loadSeconds.
    void Launch(bool installed, float loadSeconds) {
        Start(AdFill::Fill, true, loadSeconds);
        UtilGame::SetDataBool(UtilGame::KEY_INSTALL, installed, DataSaved::kType);
        Random::Seed(11);
        UI_Loading::Create(*ui::CreateCanvas("Loading"));
    }
    // Runs until the home scene is built, at most 30 s; returns the seconds taken.
    double RunUntilHome() {
        double t = 0;
        while (!homeBuilt && t < 30) {
            Run(test::kServiceFrame);
            t += test::kServiceFrame;
        }
        return t;
    }
    std::vector<nlohmann::json> Steps() const {
        std::vector<nlohmann::json> steps;
        for (const nlohmann::json& e : Trace::Kept())
            if (e["ev"] == "loading_step") steps.push_back(e);
        return steps;
    }
    bool homeBuilt = false;
};

TEST_F(LoadingScreen, OnTheFirstLaunchNoAdvertShowsAndHomeComesAfterTheBarsSteps) {
    Launch(false, 0.1f);
    double took = RunUntilHome();
    ASSERT_TRUE(homeBuilt);
    EXPECT_TRUE(presenter.shown.empty()) << "an app-open advert on the very first launch";
    std::vector<nlohmann::json> steps = Steps();
    ASSERT_GE(steps.size(), 5u);
    ASSERT_LE(steps.size(), 15u);
    double waited = 0;
    for (const nlohmann::json& s : steps)
        waited += s["wait"].get<double>();
    // Home comes once the last step's wait is over, a few frames later at most.
    EXPECT_GE(took, waited - 0.02);
    EXPECT_LE(took, waited + 0.1);
    EXPECT_GE(steps.back()["progress"].get<double>(), 0.9 - 1e-5);
    EXPECT_LT(steps[steps.size() - 2]["progress"].get<double>(), 0.9);
}

TEST_F(LoadingScreen, ALaterLaunchShowsTheAdvertOnceItIsReadyAndTheBarJumpsToNinetyNine) {
    Launch(true, 0.5f);
    RunUntilHome();
    ASSERT_TRUE(homeBuilt);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].format, AdFormat::AppOpen);
    std::vector<nlohmann::json> steps = Steps();
    ASSERT_FALSE(steps.empty());
    // The advert came with the last step: the bar at 99 %, and no step after it.
    EXPECT_TRUE(steps.back()["advert"].get<bool>());
    EXPECT_NEAR(steps.back()["progress"].get<double>(), 0.99, 1e-6);
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        EXPECT_FALSE(steps[i]["advert"].get<bool>()) << "step " << i;
}

} // namespace
} // namespace horde
