// Bad data the game must refuse, as a player or a balance job meets it: each
// case is a copy of the shipped data folder with one file changed, and both
// `horde --check-data` and a start-up must stop with a line naming the file,
// the record and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::ReadFile;
using test::RunHorde;

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Replaces the first `from` in a data file; the case fails if it is not there.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = ReadFile(p);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " is not in " << p;
    text.replace(at, from.size(), to);
    WriteFile(p, text);
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Refusal {
    const char* name;
    std::function<void(const fs::path& data)> change;
    const char* expected; // part of one error line
};

std::size_t LongestLine(const std::string& text) {
    std::size_t longest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        longest = std::max(longest, line.size());
    return longest;
}

class DataRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(DataRefusal, CheckAndStartUpBothStopNamingTheFile) {
    const Refusal& c = GetParam();
    test::ScratchDir dir;
    fs::path data = dir.Path() / "data";
    test::CopyData(data);
    c.change(data);

    Outcome check = RunHorde("--check-data --data-dir " + data.string());
    EXPECT_NE(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find(c.expected), std::string::npos) << check.output.substr(0, 4000);

    Outcome start = RunHorde("--headless --seconds 1 --data-dir " + data.string() + " --profile-dir " +
                             (dir.Path() / "profile").string());
    EXPECT_EQ(start.exitCode, 1) << start.output.substr(0, 4000);
    EXPECT_NE(start.output.find(c.expected), std::string::npos) << start.output.substr(0, 4000);
    EXPECT_NE(start.output.find("the game data has"), std::string::npos) << start.output.substr(0, 4000);

    // Whatever the file holds, the lines stay readable.
    EXPECT_LT(LongestLine(check.output), 1000u);
    EXPECT_LT(LongestLine(start.output), 1000u);
}

const std::string kHugeName(50'000'000 / 1000, 'n'); // 50 KB keeps the fixture quick; the cut is the same

