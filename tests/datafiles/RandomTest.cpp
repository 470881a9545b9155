// The game's random source: reproducible from a seed, and the ranges it promises.
// Fixed seeds make the statistical checks below deterministic, not flaky.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Random.h"

namespace horde {
namespace {

// ---------------------------------------------------------------------------
// Reproducibility

TEST(Random, MatchesThePcg32ReferenceOutput) {
    // First outputs of the reference pcg32 demo, seeded with (42, 54). If these
    // match, a seed replays the same run on every compiler and platform.
    Random rng(42, 54);
    const std::array<uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                              0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected)
        EXPECT_EQ(rng.NextU32(), e);
}

// Interleaves float, int, circle and chance draws, so a generator that falls out of step in one
// kind also shows in the values that follow. Each of the 200 rounds appends seven doubles, which
// hold the floats, the ints below 1000 and the bools exactly, so callers can compare whole vectors
// with ==. The generator is advanced, so a second call continues the sequence rather than
// repeating it.
std::vector<double> MixedDraws(Random& rng) {
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
        out.push_back(rng.Range(-3.0f, 8.0f));
        out.push_back(rng.Range(0, 1000));
        out.push_back(rng.Value());
        // Kept in a variable so that x and y come from the same draw.
        Vector2 p = rng.InsideUnitCircle();
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(rng.OnUnitCircle().x);
        out.push_back(rng.Chance(0.3f));
    }
    return out;
}

TEST(Random, SameSeedGivesSameSequence) {
    Random a(123456789), b(123456789);
    EXPECT_EQ(MixedDraws(a), MixedDraws(b));
}

TEST(Random, DifferentSeedsOrStreamsGiveDifferentSequences) {
    // c shares its seed with a, so only the second constructor argument can make it differ.
    Random a(1), b(2), c(1, 7);
    std::vector<double> da = MixedDraws(a);
    EXPECT_NE(da, MixedDraws(b));
    EXPECT_NE(da, MixedDraws(c));
}

TEST(Random, SetSeedRestartsTheSequence) {
    Random rng(99);
    std::vector<double> first = MixedDraws(rng);
    // By now the generator is 200 rounds into its sequence; reseeding has to discard that
    // position, not just store the number.
    rng.SetSeed(99);
    EXPECT_EQ(MixedDraws(rng), first);
    EXPECT_EQ(rng.GetSeed(), 99u);
}

// The global source is shared by the whole process, and this test leaves it on a clock seed. Other
// code that needs repeatable global draws must call Seed first.
TEST(Random, GlobalSeedReplaysAndIsReported) {
    Random::Seed(2024);
    EXPECT_EQ(Random::CurrentSeed(), 2024u);
    std::vector<double> first = MixedDraws(Random::Global());
    Random::Seed(2024);
    EXPECT_EQ(MixedDraws(Random::Global()), first);
    Random separate(2024);
    EXPECT_EQ(MixedDraws(separate), first) << "an instance with the same seed is the same source";

    // This seed changes from run to run, so only the equality of the two sequences is checked, not
    // fixed values. Nothing may draw from Global() before fromClock is taken.
    uint64_t seed = Random::SeedFromClock();
    EXPECT_EQ(Random::CurrentSeed(), seed);
    Random replay(seed);
    std::vector<double> fromClock = MixedDraws(Random::Global());
    EXPECT_EQ(MixedDraws(replay), fromClock) << "a clock seed must be enough to replay the run";
}

// ---------------------------------------------------------------------------
// Float ranges: both ends included

struct Span {
    // The ends in the order they are passed on; a may be the larger one, as in {3, -2}.
    float a, b;
};

class RandomFromSteps : public testing::TestWithParam<Span> {};

TEST_P(RandomFromSteps, ExtremeStepsGiveExactlyTheEnds) {
    auto [a, b] = GetParam();
    // Compared exactly, not with a tolerance: step 0 must give a and the last step b, with no
    // rounding left over.
    EXPECT_EQ(Random::FromSteps(0, a, b), a);
    EXPECT_EQ(Random::FromSteps(Random::kFloatSteps, a, b), b);
}

