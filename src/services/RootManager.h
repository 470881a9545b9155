#pragma once
// The build's switches, carried by one persistent object: the logger off,
// test adverts, a full coin bank, the marketing build, and the run-time copy
// of the remove-ads flag. The switches are settings of the build
// (data/app.json) and of the command line (--test-ads, --full-coin).
#include <string>

#include "platform/Singleton.h"
#include "services/ServiceSettings.h"

namespace horde {

class RootManager : public Singleton<RootManager> {
public:
    static constexpr int kFullCoin = 10000;

    // [SECTION] Fields, as the build sets them
    bool DisEnableLog = false;
    bool isTestAds = false;
    bool isTestNotifile = false; // read nowhere in the game
    bool is_Full_Coin = false;
    bool is_Build_For_Marketing = false;
    bool IsRemoveAds = false;
    bool is_Test_Level = false; // read nowhere in the game
    int index_Level_Test = 0;   // read nowhere in the game

    void Awake() override;
    void Start() override;

    // Stores the remove-ads flag as set, and takes the banner down at once.
    void Set_Remove_Ads();
    // The store page of this game: the store address prefix and the package
    // identifier. The desktop has no store: the address is logged, nothing opens.
    void OpenLinkRate();
    static std::string StoreAddress();

    // Whether rewarded adverts answer at once and interstitials are skipped; false without the object.
    static bool IsTestAds();

    static RootManager* Create(const BuildSwitches& switches);
};

} // namespace horde