INSTANTIATE_TEST_SUITE_P(
    Cases, DataRefusal,
    testing::Values(
        // Describing or copying a value recurses once per level.
        Refusal{
            "DeepNesting",
            [](const fs::path& d) { Replace(d / "maps.json", "\"winTime\": 1200", "\"winTime\": " + Nested(3000)); },
            ": nested deeper than 64 levels"},
        Refusal{"VeryDeepNesting",
                [](const fs::path& d) { WriteFile(d / "run.json", "{\"a\": " + Nested(50000) + "}"); },
                "data/run.json: a[0][0][0]"},
        // nlohmann keeps the last of two same keys; the first would vanish.
        Refusal{"SameKeyTwice",
                [](const fs::path& d) { Replace(d / "hero.json", "\"speed\": 250", "\"speed\": 250, \"speed\": 9"); },
                "data/hero.json: stats.speed: the same key appears twice in this object"},
        Refusal{"SameKeyTwiceInAnArray",
                [](const fs::path& d) {
                    Replace(d / "waves/map_1.json", "\"timeSpawn\": 30,", "\"timeSpawn\": 30, \"timeSpawn\": 31,");
                },
                "data/waves/map_1.json: waveDatas[0].timeSpawn: the same key appears twice in this object"},
        // Sprite recipes: today these start the game with magenta stand-ins.
        Refusal{"TruncatedRecipes",
                [](const fs::path& d) {
                    std::string text = ReadFile(d / "sprites/enemies.json");
                    WriteFile(d / "sprites/enemies.json", text.substr(0, text.size() / 2));
                },
                "data/sprites/enemies.json: line "},
        Refusal{"EmptyRecipes", [](const fs::path& d) { WriteFile(d / "sprites/hud.json", ""); },
                "data/sprites/hud.json: line 1, column 1: "},
        Refusal{"RecipesListingNothing",
                [](const fs::path& d) { WriteFile(d / "sprites/grounds.json", "{\"sprites\": []}"); },
                "data/sprites/grounds.json: sprites: lists no sprites"},
        Refusal{"MissingRecipes", [](const fs::path& d) { fs::remove(d / "sprites/pickups.json"); },
                "data/sprites/pickups.json: file not found"},
        Refusal{"SpriteDefinedTwice",
                [](const fs::path& d) {
                    Replace(d / "sprites/hud.json", "\"sprites\": [",
                            "\"sprites\": [{\"name\": \"enemy_scr001_blob\", \"file\": \"hero.svg\"},");
                },
                "data/sprites/hud.json: sprites[0].name: \"enemy_scr001_blob\" is already a sprite of "
                "data/sprites/enemies.json"},
        Refusal{
            "RecipeImageOutsideAssets",
            [](const fs::path& d) { Replace(d / "sprites/placeholders.json", "\"hero.svg\"", "\"../../etc/passwd\""); },
            "data/sprites/placeholders.json: sprites[0].file: expected a file name in assets/sprites/"},
        Refusal{"MissingAnimator", [](const fs::path& d) { fs::remove(d / "animators/foe.json"); },
                "data/animators/foe.json: file not found"},
        Refusal{"MissingFigures", [](const fs::path& d) { fs::remove(d / "animators/figures.json"); },
                "data/animators/figures.json: file not found"},
        // Paths read from data stay inside the data folder.
        Refusal{"AbsolutePathInData",
                [](const fs::path& d) { Replace(d / "maps.json", "\"waves/map_1.json\"", "\"/etc/passwd\""); },
                "data/maps.json: maps[0].spawnCreepData: expected a path inside the data folder, got \"/etc/passwd\""},
        Refusal{"PathClimbingOut",
                [](const fs::path& d) { Replace(d / "maps.json", "\"waves/map_2.json\"", "\"../x\""); },
                "data/maps.json: maps[1].spawnCreepData: expected a path inside the data folder, got \"../x\""},
        Refusal{"PathClimbingOutHalfway",
                [](const fs::path& d) { Replace(d / "maps.json", "\"waves/map_3.json\"", "\"waves/../../x\""); },
                "data/maps.json: maps[2].spawnCreepData: expected a path inside the data folder"},
        Refusal{"LinkOutOfTheFolder",
                [](const fs::path& d) {
                    fs::remove(d / "waves/map_1.json");
                    fs::create_symlink("/etc/hostname", d / "waves/map_1.json");
                },
                "data/waves/map_1.json: the path leaves the data folder"},
        // A scenario file a map names must be there.
        Refusal{"MissingBossScenario", [](const fs::path& d) { fs::remove(d / "bosses/map_4.json"); },
                "data/maps.json: maps[3].spawnBossData: names bosses/map_4.json, which does not exist"},
        Refusal{"MissingMiniBossScenario", [](const fs::path& d) { fs::remove(d / "minibosses/map_7.json"); },
                "data/maps.json: maps[6].spawnMiniBossData: names minibosses/map_7.json, which does not exist"},
        // A huge value quoted in a message is cut, not printed whole.
        Refusal{
            "HugeName",
            [](const fs::path& d) { Replace(d / "maps.json", "\"waves/map_4.json\"", "\"waves/" + kHugeName + "\""); },
            "data/maps.json: maps[3].spawnCreepData: no wave scenario file data/waves/nnn"},
        // The home's map cards.
        Refusal{"LockedMapThatOpensAtNoPlayTime",
                [](const fs::path& d) { Replace(d / "maps.json", "\"unlockTime\": 600", "\"unlockTime\": 0"); },
                "data/maps.json: maps[1].unlockTime: a locked map needs an unlock time above 0"},
        Refusal{
            "TwoMapsWithOneIsland",
            [](const fs::path& d) { Replace(d / "maps.json", "\"type_Map\": \"Map_3\"", "\"type_Map\": \"Map_1\""); },
            "data/maps.json: maps[2].type_Map: another map before it has this type_Map"},
        Refusal{
            "UnknownMapType",
            [](const fs::path& d) { Replace(d / "maps.json", "\"type_Map\": \"Map_3\"", "\"type_Map\": \"Map_11\""); },
            "data/maps.json: maps[2].type_Map: expected one of \"Map_1\""},
        Refusal{"MapCardWithoutItsNumber", [](const fs::path& d) { Replace(d / "maps.json", "\"id_Map\": 4,", ""); },
                "data/maps.json: maps[3].id_Map: missing field"},
        // The loading bar must get to the home scene.
        Refusal{"LoadingStepsThatAddNothing",
                [](const fs::path& d) { Replace(d / "loading.json", "[0.06, 0.2]", "[0, 0.2]"); },
                "data/loading.json: stepGain: expected [min, max] with 0.01 <= min <= max <= 1.00"},
        Refusal{"AdvertJumpBelowTheHomeMark",
                [](const fs::path& d) { Replace(d / "loading.json", "\"afterAdvert\": 0.99", "\"afterAdvert\": 0.5"); },
                "data/loading.json: afterAdvert: expected at least homeAt"},
        // A foe travels without its collider only well off screen, and not on a line it would flip across.
        Refusal{"FarFoesVisibleAtTheEdge",
                [](const fs::path& d) { Replace(d / "far_foes.json", "\"outsideView\": 4", "\"outsideView\": 0.5"); },
                "data/far_foes.json: outsideView: expected a number from 1 to 30, got 0.5"},
        Refusal{"FarFoesWithoutHysteresis",
                [](const fs::path& d) { Replace(d / "far_foes.json", "\"hysteresis\": 2", "\"hysteresis\": 0"); },
                "data/far_foes.json: hysteresis: expected a number from 0.5 to 10, got 0"},
        Refusal{"FarFoesNearTheHeroBelowZero",
                [](const fs::path& d) { Replace(d / "far_foes.json", "\"nearHero\": 11", "\"nearHero\": -1"); },
                "data/far_foes.json: nearHero: expected a number from 0 to 30, got -1"},
        Refusal{"FarFoesMisspelt", [](const fs::path& d) { Replace(d / "far_foes.json", "\"enabled\"", "\"enable\""); },
                "data/far_foes.json: enable: unknown field"},
        Refusal{
            "FreeReviveCoins",
            [](const fs::path& d) { Replace(d / "home.json", "\"reviveCoinPrice\": 500", "\"reviveCoinPrice\": 0"); },
            "data/home.json: reviveCoinPrice: "},
        // Only a value that can be summed may be merged away off screen.
        Refusal{"MergingHealsOffScreen",
                [](const fs::path& d) {
                    Replace(d / "pickup_merge.json", "\"Coin\": {\"farCap\"", "\"Blood\": {\"farCap\"");
                },
                "data/pickup_merge.json: kinds.Blood: only droplets and coins carry a value that can be summed"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
} // namespace horde
