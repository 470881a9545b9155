#pragma once
// Shared by the advert and analytics tests: a profile in a scratch folder, an
// engine, the local stand-ins installed over it with chosen settings, a
// presenter that records what would be drawn and lets the test close it, and
// an analytics service that keeps every event name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/TestFiles.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "services/AdPresenter.h"
#include "services/AdjustManager.h"
#include "services/AdsManager.h"
#include "services/HandleFireBase.h"
#include "services/LocalAdNetwork.h"
#include "services/LocalServices.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"

namespace horde::test {

constexpr double kServiceFrame = 1.0 / 60.0;

class RecordingPresenter : public IAdPresenter {
public:
    std::vector<FullScreenAd> shown;
    std::function<void(bool)> closed;
    bool banner = false;
    bool overlay = false;
    std::function<void()> cancel, bannerClick;
    int reviews = 0;
    std::function<void(bool)> reviewDone;

    void ShowFullScreenAd(const FullScreenAd& ad, std::function<void(bool)> done) override {
        shown.push_back(ad);
        closed = std::move(done);
    }
    bool IsShowingFullScreenAd() const override { return closed != nullptr; }
    void SetBannerVisible(bool visible, Color, std::function<void()> clicked) override {
        banner = visible;
        bannerClick = std::move(clicked);
    }
    void SetLoadingOverlay(bool visible, std::function<void()> c) override {
        overlay = visible;
        cancel = std::move(c);
    }
    void ShowReviewDialog(std::function<void(bool)> done) override {
        ++reviews;
        reviewDone = std::move(done);
    }
    // The player closes the advert on screen.
    void Close(bool watched) {
        auto done = std::move(closed);
        closed = {};
        if (done) done(watched);
    }
};

class RecordingAnalytics : public IAnalyticsService {
public:
    std::vector<std::string>* names;
    std::vector<nlohmann::ordered_json>* params;
    RecordingAnalytics(std::vector<std::string>* n, std::vector<nlohmann::ordered_json>* p) : names(n), params(p) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        ServiceQueue::Post(0, [done] { done(DependencyStatus::Available); });
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void LogEvent(const std::string& name, const nlohmann::ordered_json& p) override {
        names->push_back(name);
        params->push_back(p);
    }
    void ReleaseDefaultApp() override {}
};

// Members go in reverse: the services, then the engine, then the profile.
class ServicesFixture : public testing::Test {
protected:
    ScratchDir dir;
    std::vector<std::string> events;
    std::vector<nlohmann::ordered_json> eventParams;
    RecordingPresenter presenter;
    bool network = true;

    void SetUp() override {
        UtilGame::SetPackageIdentifier(UtilGame::kDefaultPackageIdentifier);
        ASSERT_TRUE(Profile::Open(dir.Path()).Ok());
        AdsManager::ResetRemoteValues();
        ServiceQueue::Clear();
    }
    void TearDown() override {
        AdPresenter::Uninstall(&presenter);
        LocalServices::Uninstall();
        AdsManager::SetNetworkCheck({});
        AdsManager::ResetRemoteValues();
        ServiceSettings::Current() = {};
        m_engine.reset();
        (void)Profile::Close();
    }

    // The services as the launch puts them in place, with the advert network
    // filling as `fill` says; `load` seconds per load (slow: 3 s).
    void Start(AdFill fill, bool withPresenter = true, float load = 0.5f) {
        ServiceSettings& s = ServiceSettings::Current();
        s = {};
        s.ads.fill = fill;
        s.ads.loadSeconds = load;
        s.ads.slowLoadSeconds = 3;
        m_engine = std::make_unique<Engine>();
        GameObject::Create("DataSaved")->AddComponent<DataSaved>();
        LocalServices::Install(dir.Path());
        HandleFireBase::SetService(std::make_unique<RecordingAnalytics>(&events, &eventParams));
        AdsManager::SetNetworkCheck([this] { return network; });
        if (withPresenter) AdPresenter::Install(&presenter);
        LocalServices::CreatePersistentObjects();
    }
    void Run(double seconds) {
        for (long i = 0, n = long(seconds / kServiceFrame + 0.5); i < n; ++i)
            m_engine->Frame(kServiceFrame);
    }
    LocalAdNetwork& Network() { return *dynamic_cast<LocalAdNetwork*>(AdsManager::Mediation()); }
    int Count(const std::string& name) const { return int(std::count(events.begin(), events.end(), name)); }

private:
    std::unique_ptr<Engine> m_engine;
};

} // namespace horde::test
