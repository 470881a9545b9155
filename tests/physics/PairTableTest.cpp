// The touching-pair table: it must answer as a map would through any mix of
// inserts and erases, above all erases inside a run of keys that share home
// slots (and one that wraps past the end), where the shift-back could lose or
// strand a key.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/physics/PairTable.h"

using horde::detail::PairTable;

namespace {

// Every key of the reference is found with its value, and nothing else is there.
void ExpectSame(PairTable<int>& table, const std::map<uint64_t, int>& reference) {
    ASSERT_EQ(table.size(), reference.size());
    for (const auto& [key, value] : reference) {
        auto it = table.find(key);
        ASSERT_TRUE(it != table.end()) << "key " << key << " was lost";
        EXPECT_EQ(it->second, value) << "key " << key;
    }
    size_t visited = 0;
    for (const auto& [key, value] : table) {
        ++visited;
        auto it = reference.find(key);
        ASSERT_TRUE(it != reference.end()) << "key " << key << " should be gone";
        EXPECT_EQ(value, it->second);
    }
    EXPECT_EQ(visited, reference.size());
}

struct Mix {
    const char* name;
    uint64_t keySpan; // keys drawn from 1..keySpan: a small span makes long runs of collisions
    int operations;
    int eraseOneIn; // an erase every this many operations
};

class PairTableMix : public ::testing::TestWithParam<Mix> {};

} // namespace

TEST_P(PairTableMix, AnswersAsAMapThroughInsertsAndErases) {
    const Mix& m = GetParam();
    PairTable<int> table;
    std::map<uint64_t, int> reference;
    std::mt19937_64 rng(42);
    for (int i = 0; i < m.operations; ++i) {
        uint64_t key = 1 + rng() % m.keySpan;
        if (i % m.eraseOneIn == 0) {
            EXPECT_EQ(table.erase(key), reference.erase(key));
        } else {
            auto [it, inserted] = table.emplace(key, i);
            auto [ref, refInserted] = reference.emplace(key, i);
            EXPECT_EQ(inserted, refInserted);
            EXPECT_EQ(it->second, ref->second) << "an existing key keeps its value";
        }
        if (i % 97 == 0) ExpectSame(table, reference);
    }
    ExpectSame(table, reference);
}

INSTANTIATE_TEST_SUITE_P(Mixes, PairTableMix,
                         ::testing::Values(Mix{"FewKeysManyCollisions", 40, 4000, 2},
                                           Mix{"GrowsPastItsFirstRoom", 100000, 6000, 5},
                                           Mix{"PairKeysOfACrowd", uint64_t(1) << 40, 5000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairTable, ErasingAnyKeyOfAFullSmallTableKeepsEveryOther) {
    // Seven keys in the sixteen slots of a new table, erased one at a time from
    // a copy: over a few hundred sets of keys, runs of shared home slots form
    // everywhere, among them runs that wrap past the last slot.
    std::mt19937_64 rng(7);
    for (int set = 0; set < 300; ++set) {
        PairTable<int> base;
        std::map<uint64_t, int> reference;
        while (reference.size() < 7) {
            uint64_t key = 1 + rng() % (uint64_t(1) << 48);
            base.emplace(key, int(reference.size()));
            reference.emplace(key, int(reference.size()));
        }
        ASSERT_EQ(base.capacity(), 8u) << "the table should not have grown for this case";
        for (const auto& [key, value] : reference) {
            PairTable<int> table = base;
            std::map<uint64_t, int> rest = reference;
            table.erase(table.find(key));
            rest.erase(key);
            SCOPED_TRACE(key);
            ExpectSame(table, rest);
        }
    }
}

TEST(PairTable, RoomReservedAheadIsNotOutgrown) {
    PairTable<int> table;
    table.reserve(1000);
    const size_t room = table.capacity();
    EXPECT_GE(room, 1000u);
    for (uint64_t k = 1; k <= 1000; ++k)
        table.emplace(k << 20, 0);
    EXPECT_EQ(table.capacity(), room);
    table[5u << 20] = 9; // an existing key through the index
    EXPECT_EQ(table.find(5u << 20)->second, 9);
    EXPECT_EQ(table.count(1001u << 20), 0u);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(table.find(5u << 20) == table.end());
}
