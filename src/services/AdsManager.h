#pragma once
// Adverts. There is no advert network on the desktop: this local stand-in
// keeps the same calls and callbacks, logs what would be shown and answers at
// once, so every screen that waits on an advert behaves as on a phone.
// NOT YET: an in-game placeholder screen per advert (it answers at once, a rewarded video always earns), the
// remove-ads flag, app-open adverts, the remote pacing values and revenue reports.
#include <functional>

namespace horde {

class AdsManager {
public:
    static void showBanner();
    static void HideBanner();
    // An interstitial when one is ready; the caller never waits for it.
    static void showIntertital(bool inGame, bool isWin, std::function<void()> onClosed = {});
    static bool isAvableVideo();
    // A rewarded video; the callback says whether the reward was earned.
    static void ShowVideoReward(std::function<void(bool)> onFinished);
};

} // namespace horde
