// The set of foes a blast has hurt: each object counted once, cleared between
// blasts without forgetting its room, and growing past the busiest blast
// without losing what it held.
#include <gtest/gtest.h>

#include <vector>

#include "skills/HitSet.h"

namespace horde {
namespace {

// Objects as the pools lay them out: blocks a few hundred bytes apart.
struct Crowd {
    explicit Crowd(size_t n) : blocks(n) {}
    struct Block {
        char bytes[352];
    };
    std::vector<Block> blocks;
    const void* at(size_t i) const { return &blocks[i]; }
};

TEST(HitSet, EachObjectIsTakenOnceWhileTheSetGrowsPastItsFirstRoom) {
    for (size_t n : {1u, 31u, 32u, 33u, 1000u, 5000u}) {
        SCOPED_TRACE(n);
        Crowd crowd(n);
        HitSet set;
        for (size_t i = 0; i < n; ++i)
            ASSERT_TRUE(set.Insert(crowd.at(i))) << "object " << i << " is new";
        for (size_t i = 0; i < n; ++i) {
            EXPECT_FALSE(set.Insert(crowd.at(i))) << "object " << i << " a second time";
            EXPECT_TRUE(set.Contains(crowd.at(i)));
        }
        EXPECT_EQ(set.Size(), int(n));
        Crowd strangers(4);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FALSE(set.Contains(strangers.at(i)));
    }
}

TEST(HitSet, ClearForgetsEveryObjectButKeepsTheRoomForTheNextBlast) {
    Crowd crowd(1200);
    HitSet set;
    for (size_t i = 0; i < crowd.blocks.size(); ++i)
        set.Insert(crowd.at(i));
    const size_t room = set.Capacity();
    for (int blast = 0; blast < 3; ++blast) {
        set.Clear();
        EXPECT_EQ(set.Size(), 0);
        for (size_t i = 0; i < crowd.blocks.size(); ++i)
            EXPECT_FALSE(set.Contains(crowd.at(i))) << "blast " << blast << ", object " << i;
        // The next blast hurts the crowd in another order, a part of it twice.
        for (size_t i = crowd.blocks.size(); i-- > 0;) {
            EXPECT_TRUE(set.Insert(crowd.at(i)));
            if (i % 3 == 0) EXPECT_FALSE(set.Insert(crowd.at(i)));
        }
        EXPECT_EQ(set.Size(), int(crowd.blocks.size()));
        EXPECT_EQ(set.Capacity(), room) << "a blast no bigger than the busiest so far makes no room";
    }
}

} // namespace
} // namespace horde
