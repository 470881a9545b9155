#pragma once
// Adverts: the banner at the bottom of the run screen, an interstitial at
// every win and death, rewarded videos the player chooses to watch (revive,
// coins), and the remote values that pace the app-open advert and the rating
// prompt. AdsManager is the persistent facade; the mediation service and the
// remote configuration behind it are installed at start-up (the local
// stand-ins on the desktop: LocalAdNetwork and LocalRemoteConfig).
//
// A rewarded request always ends in exactly one call of its callback: true
// once the reward is earned, false when no video could be shown in time, the
// device has no network, the video was closed before its reward or failed to
// show, the player cancelled the wait, or a newer request took its place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Singleton.h"
#include "services/AdNetwork.h"
#include "services/RemoteConfig.h"

namespace horde {

class AdsManager : public Singleton<AdsManager> {
public:
    // [SECTION] Remote configuration keys and values
    static constexpr const char* KEY_AdSetting_ResumeGame = "AdSetting_ResumeGame";
    static constexpr const char* KEY_Time_ResumeGame = "Time_ResumeGame";
    static constexpr const char* KEY_Level_Show_Rate = "level_show_rate";
    static constexpr const char* kDefaultLevelShowRate = "2,6,10,20,30,50";
    static constexpr int kDefaultTimeResumeGame = 20;
    // ≥ 1: the app-open advert may show when the player comes back to the game.
    static inline int AdSetting_Resume = 0;
    // Seconds after the last full-screen advert before an app-open advert on return.
    static inline int Timer_Resume = 5;
    static inline std::string Level_show_rate = kDefaultLevelShowRate;
    static inline std::vector<int> SettingShowRate;
    // Back to the values before any fetch (a test's clean slate).
    static void ResetRemoteValues();

    // [SECTION] Settings (from the build; empty here)
    std::string MaxSdkKey;
    std::string Max_banner, Max_Instertitial, Max_VideoReward;
    static constexpr float kVideoWaitSeconds = 5;  // how long a rewarded request waits for a video to load
    static constexpr int kInterstitialRetries = 2; // automatic reloads after a failed interstitial load

    // [SECTION] State
    int countLoadIntertitical = 0;        // consecutive interstitial load failures
    bool watchVideoSucc = false;          // a video was shown (or the reward granted) for the pending request
    std::function<void(bool)> onComplete; // the pending rewarded request's callback

    // [SECTION] The services behind it
    static void SetMediation(std::shared_ptr<IAdMediation> mediation);
    static IAdMediation* Mediation();
    static void SetRemoteConfig(std::unique_ptr<IRemoteConfig> config);
    static IRemoteConfig* RemoteConfig();
    // Whether the device can reach a network (UtilGame::IsConnectionNetwork unless a test says otherwise).
    static void SetNetworkCheck(std::function<bool()> check);
    static bool IsNetworkReachable();

    // [SECTION] What the game calls (each does nothing, or answers false, without the object)
    static void showBanner();
    static void HideBanner();
    // An interstitial when one is ready, else one starts loading; the callback is called with true at once.
    static void showIntertital(bool isInGame, bool isWin, std::function<void(bool)> onStatusIntertital = {});
    static void ShowVideoReward(std::function<void(bool)> action);
    static bool isAvableVideo();

    // [SECTION] The loading overlay
    bool IsWaitingForVideo() const { return m_waiting; }
    bool IsOverlayShown() const { return m_overlay; }
    // The overlay's cancel button: the wait is abandoned and the request answered false.
    void CancelVideoWait();

    // [SECTION] Life-cycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static AdsManager* Create();

private:
    static void InitRemoteConfig();
    static void OnRemoteFetched();
    void OnSdkInitialized();
    void ShowBannerNow();
    void ShowIntertitalNow();
    void ShowVideoRewardNow(std::function<void(bool)> action);
    void ShowReadyVideo();
    void SetOverlay(bool shown);
    void StopWait() { m_waiting = false; }
    // Answers the pending rewarded request, once.
    void Complete(bool earned);
    void LoadVideo();
    void ReportRevenue(const std::string& unit, const AdInfo& info);
    MediationListener Listener();

    bool m_waiting = false;
    float m_remaining = 0;
    bool m_overlay = false;
    bool m_bannerWanted = false; // asked for before the SDK was ready: shown when it is
    bool m_bannerCreated = false;
    uint64_t m_request = 0;  // the pending rewarded request's number; 0: none
    uint64_t m_shownFor = 0; // the request the video on screen was shown for
    uint64_t m_requestCounter = 0;
};

// The static question the coin notice asks: a rewarded video is ready to show.
class Ads_Controller {
public:
    static bool Is_Avable_Video();
};

// On a screen that carries a banner: keeps the run-time remove-ads flag in
// step with the stored one, now and again every 3 s while enabled.
class CheckShowBanner : public Component {
public:
    static constexpr InvokeName kRetry{"Retry_Show_Banner"};
    static constexpr float kRetrySeconds = 3;
    void OnEnable() override;
    void OnDisable() override;
    void Retry_Show_Banner();

private:
    void SyncFlag();
};

} // namespace horde
