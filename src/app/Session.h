#pragma once
// What this launch of the game was asked to do; read by the scene builders.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunRecording.h"
#include "scenarios/SpawnBossByScenario.h"
#include "scenarios/SpawnMiniBossData.h"

namespace horde {

struct Session {
    bool headless = false;
    int map = 0; // the map a headless run plays
    std::filesystem::path dataDir;
    std::filesystem::path profileDir;
    std::vector<std::string> startSkills; // taken at the start of a run, as cards picked in order
    FirstBossFightChange firstBossFight;  // --boss-at, --bosses: the first boss fight, moved or with other bosses
    // --minibosses: the mini-boss entries played instead of the map's, in time order
    std::optional<std::vector<MiniBossWaveData>> miniBosses;
    bool finished = false; // set when the run has a result and the program should end
    // A run of the window cut off before its result, to offer at the home screen (once)
    std::optional<ResumeOffer> resumeOffer;
};

Session& CurrentSession();

} // namespace horde