TEST_P(RandomFromSteps, EveryStepStaysInsideAndIsOrdered) {
    auto [a, b] = GetParam();
    float lo = std::min(a, b), hi = std::max(a, b);
    float previous = Random::FromSteps(0, a, b);
    for (uint32_t k = 0; k <= Random::kFloatSteps; k += 4099) {
        float v = Random::FromSteps(k, a, b);
        ASSERT_GE(v, lo) << "k=" << k;
        ASSERT_LE(v, hi) << "k=" << k;
        // Values follow the direction of the span: {3, -2} starts at 3 and falls to -2. Equal
        // neighbours are allowed because in a narrow span two steps can round to the same float.
        if (a <= b) {
            ASSERT_GE(v, previous) << "k=" << k;
        } else {
            ASSERT_LE(v, previous) << "k=" << k;
        }
        previous = v;
    }
    // The stride of 4099 may jump over the last steps, where rounding could push a value past the
    // end, so they are checked separately.
    for (uint32_t k : {Random::kFloatSteps - 1, Random::kFloatSteps}) {
        float v = Random::FromSteps(k, a, b);
        EXPECT_GE(v, lo);
        EXPECT_LE(v, hi);
    }
}

// The spans include a reversed one and one from -FLT_MAX to FLT_MAX, where b - a overflows a float
// to infinity, so interpolating through that difference would fail.
INSTANTIATE_TEST_SUITE_P(Spans, RandomFromSteps,
                         testing::Values(Span{0, 1}, Span{0.1f, 0.3f}, Span{-5, 5}, Span{1e-7f, 2e-7f}, Span{3, -2},
                                         Span{-FLT_MAX, FLT_MAX}, Span{1000.25f, 1000.5f}, Span{-0.3f, -0.1f}));

TEST(Random, TinyFloatSpanHitsBothEnds) {
    // With no float strictly between a and b, every draw is one of the ends;
    // an exclusive upper end would never produce b.
    float a = 1.0f, b = std::nextafter(1.0f, 2.0f);
    Random rng(5);
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(rng.Range(a, b));
    EXPECT_EQ(seen, (std::set<float>{a, b}));
}

TEST(Random, FloatDrawsStayInRangeAndFillIt) {
    Random rng(11);
    // Started at the opposite ends, so the first draw replaces both.
    float lo = 1, hi = 0;
    std::array<int, 10> buckets{};
    for (int i = 0; i < 100000; ++i) {
        float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Value() may return exactly 1, which gives index 10; the min puts it into the last
        // bucket. A draw of 0.37 goes into bucket 3.
        buckets[std::min(9, static_cast<int>(v * 10))]++;
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    // A bucket's standard deviation is about 95 here, so 500 leaves more than five of them.
    for (int count : buckets)
        EXPECT_NEAR(count, 10000, 500);
}

TEST(Random, EqualFloatEndsReturnThatValue) {
    Random rng(3);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

// ---------------------------------------------------------------------------
// Integer ranges: upper end excluded

struct IntSpan {
    int a, b;
};

class RandomIntRange : public testing::TestWithParam<IntSpan> {};

TEST_P(RandomIntRange, NeverReturnsTheUpperEnd) {
    auto [a, b] = GetParam();
    Random rng(17);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = rng.Range(a, b);
        ASSERT_GE(v, a);
        ASSERT_LT(v, b);
        seen.insert(v);
    }
    // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which does not fit an int.
    int64_t span = int64_t(b) - a;
    // Only a small range can be covered by 20000 draws. The largest one checked, {10, 26}, has 16
    // values, each expected about 1250 times.
    if (span <= 16) {
        EXPECT_EQ(static_cast<int64_t>(seen.size()), span) << "every value of a small range appears";
    }
}

// The spans at the int limits catch overflow in the span or in adding the offset. {INT_MAX - 2,
// INT_MAX} may give only 2147483645 and 2147483646.
INSTANTIATE_TEST_SUITE_P(Spans, RandomIntRange,
                         testing::Values(IntSpan{0, 1}, IntSpan{0, 2}, IntSpan{-3, 3}, IntSpan{10, 26},
                                         IntSpan{INT_MIN, INT_MAX}, IntSpan{INT_MAX - 2, INT_MAX},
                                         IntSpan{INT_MIN, INT_MIN + 3}));

TEST(Random, EmptyIntRangeReturnsLowerEnd) {
    Random rng(1);
    EXPECT_EQ(rng.Range(5, 5), 5);
    // Reversed int ends count as empty and give the first argument, not the smaller one; the float
    // ranges above accept reversed ends as a real span.
    EXPECT_EQ(rng.Range(7, 2), 7);
}

TEST(Random, IntDrawsAreUnbiased) {
    // For a span of 3 the bias of a plain `NextU32() % n` is far too small to
    // see, so also use 2^31 + 1 values: there, modulo hits the lower half
    // twice as often as the upper one.
    Random rng(8);
    std::array<int, 3> counts{};
    for (int i = 0; i < 90000; ++i)
        counts[rng.Range(0, 3)]++;
    for (int c : counts)
        EXPECT_NEAR(c, 30000, 600);

    uint32_t n = (1u << 31) + 1;
    int low = 0;
    for (int i = 0; i < 40000; ++i)
        low += rng.Below(n) < n / 2;
    EXPECT_NEAR(low, 20000, 600);
}

TEST(Random, ChanceEnds) {
    Random rng(4);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        // The ends must be certain, not just very likely. As Value() may be exactly 1, a plain
        // Value() < p could turn down a chance of 1.
        ASSERT_FALSE(rng.Chance(0));
        ASSERT_TRUE(rng.Chance(1));
        hits += rng.Chance(0.25f);
    }
    EXPECT_NEAR(hits, 5000, 300);
}

