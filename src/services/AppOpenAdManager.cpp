/*
 * Keeps at most one app-open advert loaded and shows it on request or when the application returns
 * to the foreground. LoadAd fills appOpenAdManager, ShowAdIfAvailable uses it, and the dismissed
 * or failed event empties it and loads the next. Callbacks hold a Handle instead of a raw pointer,
 * since they may arrive after the component is gone. The pause between adverts is measured from
 * mDateResume, which other full-screen adverts can restart through UpdateTimeResume.
 */
#include "services/AppOpenAdManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/AdjustManager.h"
#include "services/AdsManager.h"
#include "services/ServiceSettings.h"

namespace horde {
namespace {
std::shared_ptr<IAppOpenAds>& TheService() {
    static std::shared_ptr<IAppOpenAds> service;
    return service;
}
} // namespace

void AppOpenAdManager::SetService(std::shared_ptr<IAppOpenAds> service) { TheService() = std::move(service); }
IAppOpenAds* AppOpenAdManager::Service() { return TheService().get(); }

void AppOpenAdManager::Awake() {
    Singleton<AppOpenAdManager>::Awake();
    // Counting starts at launch, so a return within the first Timer_Resume seconds shows nothing.
    if (Instance() == this) mDateResume = Time::unscaledTimeAsDouble();
}

void AppOpenAdManager::Start() {
    // A duplicate must not subscribe, or one return to the game would be handled twice.
    if (Instance() != this) return;
    m_appState =
        AppStateEvents::OnAppStateChanged.Subscribe([this](bool foreground) { OnAppStateChanged(foreground); });
}

void AppOpenAdManager::LoadAd() {
    IAppOpenAds* service = Service();
    // One load at a time; m_loading is cleared by the answer, whether it brings an advert or an
    // error.
    if (!service || m_loading) return;
    m_loading = true;
    Handle<AppOpenAdManager> self(this);
    service->Load(AD_UNIT_ID, [self](std::shared_ptr<IAppOpenAd> ad, std::string error) {
        AppOpenAdManager* m = self.Get();
        if (!m) return;
        m->m_loading = false;
        if (!ad) {
            Log::Info("App-open advert failed to load: " + error);
            // A failed load is not repeated here; the next try waits for another call of LoadAd.
            m->appOpenAdManager = nullptr;
            return;
        }
        m->appOpenAdManager = std::move(ad);
    });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    Handle<AppOpenAdManager> self(this);
    AppOpenAdEvents events;
    events.presented = [self] {
        if (auto* m = self.Get()) m->isShowingAd = true;
    };
    events.dismissed = [self] {
        if (auto* m = self.Get()) {
            // A shown advert is spent, so it is dropped before the next load is asked for.
            m->appOpenAdManager = nullptr;
            m->isShowingAd = false;
            m->LoadAd();
        }
    };
    events.failedToPresent = [self](const std::string& message) {
        Log::Info("App-open advert failed to present: " + message);
        if (auto* m = self.Get()) {
            m->appOpenAdManager = nullptr;
            m->LoadAd();
        }
    };
    events.impression = [] { Log::Info("App-open advert impression recorded"); };
    events.paid = [](int64_t micros, const std::string& currency) {
        // The amount comes in millionths of the currency unit: 1500000 becomes 1.5.
        AdjustManager::TrackAdRevenue("admob_sdk", double(float(micros) / 1000000.0f), currency);
    };
    // This second reference keeps the advert alive through Show even if an event clears
    // appOpenAdManager meanwhile.
    std::shared_ptr<IAppOpenAd> ad = appOpenAdManager;
    ad->SetEvents(std::move(events));
    ++m_shown;
    ad->Show();
}

void AppOpenAdManager::setUpdateTimeResume() { mDateResume = Time::unscaledTimeAsDouble(); }

void AppOpenAdManager::UpdateTimeResume() {
    if (AppOpenAdManager* m = Instance()) m->setUpdateTimeResume();
}

void AppOpenAdManager::OnAppStateChanged(bool foreground) {
    if (!foreground) return;
    if (AdsManager::AdSetting_Resume < 1 || !AdsManager::Instance() || !IsAdAvailable()) return;
    // With Timer_Resume at 5 and the last advert at 100 s, a return at 103 s shows nothing and one
    // at 105 s goes ahead.
    if (Time::unscaledTimeAsDouble() - mDateResume < double(AdsManager::Timer_Resume)) return;
    ShowAdIfAvailable();
    setUpdateTimeResume();
}

AppOpenAdManager* AppOpenAdManager::Create() {
    if (AppOpenAdManager* live = Instance()) return live;
    auto* m = GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    // LoadAd passes this unit on, so it must be called after Create has set it.
    m->AD_UNIT_ID = ServiceSettings::Current().ads.appOpenUnit;
    return m;
}

} // namespace horde
