/*
 * Checks a damage tally held in static state: hits add up by source name, and the test empties the
 * tally before and after itself so that no total leaks into another test.
 */
#include <gtest/gtest.h>

#include "hero/DamageMeter.h"

namespace horde {
namespace {

TEST(DamageMeter, SumsBySourceSortsLargestFirstAndIgnoresEmptyHits) {
    DamageMeter::Reset();
    DamageMeter::Add("SA003", 10);
    DamageMeter::Add("Minion", 25);
    DamageMeter::Add("SA003", 15);
    DamageMeter::Add("SA001", 25);
    DamageMeter::Add("", 100);     // no source
    DamageMeter::Add("SA009", 0);  // nothing dealt
    DamageMeter::Add("SA009", -5); // never subtracts
    using Row = std::pair<std::string, int64_t>;
    // SA003 reaches 10 + 15 = 25, so three sources tie; equals come out by name.
    EXPECT_EQ(DamageMeter::Sorted(), (std::vector<Row>{{"Minion", 25}, {"SA001", 25}, {"SA003", 25}}));
    DamageMeter::Add("SA003", 1);
    EXPECT_EQ(DamageMeter::Sorted().front(), (Row{"SA003", 26}));
    EXPECT_EQ(DamageMeter::Total("SA009"), 0);
    DamageMeter::Reset();
    EXPECT_TRUE(DamageMeter::Sorted().empty());
}

} // namespace
} // namespace horde
