#pragma once
// The named skill numbers of the first three bosses, with the values the game
// ships. Each boss keeps a copy its template fills, so a test can tune one boss.
// The template fills them from the `numbers` object of the boss's record in
// data/bosses.json, by these names (the defaults are only for tests that
// build a boss by hand); the data check requires every name listed below.
#include <cstddef>
#include <string_view>
#include <vector>

namespace horde {

struct BossGBS001Numbers {
    float skill1ShakeValue = 0.35f; // stomp shake amplitude, world units
    float skill1ShakeTime = 0.4f;   // stomp shake length, seconds
    float skill3Range = 5;          // stomp radius
    float skill1RainRadius = 4;     // fire rain: markers fall within this of the hero
    float skill1MarkerScale = 2;    // fire rain: marker size, also the blast radius
    float skill1BombDelay = 1.5f;   // fire rain: seconds from the cast to the blasts
    float skill2FireDelay = 0.8f;   // breath: seconds before the first flame
    float skill2FireInterval = 0.1f;
    float skill2FireCount = 10;
    float skill2FireSpeed = 10;
    float skill2FireLife = 1;
};

struct BossGBS002Numbers {
    float skill1DashDistance = 15;
    float skill1DashSeconds = 1;
    float skill1AimSeconds = 1; // the aiming line draws out over this
    float skill1AimLength = 15; // the aiming line's length, world units
    float skill2BallSpeed = 7;
    float skill2BallLife = 4;
    float skill2BallTurnRate = 90; // degrees per second
    float skill2BallHitCd = 0.5f;
};

struct BossGBS003Numbers {
    float skill1LeapMax = 10;     // farthest leap
    float skill1LeapDelay = 0.5f; // seconds on the ground after the marker shows
    float skill1LeapSeconds = 1;  // in the air
    float skill1MarkerScale = 4;
    float skill1HitRadius = 3;     // landing blast radius
    float skill1ShakeValue = 0.3f; // landing shake amplitude, world units
    float skill1ShakeTime = 0.3f;  // landing shake length, seconds
    float skill2SummonCount = 4;   // SCR005 foes per summoning
    float skill2SummonRadius = 4;
    float skill3LaserLength = 14;
    float skill3LaserWidth = 0.7f;
    float skill3LaserWarmup = 0.6f; // thin aiming beam, harmless
    float skill3LaserHitCd = 0.25f; // seconds between hits on the hero
    float skill3LaserTurnRate = 35; // degrees per second the beam follows the hero
};

// One named number of a boss's skills and where it goes.
template <class Numbers> struct BossNumberField {
    std::string_view name;
    float Numbers::*field;
};

inline constexpr BossNumberField<BossGBS001Numbers> kBossGBS001NumberFields[] = {
    {"skill1ShakeValue", &BossGBS001Numbers::skill1ShakeValue},
    {"skill1ShakeTime", &BossGBS001Numbers::skill1ShakeTime},
    {"skill3Range", &BossGBS001Numbers::skill3Range},
    {"skill1RainRadius", &BossGBS001Numbers::skill1RainRadius},
    {"skill1MarkerScale", &BossGBS001Numbers::skill1MarkerScale},
    {"skill1BombDelay", &BossGBS001Numbers::skill1BombDelay},
    {"skill2FireDelay", &BossGBS001Numbers::skill2FireDelay},
    {"skill2FireInterval", &BossGBS001Numbers::skill2FireInterval},
    {"skill2FireCount", &BossGBS001Numbers::skill2FireCount},
    {"skill2FireSpeed", &BossGBS001Numbers::skill2FireSpeed},
    {"skill2FireLife", &BossGBS001Numbers::skill2FireLife},
};

inline constexpr BossNumberField<BossGBS002Numbers> kBossGBS002NumberFields[] = {
    {"skill1DashDistance", &BossGBS002Numbers::skill1DashDistance},
    {"skill1DashSeconds", &BossGBS002Numbers::skill1DashSeconds},
    {"skill1AimSeconds", &BossGBS002Numbers::skill1AimSeconds},
    {"skill1AimLength", &BossGBS002Numbers::skill1AimLength},
    {"skill2BallSpeed", &BossGBS002Numbers::skill2BallSpeed},
    {"skill2BallLife", &BossGBS002Numbers::skill2BallLife},
    {"skill2BallTurnRate", &BossGBS002Numbers::skill2BallTurnRate},
    {"skill2BallHitCd", &BossGBS002Numbers::skill2BallHitCd},
};

inline constexpr BossNumberField<BossGBS003Numbers> kBossGBS003NumberFields[] = {
    {"skill1LeapMax", &BossGBS003Numbers::skill1LeapMax},
    {"skill1LeapDelay", &BossGBS003Numbers::skill1LeapDelay},
    {"skill1LeapSeconds", &BossGBS003Numbers::skill1LeapSeconds},
    {"skill1MarkerScale", &BossGBS003Numbers::skill1MarkerScale},
    {"skill1HitRadius", &BossGBS003Numbers::skill1HitRadius},
    {"skill1ShakeValue", &BossGBS003Numbers::skill1ShakeValue},
    {"skill1ShakeTime", &BossGBS003Numbers::skill1ShakeTime},
    {"skill2SummonCount", &BossGBS003Numbers::skill2SummonCount},
    {"skill2SummonRadius", &BossGBS003Numbers::skill2SummonRadius},
    {"skill3LaserLength", &BossGBS003Numbers::skill3LaserLength},
    {"skill3LaserWidth", &BossGBS003Numbers::skill3LaserWidth},
    {"skill3LaserWarmup", &BossGBS003Numbers::skill3LaserWarmup},
    {"skill3LaserHitCd", &BossGBS003Numbers::skill3LaserHitCd},
    {"skill3LaserTurnRate", &BossGBS003Numbers::skill3LaserTurnRate},
};

// The names of a field list, for the data check.
template <class Numbers, std::size_t N>
std::vector<std::string_view> BossNumberNames(const BossNumberField<Numbers> (&fields)[N]) {
    std::vector<std::string_view> names;
    for (const auto& f : fields)
        names.push_back(f.name);
    return names;
}

// Fills the numbers from a record (read through `number(name)`).
template <class Numbers, std::size_t N, class Lookup>
void ReadBossNumbers(Numbers& into, const BossNumberField<Numbers> (&fields)[N], Lookup number) {
    for (const auto& f : fields)
        into.*(f.field) = number(f.name);
}

} // namespace horde
