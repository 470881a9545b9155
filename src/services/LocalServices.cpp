#include "services/LocalServices.h"

#include "services/AdjustManager.h"
#include "services/AdsManager.h"
#include "services/AppOpenAdManager.h"
#include "services/HandleFireBase.h"
#include "services/LocalAdNetwork.h"
#include "services/RateAppController.h"
#include "services/RemoteConfig.h"
#include "services/RootManager.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"

namespace horde::LocalServices {

void Install(const std::filesystem::path& profileDir) {
    const ServiceSettings& settings = ServiceSettings::Current();
    // An empty profile folder is passed on as an empty path, not as a bare analytics.jsonl in the
    // working directory.
    HandleFireBase::SetOutput(profileDir.empty() ? std::filesystem::path() : profileDir / "analytics.jsonl");
    // One shared object serves as both mediation and app-open service. It is built before the
    // remote configuration, which takes its delay from LoadSeconds().
    auto network = std::make_shared<LocalAdNetwork>(settings.ads, settings.headless);
    // The remote values arrive as a network answer would: as late as an advert's load.
    AdsManager::SetRemoteConfig(
        std::make_unique<LocalRemoteConfig>(profileDir / LocalRemoteConfig::kFileName, network->LoadSeconds()));
    AdsManager::SetMediation(network);
    AppOpenAdManager::SetService(network);
    AdjustManager::SetService(std::make_unique<LocalAttribution>());
    RateAppController::SetReviewService(std::make_unique<LocalReview>());
}

void CreatePersistentObjects() {
    ServicePump::Create();
    HandleFireBase::Create();
    AdjustManager::Create();
    RootManager::Create(ServiceSettings::Current().switches);
    AdsManager::Create();
    AppOpenAdManager::Create();
    RateAppController::Create();
}

void Uninstall() {
    // Queued callbacks are dropped before the services they may have come from are released.
    ServiceQueue::Clear();
    HandleFireBase::SetService(nullptr);
    AdsManager::SetRemoteConfig(nullptr);
    AdsManager::SetMediation(nullptr);
    AppOpenAdManager::SetService(nullptr);
    AdjustManager::SetService(nullptr);
    RateAppController::SetReviewService(nullptr);
}

} // namespace horde::LocalServices
