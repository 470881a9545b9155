#pragma once
// Attribution: installs and advert revenue reported to the attribution
// service. The game configures it with its app token, the production
// environment and the most detailed log level, registers callbacks that only
// write log lines, starts it, and reports each paid advert impression.
//
// LocalAttribution is the desktop's stand-in: it reaches nobody, answers the
// start on the main thread a moment later (a failure when the build carries
// no app token, as the real service refuses one), and keeps every revenue
// report so that they can be checked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Singleton.h"

namespace horde {

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    std::string logLevel = "verbose";
};

struct AttributionCallbacks {
    std::function<void(const std::string&)> attributionChanged;
    std::function<void(const std::string&)> eventSuccess, eventFailure;
    std::function<void(const std::string&)> sessionSuccess, sessionFailure;
    std::function<void(const std::string&)> deferredDeeplink;
};

struct AdRevenueReport {
    std::string source; // "applovin_max_sdk", "admob_sdk"
    double amount = 0;
    std::string currency;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Start(const AttributionConfig& config, AttributionCallbacks callbacks) = 0;
    virtual void TrackAdRevenue(const AdRevenueReport& report) = 0;
};

// NOT YET: the phone builds' attribution library behind IAttributionService.
class LocalAttribution : public IAttributionService {
public:
    void Start(const AttributionConfig& config, AttributionCallbacks callbacks) override;
    void TrackAdRevenue(const AdRevenueReport& report) override;
    const std::vector<AdRevenueReport>& Reports() const { return m_reports; }
    bool Started() const { return m_started; }

private:
    std::vector<AdRevenueReport> m_reports;
    AttributionCallbacks m_callbacks;
    bool m_started = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // an answer queued past our end is dropped
};

class AdjustManager : public Singleton<AdjustManager> {
public:
    std::string appToken; // a setting of the build; empty here

    static void SetService(std::unique_ptr<IAttributionService> service);
    static IAttributionService* Service();
    // Reports advert revenue when a service is installed.
    static void TrackAdRevenue(const std::string& source, double amount, const std::string& currency);

    void Start() override;
    static AdjustManager* Create();
};

} // namespace horde
