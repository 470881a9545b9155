#pragma once
// The settings the outside services are built with. Keys, tokens and unit
// identifiers are supplied with a build and empty here: no vendor key is part
// of the code. The launch fills these from data/app.json and the command line
// before the services' objects are made.
#include <optional>
#include <string>
#include <string_view>

namespace horde {

// How the local advert stand-in fills its requests.
enum class AdFill {
    Fill,  // every load succeeds after the usual delay
    None,  // no load ever fills (the network has no advert to give)
    Slow,  // every load succeeds, after the slow delay
    Flaky, // every second load fails
};
std::optional<AdFill> ParseAdFill(std::string_view name);
const char* AdFillName(AdFill fill);

struct AdSettings {
    std::string sdkKey;           // the mediation SDK key
    std::string bannerUnit;       // advert unit identifiers of the three mediated formats
    std::string interstitialUnit; //
    std::string rewardedUnit;     //
    std::string appOpenUnit;      // the app-open advert's unit identifier
    AdFill fill = AdFill::Fill;
    // Seconds the stand-in takes to load an advert; 0 headless unless the fill is slow.
    float loadSeconds = 0.5f;
    float slowLoadSeconds = 3;
    // How long each stand-in advert runs before it may be closed with its reward.
    float interstitialSeconds = 5;
    float rewardedSeconds = 10;
    float appOpenSeconds = 4;
    // What each stand-in impression pays, in US dollars, so revenue reports carry numbers.
    double bannerRevenue = 0.0004;
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.02;
    double appOpenRevenue = 0.008;
};

// The build's switches (RootManager).
struct BuildSwitches {
    bool disableLog = false;        // turn the engine's logger off
    bool testAds = false;           // rewarded requests succeed at once; interstitials are skipped
    bool testNotify = false;        // kept with the others; the game reads it nowhere
    bool fullCoin = false;          // the coin bank is set to 10000 at start
    bool buildForMarketing = false; // the bank too, and the banner check does nothing
};

struct ServiceSettings {
    AdSettings ads;
    std::string attributionAppToken; // 12 lower-case letters and digits, or empty
    BuildSwitches switches;
    bool headless = false; // adverts complete at once unless the fill says otherwise

    static ServiceSettings& Current();
};

} // namespace horde
