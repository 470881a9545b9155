/*
 * Puts the build switches into effect through one live object. Create copies them in, Awake loads
 * the stored remove-ads flag and may quiet the log, and Start sets the frame rate and may fill the
 * coin bank.
 */
#include "services/RootManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "profile/DataSaved.h"
#include "profile/UtilGame.h"
#include "services/AdsManager.h"

namespace horde {

void RootManager::Awake() {
    Singleton<RootManager>::Awake();
    // Awake and Start both stop here on a duplicate, so only the live instance touches the log,
    // frame rate or coins.
    if (Instance() != this) return;
    IsRemoveAds = DataSaved::Get_Is_Remove_Ads();
    if (DisEnableLog) Log::SetQuiet(true);
}

void RootManager::Start() {
    if (Instance() != this) return;
    Time::SetTargetFrameRate(60);
    // Both switches fill the bank; either one is enough, and the second changes nothing more.
    if (is_Full_Coin) DataSaved::Set_Coin(kFullCoin, true);
    if (is_Build_For_Marketing) DataSaved::Set_Coin(kFullCoin, true);
}

void RootManager::Set_Remove_Ads() {
    // The stored flag is what Awake reads at the next launch; the field serves the current one.
    DataSaved::Set_Is_Remove_Ads(true);
    IsRemoveAds = true;
    AdsManager::HideBanner();
}

std::string RootManager::StoreAddress() { return std::string(UtilGame::url_rate) + UtilGame::PackageIdentifier(); }

void RootManager::OpenLinkRate() { Log::Info("Store page (not opened on this platform): " + StoreAddress()); }

bool RootManager::IsTestAds() {
    RootManager* r = Instance();
    return r && r->isTestAds;
}

RootManager* RootManager::Create(const BuildSwitches& switches) {
    // With an object already live, the switches passed in are ignored.
    if (RootManager* live = Instance()) return live;
    // Made inside one construction, so that Awake sees the switches.
    Engine::Current().BeginConstruction();
    GameObject* o = GameObject::Create("RootManager");
    auto* root = o->AddComponent<RootManager>();
    root->DisEnableLog = switches.disableLog;
    root->isTestAds = switches.testAds;
    root->isTestNotifile = switches.testNotify;
    root->is_Full_Coin = switches.fullCoin;
    root->is_Build_For_Marketing = switches.buildForMarketing;
    // Each switch must be set before this call, because Awake reads DisEnableLog.
    Engine::Current().EndConstruction();
    return root;
}

} // namespace horde
