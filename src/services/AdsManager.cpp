/*
 * Runs the game's banner, interstitial and rewarded adverts over a replaceable mediation service,
 * and reads the remote settings for them. Start initialises the service, whose answer installs the
 * listener, creates the banner and loads the first adverts. A rewarded request keeps one callback
 * and a request number: it is shown at once or waits in Update under an overlay, and Complete
 * gives the answer. Listener callbacks mostly queue their follow-up through ServiceQueue and
 * compare request numbers, so an old video does not answer a newer request. Screens use the static
 * calls, which cope with having no manager.
 */
#include "services/AdsManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "services/AdPresenter.h"
#include "services/AdjustManager.h"
#include "services/AppOpenAdManager.h"
#include "services/HandleFireBase.h"
#include "services/RootManager.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"

namespace horde {
namespace {
std::shared_ptr<IAdMediation>& TheMediation() {
    static std::shared_ptr<IAdMediation> mediation;
    return mediation;
}
std::unique_ptr<IRemoteConfig>& TheRemoteConfig() {
    static std::unique_ptr<IRemoteConfig> config;
    return config;
}
std::function<bool()>& TheNetworkCheck() {
    static std::function<bool()> check;
    return check;
}
bool AdsRemoved() { return DataSaved::Get_Is_Remove_Ads(); }
} // namespace

// [SECTION] Services

void AdsManager::SetMediation(std::shared_ptr<IAdMediation> mediation) { TheMediation() = std::move(mediation); }
IAdMediation* AdsManager::Mediation() { return TheMediation().get(); }
void AdsManager::SetRemoteConfig(std::unique_ptr<IRemoteConfig> config) { TheRemoteConfig() = std::move(config); }
IRemoteConfig* AdsManager::RemoteConfig() { return TheRemoteConfig().get(); }
void AdsManager::SetNetworkCheck(std::function<bool()> check) { TheNetworkCheck() = std::move(check); }
bool AdsManager::IsNetworkReachable() {
    // An installed check replaces the game's own connection test, so the answer can be set from
    // outside.
    return TheNetworkCheck() ? TheNetworkCheck()() : UtilGame::IsConnectionNetwork();
}

// [SECTION] Remote configuration

void AdsManager::ResetRemoteValues() {
    AdSetting_Resume = 0;
    Timer_Resume = 5;
    Level_show_rate = kDefaultLevelShowRate;
    // The list is rebuilt from the default text so that both agree; text that does not parse gives
    // an empty list.
    SettingShowRate = ParseRunCounts(Level_show_rate).value_or(std::vector<int>{});
}

void AdsManager::InitRemoteConfig() {
    // Parsed before the service is looked up, so the run list matches its text even when there is
    // no remote configuration. Text that does not parse leaves the list as it was.
    if (auto counts = ParseRunCounts(Level_show_rate)) SettingShowRate = *counts;
    IRemoteConfig* config = RemoteConfig();
    if (!config) return;
    config->SetDefaults({{KEY_AdSetting_ResumeGame, "0"},
                         {KEY_Time_ResumeGame, std::to_string(kDefaultTimeResumeGame)},
                         {KEY_Level_Show_Rate, Level_show_rate}});
    Log::Info("CHAY initRemoteConfig ");
    // The answer goes to a static function that captures nothing, so it may arrive after this
    // manager is gone.
    config->Fetch(0, [] { OnRemoteFetched(); });
}

void AdsManager::OnRemoteFetched() {
    IRemoteConfig* config = RemoteConfig();
    // Without a successful fetch nothing is activated, and the values in use stay as they are.
    if (!config || config->LastFetchStatus() != FetchStatus::Success) return;
    config->Activate();
    // A value that is not a whole number stops the update there: what came before it stays applied.
    auto whole = [&](const char* key) {
        std::optional<int> v = ParseWholeNumber(config->GetString(key));
        if (!v)
            Log::Error(std::string("Remote config: \"") + key + "\" is not a whole number: " + config->GetString(key));
        return v;
    };
    std::optional<int> resume = whole(KEY_AdSetting_ResumeGame);
    if (!resume) return;
    // Each value is applied as soon as it parses. With resume "1" and timer "abc",
    // AdSetting_Resume becomes 1 while Timer_Resume and the run list keep their old values.
    AdSetting_Resume = *resume;
    std::optional<int> timer = whole(KEY_Time_ResumeGame);
    if (!timer) return;
    Timer_Resume = *timer;
    std::string rate = config->GetString(KEY_Level_Show_Rate);
    std::optional<std::vector<int>> counts = ParseRunCounts(rate);
    if (!counts) {
        Log::Error("Remote config: \"level_show_rate\" is not a list of whole numbers: " + rate);
        return;
    }
    // Text and list change together, and only after the parse succeeded, so they cannot disagree.
    Level_show_rate = rate;
    SettingShowRate = *counts;
}

// [SECTION] Life-cycle

void AdsManager::Awake() {
    Singleton<AdsManager>::Awake();
    // A duplicate destroys itself, and the configuration is fetched again either way.
    InitRemoteConfig();
}

void AdsManager::Start() {
    // A duplicate must not initialise the SDK a second time.
    if (Instance() != this) return;
    countLoadIntertitical = 0;
    IAdMediation* m = Mediation();
    if (!m) return;
    m->SetSdkKey(MaxSdkKey);
    // Initialisation answers later, when the manager may be destroyed; the handle then yields null
    // and the answer is dropped.
    Handle<AdsManager> self(this);
    m->Initialize([self] {
        if (AdsManager* a = self.Get()) a->OnSdkInitialized();
    });
}

void AdsManager::OnSdkInitialized() {
    Log::Info("MAX SDK Initialized");
    IAdMediation* m = Mediation();
    if (!m) return;
    // The listener goes in before the first loads, so that their results and failures are heard.
    m->SetListener(Listener());
    m->CreateBanner(Max_banner, Color{0, 0, 0, 1});
    m_bannerCreated = true;
    m->Load(AdFormat::Interstitial, Max_Instertitial);
    if (!m->IsReady(AdFormat::Rewarded, Max_VideoReward)) LoadVideo();
    // Makes good a ShowBannerNow that came too early. It has to follow m_bannerCreated, which that
    // method tests before it shows anything.
    if (m_bannerWanted) ShowBannerNow();
}

void AdsManager::OnDestroy() {
    if (Instance() != this) return;
    // A request still waiting is answered: its screen must not wait for ever.
    Complete(false);
    SetOverlay(false);
}

AdsManager* AdsManager::Create() {
    if (AdsManager* live = Instance()) return live;
    auto* a = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    const AdSettings& s = ServiceSettings::Current().ads;
    a->MaxSdkKey = s.sdkKey;
    a->Max_banner = s.bannerUnit;
    a->Max_Instertitial = s.interstitialUnit;
    a->Max_VideoReward = s.rewardedUnit;
    return a;
}

// [SECTION] Banner

void AdsManager::showBanner() {
    if (AdsManager* a = Instance()) a->ShowBannerNow();
}

void AdsManager::ShowBannerNow() {
    // Tested before the wish is noted, so a player who removed the adverts gets no banner later
    // from OnSdkInitialized either.
    if (AdsRemoved()) return;
    IAdMediation* m = Mediation();
    // Asked for before the SDK is ready (a run started straight from the
    // command line): it comes up once the SDK is.
    m_bannerWanted = true;
    if (!m || !m->IsInitialized() || !m_bannerCreated) return;
    m->ShowBanner(Max_banner);
    // Offline the banner ends up hidden, but m_bannerWanted stays set.
    if (!IsNetworkReachable()) m->HideBanner(Max_banner);
}

void AdsManager::HideBanner() {
    AdsManager* a = Instance();
    if (!a) return;
    // Clearing the wish matters even before the SDK is ready: otherwise OnSdkInitialized would
    // bring up a banner that was already dismissed.
    a->m_bannerWanted = false;
    IAdMediation* m = Mediation();
    if (m && m->IsInitialized()) m->HideBanner(a->Max_banner);
}

// [SECTION] Interstitial

void AdsManager::showIntertital(bool isInGame, bool isWin, std::function<void(bool)> onStatusIntertital) {
    Trace::Emit("ad", {{"kind", "interstitial"}, {"in_game", isInGame}, {"win", isWin}});
    if (AdsManager* a = Instance()) a->ShowIntertitalNow();
    // The caller never waits for the advert.
    if (onStatusIntertital) onStatusIntertital(true);
}

void AdsManager::ShowIntertitalNow() {
    IAdMediation* m = Mediation();
    if (!m || RootManager::IsTestAds() || !IsNetworkReachable() || AdsRemoved()) return;
    // When none is ready, this request shows nothing; the load only prepares an advert for a later
    // one.
    if (m->IsReady(AdFormat::Interstitial, Max_Instertitial)) {
        m->Show(AdFormat::Interstitial, Max_Instertitial);
    } else {
        // The automatic retries are spent per failure run: a new request starts afresh.
        m->Load(AdFormat::Interstitial, Max_Instertitial);
    }
}

// [SECTION] Rewarded video

bool AdsManager::isAvableVideo() {
    IAdMediation* m = Mediation();
    AdsManager* a = Instance();
    return a && m && m->IsInitialized() && m->IsReady(AdFormat::Rewarded, a->Max_VideoReward);
}

void AdsManager::ShowVideoReward(std::function<void(bool)> action) {
    Trace::Emit("ad", {{"kind", "rewarded"}});
    AdsManager* a = Instance();
    if (!a) {
        // No advert service at all: nothing can be shown, and the caller must hear so.
        if (action) action(false);
        return;
    }
    a->ShowVideoRewardNow(std::move(action));
}

// Answers the caller once through action: at once for test adverts (true) or no network (false),
// otherwise after a video that is ready or one that Update waits for. The test-advert case comes
// first, so it earns the reward offline too.
void AdsManager::ShowVideoRewardNow(std::function<void(bool)> action) {
    // A request still pending is answered before this one takes its place.
    Complete(false);
    onComplete = std::move(action);
    // Every request gets a fresh number, while Complete sets m_request back to zero to mean that
    // none is pending.
    m_request = ++m_requestCounter;
    if (RootManager::IsTestAds()) {
        Complete(true);
        return;
    }
    if (!IsNetworkReachable()) {
        Complete(false);
        return;
    }
    IAdMediation* m = Mediation();
    if (m && m->IsInitialized() && m->IsReady(AdFormat::Rewarded, Max_VideoReward)) {
        watchVideoSucc = true;
        SetOverlay(false);
        // No answer is given here: the reward, hidden or display-failed callback settles the
        // request.
        ShowReadyVideo();
        return;
    }
    // Nothing is ready, so the overlay covers the load and Update takes over for up to
    // kVideoWaitSeconds.
    SetOverlay(true);
    LoadVideo();
    watchVideoSucc = false;
    m_remaining = kVideoWaitSeconds;
    m_waiting = true;
}

void AdsManager::ShowReadyVideo() {
    // Stamps the video with its request, so that a later callback can tell whether that request is
    // still the pending one.
    m_shownFor = m_request;
    if (IAdMediation* m = Mediation()) m->Show(AdFormat::Rewarded, Max_VideoReward);
}

// Polls for the awaited video each frame and gives up when the time is spent. With 0.010 s left
// and a 0.016 s frame, readiness is still checked in this frame, the rest falls to -0.006, and the
// next Update answers false without checking again.
void AdsManager::Update() {
    if (!m_waiting) return;
    IAdMediation* m = Mediation();
    if (m_remaining > 0) {
        if (m && m->IsInitialized() && m->IsReady(AdFormat::Rewarded, Max_VideoReward)) {
            // Shown: the wait is over, and the reward (or its absence) answers the request.
            watchVideoSucc = true;
            m_waiting = false;
            SetOverlay(false);
            ShowReadyVideo();
            return;
        }
        // Real seconds, as the overlay's countdown shows them; play may be paused.
        m_remaining -= Time::unscaledDeltaTime();
        return;
    }
    m_waiting = false;
    SetOverlay(false);
    watchVideoSucc = false;
    Complete(false);
}

void AdsManager::CancelVideoWait() {
    // A cancel that arrives after the overlay is down and the wait has ended does nothing, so it
    // cannot answer a request whose video is already playing.
    if (!m_overlay && !m_waiting) return;
    watchVideoSucc = false;
    m_waiting = false;
    SetOverlay(false);
    Complete(false);
}

// Ends the pending request. The callback is moved out and the state cleared before it is called,
// so it may ask for another video from inside without that new request being wiped. A second call
// finds no callback and does nothing.
void AdsManager::Complete(bool earned) {
    std::function<void(bool)> done = std::move(onComplete);
    onComplete = {};
    m_request = 0;
    if (done) done(earned);
}

void AdsManager::LoadVideo() {
    if (IAdMediation* m = Mediation()) m->Load(AdFormat::Rewarded, Max_VideoReward);
}

void AdsManager::SetOverlay(bool shown) {
    // Repeated calls with the same state stop here, so callers can hide the overlay freely. The
    // state is noted even when no presenter is installed.
    if (m_overlay == shown) return;
    m_overlay = shown;
    IAdPresenter* p = AdPresenter::Current();
    if (!p) return;
    Handle<AdsManager> self(this);
    p->SetLoadingOverlay(shown, [self] {
        if (AdsManager* a = self.Get()) a->CancelVideoWait();
    });
}

// [SECTION] Callbacks

void AdsManager::ReportRevenue(const std::string& unit, const AdInfo& info) {
    HandleFireBase::LogEvent("ad_impression", nlohmann::ordered_json{{"ad_platform", "AppLovin"},
                                                                     {"ad_source", info.networkName},
                                                                     {"ad_unit_name", unit},
                                                                     {"ad_format", info.placement},
                                                                     {"value", info.revenue},
                                                                     {"currency", "USD"}});
    AdjustManager::TrackAdRevenue("applovin_max_sdk", info.revenue / 1000000.0, "USD");
}

// Builds the callbacks the mediation service will hold. They reach the manager through a handle,
// not a bare pointer, because the service can outlive it.
MediationListener AdsManager::Listener() {
    Handle<AdsManager> self(this);
    // Each callback finds the manager again: it may be gone by the time one arrives.
    auto with = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (AdsManager* a = self.Get()) fn(*a, args...);
        };
    };
    auto nextFrame = [self](std::function<void(AdsManager&)> fn) {
        // The manager is looked up again when the queued step runs, since it may be destroyed
        // between the callback and that step.
        ServiceQueue::Post(0, [self, fn = std::move(fn)] {
            if (AdsManager* a = self.Get()) fn(*a);
        });
    };
    MediationListener l;
    l.loaded = with([](AdsManager& a, AdFormat f, const std::string& unit, const AdInfo&) {
        Log::Info(std::string("Ads: ") + AdFormatName(f) + " loaded (" + unit + ")");
        // A successful load ends the run of failures, so the next failure has all its retries
        // again.
        if (f == AdFormat::Interstitial) a.countLoadIntertitical = 0;
    });
    l.loadFailed = with([nextFrame](AdsManager& a, AdFormat f, const std::string&, int code) {
        Log::Info(std::string("Ads: ") + AdFormatName(f) + " failed to load, error " + std::to_string(code));
        if (f != AdFormat::Interstitial) return;
        ++a.countLoadIntertitical;
        // The count rises before the test, so the first kInterstitialRetries failures in a row
        // each queue a reload and the one after that does not.
        if (a.countLoadIntertitical <= kInterstitialRetries)
            nextFrame([](AdsManager& m) {
                if (IAdMediation* med = Mediation()) med->Load(AdFormat::Interstitial, m.Max_Instertitial);
            });
    });
    l.displayFailed = with([nextFrame](AdsManager& a, AdFormat f, const std::string&, const AdInfo&) {
        Log::Info(std::string("Ads: ") + AdFormatName(f) + " failed to display");
        if (f != AdFormat::Rewarded) return;
        // A replacement is loaded whichever request the failed video belonged to; only a request
        // that is still pending for it gets an answer.
        a.LoadVideo();
        // The video meant for the pending request never showed: it is answered.
        if (a.m_request && a.m_shownFor == a.m_request) {
            a.watchVideoSucc = false;
            a.Complete(false);
        }
    });
    l.displayed = with([](AdsManager& a, AdFormat f, const std::string&, const AdInfo&) {
        if (f == AdFormat::Rewarded) a.SetOverlay(false);
        // Only the full-screen formats handled here call UpdateTimeResume; a banner coming up does
        // not.
        if (f == AdFormat::Interstitial || f == AdFormat::Rewarded) AppOpenAdManager::UpdateTimeResume();
    });
    l.clicked = [](AdFormat f, const std::string&, const AdInfo&) {
        Log::Info(std::string("Ads: ") + AdFormatName(f) + " clicked");
    };
    l.hidden = with([nextFrame](AdsManager& a, AdFormat f, const std::string&, const AdInfo&) {
        if (f == AdFormat::Interstitial) {
            // The closed interstitial is used up, so the next one is loaded ready for a later
            // request.
            nextFrame([](AdsManager& m) {
                if (IAdMediation* med = Mediation()) med->Load(AdFormat::Interstitial, m.Max_Instertitial);
            });
            return;
        }
        if (f != AdFormat::Rewarded) return;
        // Copied now, because a newer request may change m_shownFor before the queued step runs.
        uint64_t shownFor = a.m_shownFor;
        // A newer request waiting for its own video keeps its overlay and its wait.
        bool forPending = !a.m_request || a.m_request == shownFor;
        if (forPending) a.SetOverlay(false);
        // If the reward's step has already run, Complete(true) has taken the callback, and the
        // false given here reaches nobody.
        nextFrame([shownFor](AdsManager& m) {
            m.LoadVideo();
            if (m.m_request && m.m_request != shownFor) return;
            // Closed before its reward: the request the video was for ends with false.
            m.Complete(false);
            m.watchVideoSucc = false;
            m.StopWait();
        });
    });
    l.rewardReceived = with([nextFrame](AdsManager& a, const std::string&, const AdInfo&) {
        uint64_t shownFor = a.m_shownFor;
        nextFrame([shownFor](AdsManager& m) {
            // Paid to the request the video was shown for; one that a newer request replaced was answered already.
            if (m.m_request && m.m_request == shownFor) {
                m.Complete(true);
                m.watchVideoSucc = true;
                m.SetOverlay(false);
                m.StopWait();
            }
            // Loaded whether or not the reward was paid out, so that another video is under way
            // for the next request.
            m.LoadVideo();
        });
    });
    l.bannerExpanded = [](const std::string&, const AdInfo&) { AppOpenAdManager::UpdateTimeResume(); };
    l.revenuePaid = with([](AdsManager& a, AdFormat f, const std::string& unit, const AdInfo& info) {
        if (f == AdFormat::Interstitial) HandleFireBase::LogEventWithString("INTERSTITIAL_ADS");
        a.ReportRevenue(unit, info);
    });
    return l;
}

