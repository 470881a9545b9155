#pragma once
// The advert services as the game sees them, shaped by what the game calls
// and what it is told back; nothing here names a vendor's library.
//
// IAdMediation: the mediation service behind the banner, the interstitial and
// the rewarded video: an SDK key, initialisation with a callback, a banner at
// the bottom centre, and load / ready / show per format and unit, with the
// callbacks of MediationListener. IAppOpenAds: the app-open advert service,
// which loads one advert at a time and hands it over with its own events.
// Every callback comes later, on the main thread (services/ServiceQueue.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"
#include "platform/Math.h"

namespace horde {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

// What a callback says about the advert: who served it, where, and what it paid.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0; // US dollars
};

struct MediationListener {
    std::function<void(AdFormat, const std::string& unit, const AdInfo&)> loaded;
    std::function<void(AdFormat, const std::string& unit, int errorCode)> loadFailed;
    std::function<void(AdFormat, const std::string& unit, const AdInfo&)> displayFailed;
    std::function<void(AdFormat, const std::string& unit, const AdInfo&)> displayed;
    std::function<void(AdFormat, const std::string& unit, const AdInfo&)> clicked;
    std::function<void(AdFormat, const std::string& unit, const AdInfo&)> hidden;
    std::function<void(const std::string& unit, const AdInfo&)> rewardReceived;
    std::function<void(const std::string& unit, const AdInfo&)> bannerExpanded;
    std::function<void(AdFormat, const std::string& unit, const AdInfo&)> revenuePaid;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize(std::function<void()> initialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetListener(MediationListener listener) = 0;
    virtual void CreateBanner(const std::string& unit, Color background) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    // Interstitial and rewarded.
    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    virtual void Show(AdFormat format, const std::string& unit) = 0;
};

struct AppOpenAdEvents {
    std::function<void()> dismissed;
    std::function<void(const std::string& message)> failedToPresent;
    std::function<void()> presented;
    std::function<void()> impression;
    std::function<void(int64_t valueMicros, const std::string& currency)> paid;
};

class IAppOpenAd {
public:
    virtual ~IAppOpenAd() = default;
    virtual void SetEvents(AppOpenAdEvents events) = 0;
    virtual void Show() = 0;
};

class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;
    // `done` gets the advert, or none and the error.
    virtual void Load(const std::string& unit, std::function<void(std::shared_ptr<IAppOpenAd>, std::string)> done) = 0;
};

// The application moving to the foreground (true) or the background (false);
// the launch raises it when the window gains or loses the focus.
struct AppStateEvents {
    static inline Event<bool> OnAppStateChanged;
};

} // namespace horde
