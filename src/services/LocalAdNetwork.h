#pragma once
// The local advert network: the desktop's stand-in for the mediation and
// app-open services. It reaches no network. Loads take time and can fail as
// the fill setting says (ServiceSettings: fill, none, slow, flaky); every
// callback comes later, on the main thread; a full-screen advert is shown
// through the installed presenter as a placeholder card, and a rewarded one
// pays only when watched to the end. Without a presenter it completes at once.
#include <map>
#include <memory>

#include "services/AdNetwork.h"
#include "services/AdPresenter.h"
#include "services/ServiceSettings.h"

namespace horde {

// NOT YET: the phone builds' mediation and app-open libraries behind IAdMediation and IAppOpenAds.
class LocalAdNetwork : public IAdMediation, public IAppOpenAds {
public:
    static constexpr int kErrorNoFill = 204;   // the network had no advert to give
    static constexpr int kErrorNotReady = -24; // shown before it was loaded
    static constexpr const char* kNetworkName = "Local stand-in";

    explicit LocalAdNetwork(AdSettings settings, bool headless)
        : m_settings(std::move(settings)), m_headless(headless) {}

    // [SECTION] Mediation
    void SetSdkKey(const std::string& key) override { m_sdkKey = key; }
    void Initialize(std::function<void()> initialized) override;
    bool IsInitialized() const override { return m_initialized; }
    void SetListener(MediationListener listener) override { m_listener = std::move(listener); }
    void CreateBanner(const std::string& unit, Color background) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;

    // [SECTION] App-open adverts
    void Load(const std::string& unit, std::function<void(std::shared_ptr<IAppOpenAd>, std::string)> done) override;

    // [SECTION] Read-outs for tests
    int LoadsStarted(AdFormat format) const;
    bool BannerVisible() const { return m_bannerVisible; }
    const AdSettings& Settings() const { return m_settings; }
    // How long a load takes now (0 headless, unless the fill is slow).
    double LoadSeconds() const;

private:
    struct Slot {
        bool loading = false;
        bool ready = false;
        bool showing = false;
        int loads = 0;
    };
    // Whether the next load of this format fills, counting it.
    bool NextLoadFills(Slot& slot);
    AdInfo Info(AdFormat format, const std::string& unit) const;
    double Revenue(AdFormat format) const;
    float Seconds(AdFormat format) const;
    void Post(double delay, std::function<void(LocalAdNetwork&)> fn);
    void OnClosed(AdFormat format, const std::string& unit, bool watched);
    void UpdateBanner();

    AdSettings m_settings;
    bool m_headless;
    std::string m_sdkKey;
    bool m_initialized = false;
    MediationListener m_listener;
    std::map<AdFormat, Slot> m_slots;
    std::string m_bannerUnit;
    Color m_bannerColor{0, 0, 0, 1};
    bool m_bannerCreated = false, m_bannerWanted = false, m_bannerVisible = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    friend class LocalAppOpenAd;
};

} // namespace horde