// ---------------------------------------------------------------------------
// Circles

TEST(Random, InsideUnitCircleStaysInsideAndIsUniform) {
    Random rng(21);
    int inner = 0;
    std::array<int, 4> quadrants{};
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        Vector2 p = rng.InsideUnitCircle();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        ASSERT_LE(p.Magnitude(), 1.0f);
        inner += p.SqrMagnitude() <= 0.25f; // radius 1/2 holds a quarter of the area
        // Each comparison adds a bit: (-0.5, 0.5) gives 0 + 2, quadrant 2.
        quadrants[(p.x >= 0) + 2 * (p.y >= 0)]++;
    }
    // An evenly drawn radius would put half of the points within 1/2, about 20000 instead of
    // 10000.
    EXPECT_NEAR(inner, n / 4, 400) << "points bunch up at the centre (sqrt missing from the radius?)";
    for (int q : quadrants)
        EXPECT_NEAR(q, n / 4, 400);
}

TEST(Random, OnUnitCircleHasLengthOneInEveryDirection) {
    Random rng(22);
    std::array<int, 8> sectors{};
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        Vector2 p = rng.OnUnitCircle();
        ASSERT_NEAR(p.Magnitude(), 1.0f, 1e-6f);
        float angle = std::atan2(p.y, p.x) + kPi; // [0, 2pi]
        // An angle of exactly 2pi would give index 8, so it is put into sector 7. The point (1, 0)
        // has angle pi and lands in sector 4.
        sectors[std::min(7, static_cast<int>(angle / (2 * kPi) * 8))]++;
    }
    for (int s : sectors)
        EXPECT_NEAR(s, n / 8, 300);
}

// ---------------------------------------------------------------------------
// Shuffle

TEST(Random, ShuffleIsAPermutation) {
    Random rng(31);
    std::vector<int> v(50);
    std::iota(v.begin(), v.end(), 0);
    std::vector<int> original = v;
    rng.Shuffle(v);
    EXPECT_NE(v, original);
    // Sorting gives back the original only if no element was lost or doubled.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, original);
}

TEST(Random, ShuffleReachesEveryOrderEvenly) {
    // 5 elements have 120 orders. Catches the classic off-by-ones: drawing j
    // from [0, i) never leaves an element in place, drawing from [0, n) for
    // every i favours some orders.
    Random rng(32);
    std::map<std::vector<int>, int> orders;
    std::array<std::array<int, 5>, 5> at{}; // at[value][position]
    const int n = 60000;
    for (int t = 0; t < n; ++t) {
        // Rebuilt for each trial: shuffling the previous result again would blend the orders and
        // hide a bias.
        std::vector<int> v = {0, 1, 2, 3, 4};
        rng.Shuffle(v);
        orders[v]++;
        for (int pos = 0; pos < 5; ++pos)
            at[v[pos]][pos]++;
    }
    // The loop below sees only orders that occurred, so a missing one shows up only in this count.
    EXPECT_EQ(orders.size(), 120u);
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count, n / 120, 100);
    // Each value should be at each position about 12000 times; a failure here points to a favoured
    // position.
    for (const auto& row : at)
        for (int count : row)
            EXPECT_NEAR(count, n / 5, 400);
}

TEST(Random, ShuffleOfTinyVectorsIsSafe) {
    Random rng(33);
    std::vector<int> empty, one = {7};
    rng.Shuffle(empty);
    rng.Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    // Elements of vector<bool> are proxy objects, not bool references, so the swap inside Shuffle
    // must cope with them. The single true must survive it.
    std::vector<bool> flags = {true, false, false, false};
    rng.Shuffle(flags);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
}

TEST(Random, ShuffleUsesTheSameSource) {
    Random a(40), b(40);
    std::vector<int> va(20), vb(20);
    std::iota(va.begin(), va.end(), 0);
    std::iota(vb.begin(), vb.end(), 0);
    a.Shuffle(va);
    b.Shuffle(vb);
    EXPECT_EQ(va, vb);
    // The next draws match only if both shuffles left their generators in the same place.
    EXPECT_EQ(a.NextU32(), b.NextU32());
}

} // namespace
} // namespace horde
