#include "platform/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace horde {

namespace {
// Spreads nearby inputs (consecutive clock readings) over all 64 bits.
uint64_t SplitMix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
} // namespace

Random::Random(uint64_t seed, uint64_t stream) { SetSeed(seed, stream); }

// Same start-up as the reference pcg32_srandom_r, so its published outputs
// can check this implementation.
void Random::SetSeed(uint64_t seed, uint64_t stream) {
    m_seed = seed;
    m_state = 0;
    m_inc = (stream << 1u) | 1u;
    NextU32();
    m_state += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t n) {
    if (n == 0) return 0;
    uint64_t m = static_cast<uint64_t>(NextU32()) * n;
    auto low = static_cast<uint32_t>(m);
    if (low < n) {
        uint32_t threshold = (0u - n) % n; // 2^32 mod n: the outputs that would bias
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

float Random::FromSteps(uint32_t k, float a, float b) {
    if (a == b) return a;
    k = std::min(k, kFloatSteps);
    float t = static_cast<float>(k) * (1.0f / static_cast<float>(kFloatSteps)); // exact
    float v = a * (1.0f - t) + b * t;
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float Random::Range(float a, float b) { return FromSteps(Below(kFloatSteps + 1), a, b); }

int Random::Range(int a, int b) {
    if (a >= b) return a;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + Below(span));
}

float Random::Value() { return FromSteps(Below(kFloatSteps + 1), 0.0f, 1.0f); }

bool Random::Chance(float p) {
    // Compared against all 32 bits so p == 1 is always true and p == 0 never.
    return static_cast<double>(NextU32()) < static_cast<double>(p) * 4294967296.0;
}

// Rejection from the square rather than (sqrt(u), angle): uniform, and free of
// sin/cos, whose last bit varies between maths libraries.
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

// A disc point is equally likely in every direction; scaling it to length 1
// needs only sqrt, which IEEE 754 rounds the same everywhere. Points very near
// the centre are skipped: their direction is mostly rounding.
Vector2 Random::OnUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        float d = x * x + y * y;
        if (d > 1e-4f && d <= 1.0f) {
            float len = std::sqrt(d);
            return {x / len, y / len};
        }
    }
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

void Random::Seed(uint64_t seed) { Global().SetSeed(seed); }
uint64_t Random::CurrentSeed() { return Global().GetSeed(); }

uint64_t Random::ClockSeed() {
    auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    auto mono = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    int local = 0;
    auto where = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&local));
    return SplitMix64(wall ^ SplitMix64(mono ^ SplitMix64(where)));
}

uint64_t Random::SeedFromClock() {
    uint64_t seed = ClockSeed();
    Seed(seed);
    return seed;
}

} // namespace horde
