#pragma once
// What the advert and review stand-ins put on screen. The screens folder
// draws them (screens/AdScreens.h) and the launch installs that drawing here;
// the services below the screens reach it only through this interface. With
// none installed (headless runs, tests) an advert completes at once, watched
// to the end, and a review dialog closes unrated.
#include <functional>
#include <string>

#include "services/AdNetwork.h"

namespace horde {

struct FullScreenAd {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    std::string network;
    float seconds = 5; // how long it runs before it counts as watched
};

class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    // The placeholder advert: `closed(watchedToEnd)` once the player closes it.
    virtual void ShowFullScreenAd(const FullScreenAd& ad, std::function<void(bool watchedToEnd)> closed) = 0;
    virtual bool IsShowingFullScreenAd() const = 0;
    // The banner strip at the bottom of the screen; `clicked` when tapped.
    virtual void SetBannerVisible(bool visible, Color background, std::function<void()> clicked) = 0;
    // The overlay shown while a rewarded video loads, with its cancel button.
    virtual void SetLoadingOverlay(bool visible, std::function<void()> cancel) = 0;
    // The in-game "rate this game" dialog; `done(rated)` when the player answers or dismisses it.
    virtual void ShowReviewDialog(std::function<void(bool rated)> done) = 0;
};

class AdPresenter {
public:
    static void Install(IAdPresenter* presenter) { s_current = presenter; }
    static void Uninstall(IAdPresenter* presenter) {
        if (s_current == presenter) s_current = nullptr;
    }
    static IAdPresenter* Current() { return s_current; }

private:
    static inline IAdPresenter* s_current = nullptr;
};

} // namespace horde
