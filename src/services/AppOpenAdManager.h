#pragma once
// App-open adverts: one is loaded at launch and may show while the game
// loads (from the second launch on) and when the player comes back to the
// game, when the remote switch allows it and the remote pause since the last
// full-screen advert has passed. Persistent, like AdsManager.
//
// Times are unscaled seconds of the game's clock: on the desktop the game
// keeps running while its window is in the background.
#include <memory>
#include <string>

#include "platform/Singleton.h"
#include "services/AdNetwork.h"

namespace horde {

class AppOpenAdManager : public Singleton<AppOpenAdManager> {
public:
    std::string AD_UNIT_ID;                       // a setting of the build; empty here
    std::shared_ptr<IAppOpenAd> appOpenAdManager; // the loaded advert, or none
    bool isShowingAd = false;
    double mDateResume = 0; // when the last full-screen advert showed

    static void SetService(std::shared_ptr<IAppOpenAds> service);
    static IAppOpenAds* Service();

    void LoadAd();
    bool IsAdAvailable() const { return appOpenAdManager != nullptr; }
    void ShowAdIfAvailable();
    void setUpdateTimeResume();
    // The application came to the foreground (true) or went to the background.
    void OnAppStateChanged(bool foreground);
    bool IsLoading() const { return m_loading; }
    int ShownCount() const { return m_shown; }

    // Restarts the pause before the next app-open advert; does nothing without the object.
    static void UpdateTimeResume();

    void Awake() override;
    void Start() override;
    static AppOpenAdManager* Create();

private:
    Subscription m_appState;
    bool m_loading = false;
    int m_shown = 0;
};

} // namespace horde
