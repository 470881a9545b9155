/*
 * Passes the app token and log-writing callbacks to whichever attribution service is installed,
 * and forwards advert revenue to it. The service sits in one static holder that the static calls
 * share, so revenue can be reported without a manager object, and with no service installed a
 * report is dropped. SetService has to come before the manager's Start, which looks the service up
 * once. The local service sends nothing: it judges the token by its form, answers through
 * ServiceQueue and keeps each report.
 */
#include "services/AdjustManager.h"

#include <cctype>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/ServiceQueue.h"
#include "services/ServiceSettings.h"

namespace horde {
namespace {
std::unique_ptr<IAttributionService>& TheService() {
    static std::unique_ptr<IAttributionService> service;
    return service;
}

// Exactly 12 lowercase letters or digits: "abc123def456" passes, "ABC123def456" stops at the A. An
// empty token fails on its length.
bool TokenLooksRight(const std::string& token) {
    if (token.size() != 12) return false;
    for (char c : token)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))) return false;
    return true;
}
} // namespace

void LocalAttribution::Start(const AttributionConfig& config, AttributionCallbacks callbacks) {
    m_callbacks = std::move(callbacks);
    m_started = true;
    bool ok = TokenLooksRight(config.appToken);
    std::string why = config.appToken.empty() ? "no app token is set for this build" : "the app token is malformed";
    // The queued answer holds a bare this, so it tests the weak pointer first: m_alive dies with
    // the object.
    std::weak_ptr<bool> alive = m_alive;
    ServiceQueue::Post(0, [this, alive, ok, why] {
        if (alive.expired()) return;
        // Calling an empty std::function throws, so a callback left unset is skipped.
        if (ok && m_callbacks.sessionSuccess) m_callbacks.sessionSuccess("app start tracked (local, nothing sent)");
        if (!ok && m_callbacks.sessionFailure) m_callbacks.sessionFailure(why);
    });
}

void LocalAttribution::TrackAdRevenue(const AdRevenueReport& report) {
    m_reports.push_back(report);
    std::ostringstream text;
    text << "Attribution: advert revenue " << report.amount << " " << report.currency << " from " << report.source;
    Log::Info(text.str());
}

// Replacing the service destroys the previous one, so a pointer taken from Service() earlier must
// not be kept across this call.
void AdjustManager::SetService(std::unique_ptr<IAttributionService> service) { TheService() = std::move(service); }

IAttributionService* AdjustManager::Service() { return TheService().get(); }

void AdjustManager::TrackAdRevenue(const std::string& source, double amount, const std::string& currency) {
    if (IAttributionService* s = Service()) s->TrackAdRevenue({source, amount, currency});
}

void AdjustManager::Start() {
    IAttributionService* s = Service();
    // A duplicate manager stops here, so the service is not started twice.
    if (!s || Instance() != this) return;
    AttributionCallbacks log;
    auto line = [](const char* what) {
        return [what](const std::string& detail) { Log::Info(std::string("Adjust ") + what + ": " + detail); };
    };
    log.attributionChanged = line("attribution changed");
    log.eventSuccess = line("event tracked");
    log.eventFailure = line("event failed");
    log.sessionSuccess = line("session tracked");
    log.sessionFailure = line("session failed");
    log.deferredDeeplink = line("deferred deep link");
    // Only the token is given; environment and log level keep the defaults of AttributionConfig.
    s->Start({.appToken = appToken}, std::move(log));
}

AdjustManager* AdjustManager::Create() {
    if (AdjustManager* live = Instance()) return live;
    auto* m = GameObject::Create("AdjustManager")->AddComponent<AdjustManager>();
    // Start reads the token, so it has to be filled in before Start runs.
    m->appToken = ServiceSettings::Current().attributionAppToken;
    return m;
}

} // namespace horde
