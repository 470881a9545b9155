#include "services/AdsManager.h"

#include "platform/Log.h"
#include "platform/Trace.h"

namespace horde {

void AdsManager::showBanner() { Log::Info("Ads: banner shown"); }

void AdsManager::HideBanner() { Log::Info("Ads: banner hidden"); }

void AdsManager::showIntertital(bool inGame, bool isWin, std::function<void()> onClosed) {
    Log::Info(std::string("Ads: interstitial (") + (inGame ? "in game" : "home") + (isWin ? ", win)" : ")"));
    Trace::Emit("ad", {{"kind", "interstitial"}, {"win", isWin}});
    if (onClosed) onClosed();
}

bool AdsManager::isAvableVideo() { return true; }

void AdsManager::ShowVideoReward(std::function<void(bool)> onFinished) {
    Log::Info("Ads: rewarded video");
    Trace::Emit("ad", {{"kind", "rewarded"}});
    if (onFinished) onFinished(true);
}

} // namespace horde
