// A whole run of the first map, played to its end by the kite bot with the
// default revive answer and four revive coins in the profile: the hero falls,
// is revived for 1 coin, then for 3, then by an advert once the coins are
// gone; golden chests are spun on the wheel; two cages free two butterflies;
// and the run ends with its coins in the bank, paid once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"

namespace horde {
namespace {

TEST(WholeRun, FallsRevivesForCoinsThenAnAdvertSpinsChestsFreesTwoMinionsAndBanksItsCoins) {
    test::ScratchDir dir;
    auto report = dir.Path() / "r.json";
    auto trace = dir.Path() / "t.jsonl";
    test::Outcome run =
        test::RunHorde("--headless --map 0 --seed 1 --seconds 1500 --bot kite --pick random "
                       "--revive-coins 4 --profile-dir " +
                       (dir.Path() / "p").string() + " --report " + report.string() + " --trace " + trace.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = nlohmann::json::parse(test::ReadFile(report), nullptr, false);
    ASSERT_TRUE(r.is_object()) << run.output;
    std::vector<nlohmann::json> events = test::ReadTrace(trace);

    // Each offer: who paid, at what price, with what in hand.
    std::vector<std::string> paidBy;
    std::string last;
    int wheels = 0, coinsPaid = 0, paidLines = 0, minions = 0;
    for (const nlohmann::json& e : events) {
        const std::string ev = e["ev"];
        if (ev == "revive_offered") {
            int price = e["price"], coins = e["coins"], left = e["left"];
            EXPECT_EQ(price, left >= 3 ? 1 : left == 2 ? 3 : 0) << e.dump();
            last = price > 0 && coins >= price ? "coin" : "ad";
            paidBy.push_back(last);
        } else if (ev == "revive_coin") {
            EXPECT_EQ(last, "coin") << "coins were paid where they did not cover the price: " << e.dump();
        } else if (ev == "wheel") {
            ++wheels;
            EXPECT_FALSE(e["prizes"].empty()) << e.dump();
        } else if (ev == "coins_paid") {
            ++paidLines;
            coinsPaid += e["coins"].get<int>();
        } else if (ev == "cage_broken") {
            minions = e["minions"];
        }
    }
    EXPECT_EQ(paidBy, (std::vector<std::string>{"coin", "coin", "ad"})) << "1 coin, then 3, then the advert";
    EXPECT_TRUE(r["result"] == "lose" || r["result"] == "win") << r["result"];
    EXPECT_GE(wheels, 1) << "golden chests are spun on the wheel";
    EXPECT_EQ(minions, 2);
    EXPECT_EQ(r["minions"]["count"], 2);
    // The run's coins reach the bank, once.
    EXPECT_EQ(paidLines, 1);
    EXPECT_GT(coinsPaid, 0);
    EXPECT_EQ(r["bank_coins"].get<int>(), coinsPaid);
    EXPECT_EQ(r["run_coins"].get<int>(), coinsPaid);
}

} // namespace
} // namespace horde
