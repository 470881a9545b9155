#pragma once
// The game's random numbers. One seeded source (Random::Global()) drives the
// whole run so a run can be replayed from its seed; tests and the bot make
// their own instances so they do not disturb it.
//
// The generator is PCG32 (O'Neill, pcg-random.org: 64-bit LCG state, XSH-RR
// output), and every conversion from its 32-bit outputs to ranges is done here
// with integer arithmetic and plain float multiply/add. That is the point:
// std::uniform_*_distribution differs between standard libraries, and sin/cos
// differ between maths libraries, so neither is used and a seed gives the same
// run on desktop and phone.
//
// Not thread-safe; game logic runs on one thread. Give any other thread its own instance.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>

#include "platform/Math.h"

namespace horde {

class Random {
public:
    // Sequence selector used when none is given; any value works, different
    // values give unrelated sequences for the same seed.
    static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;
    // Float draws use this many steps between the two ends (2^24: every step
    // is exactly representable in a float, so both ends come out exactly).
    static constexpr uint32_t kFloatSteps = 1u << 24;

    explicit Random(uint64_t seed = 0, uint64_t stream = kDefaultStream);

    // --- The game-wide source ---
    static Random& Global();
    static void Seed(uint64_t seed); // reseeds Global()
    static uint64_t CurrentSeed();   // the seed Global() was last given
    // A seed that differs from run to run (clock and address-space layout).
    static uint64_t ClockSeed();
    // Seeds Global() from ClockSeed() and returns the seed, so it can be logged
    // and the run replayed.
    static uint64_t SeedFromClock();

    // --- This instance ---
    void SetSeed(uint64_t seed, uint64_t stream = kDefaultStream);
    uint64_t GetSeed() const { return m_seed; }
    // The whole generator, to start a replayed run from where its run began.
    struct State {
        uint64_t state = 0, inc = 1, seed = 0;
    };
    State GetState() const { return {m_state, m_inc, m_seed}; }
    void SetState(const State& s) {
        m_state = s.state;
        m_inc = s.inc | 1; // PCG's increment must be odd
        m_seed = s.seed;
    }

    uint32_t NextU32();
    // Uniform in [0, n); n == 0 returns 0. Unbiased (Lemire's multiply-and-reject).
    uint32_t Below(uint32_t n);

    // Uniform in [a, b] with both ends reachable: draws k in [0, 2^24] and
    // returns FromSteps(k, a, b). Works with a > b too.
    float Range(float a, float b);
    // Uniform integer in [a, b); a >= b returns a.
    int Range(int a, int b);
    // Uniform in [0, 1], both ends included.
    float Value();
    // True with probability p (p <= 0 never, p >= 1 always).
    bool Chance(float p);
    // Uniform over the disc of radius 1 (edge included).
    Vector2 InsideUnitCircle();
    // Uniform direction, length 1.
    Vector2 OnUnitCircle();

    // Fisher-Yates: every order equally likely, using this source.
    template <std::ranges::random_access_range R> void Shuffle(R&& range) {
        auto first = std::ranges::begin(range);
        auto n = static_cast<std::size_t>(std::ranges::distance(range));
        // Sizes are far below 2^32 in a game; Below() takes 32 bits.
        for (std::size_t i = n; i > 1; --i) {
            std::size_t j = Below(static_cast<uint32_t>(i));
            std::iter_swap(first + (i - 1), first + j);
        }
    }

    // Maps k in [0, kFloatSteps] onto [a, b]: k == 0 gives exactly a and
    // k == kFloatSteps exactly b. Written as a*(1-t) + b*t (not a + (b-a)*t,
    // which can miss b by rounding and overflows for huge spans), then clamped
    // so rounding never steps outside the range.
    static float FromSteps(uint32_t k, float a, float b);

private:
    uint64_t m_state = 0;
    uint64_t m_inc = 1;
    uint64_t m_seed = 0;
};

} // namespace horde