// [SECTION] Ads_Controller

bool Ads_Controller::Is_Avable_Video() { return AdsManager::isAvableVideo(); }

// [SECTION] CheckShowBanner

void CheckShowBanner::OnEnable() {
    RootManager* root = RootManager::Instance();
    // A marketing build does no syncing at all, while a RootManager that does not exist yet still
    // gets the later try.
    if (root && root->is_Build_For_Marketing) return;
    SyncFlag();
    // Cancelled first, so that enabling the object again leaves a single try pending.
    CancelInvoke(kRetry);
    Invoke(kRetry, kRetrySeconds, &CheckShowBanner::Retry_Show_Banner);
}

// Drops the pending try, so that it does not run on a disabled component.
void CheckShowBanner::OnDisable() { CancelInvoke(kRetry); }

void CheckShowBanner::Retry_Show_Banner() { SyncFlag(); }

// Carries the saved removal of adverts over to RootManager. It only ever raises the flag: when
// adverts are not removed or no root exists, it leaves everything alone.
void CheckShowBanner::SyncFlag() {
    RootManager* root = RootManager::Instance();
    if (!DataSaved::Get_Is_Remove_Ads() || !root) return;
    DataSaved::Set_Is_Remove_Ads(true);
    root->IsRemoveAds = true;
}

} // namespace horde
