#pragma once
// The named skill numbers of the bosses, with the values the game ships. Each boss keeps a copy its template fills, so
// a test can tune one boss. The template fills them from the `numbers` object of the boss's record in data/bosses.json,
// by these names (the defaults are only for tests that build a boss by hand); the data check requires every name listed
// below.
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

struct BossGBS004Numbers {
    float skill1BulletCount = 8; // bouncing bullets in the fan
    float skill1FanAngle = 120;  // degrees, centred on the hero
    float skill1BulletSpeed = 7;
    float skill1BulletLife = 4;
    float skill2BombCount = 6;      // toxic bombs, at most kBombs
    float skill2AheadDistance = 3;  // the half circle's centre, ahead of the hero along its way
    float skill2CircleRadius = 4;   // the half circle the bombs fall on
    float skill2StepAngle = 36;     // degrees between two bombs on it
    float skill2MarkerLife = 1;     // seconds the landing rings show: the wind-up and the flight
    float skill2JumpHeight = 3;     // the lob's rise above the straight line
    float skill2JumpSeconds = 0.5f; // in the air
    float skill2PuddleScale = 2;    // the puddle each bomb leaves
    float skill2PuddleLife = 5;     // seconds
    float skill3SummonCount = 8;    // SCR004 foes per summoning
    float skill3SummonRadius = 4;
};

struct BossGBS005Numbers {
    float skill1HoldAt = 0.8f; // seconds into the stream before the pose freezes and the bullets start
    float skill1Interval = 0.4f;
    float skill1BulletCount = 10;
    float skill1BulletSpeed = 4;
    float skill1BulletLife = 5;
    float skill3HoldAt = 0.5f;     // seconds into the eruption before the ring appears under the hero
    float skill3EruptAt = 1.5f;    // seconds into the eruption when the ground gives
    float skill3EruptDelay = 0.2f; // from then to the blast
    float skill3Radius = 3;        // the ring's final radius and the blast's
    float skill3MarkerGrowth = 1;  // seconds the ring takes to grow to full size
    float skill3EffectLife = 1.2f; // seconds the eruption's burst shows before going back to its pool
};

struct BossGBS006Numbers {
    float skill1Bursts = 3;
    float skill1FireCD = 2.5f; // seconds between two bursts
    float skill1BurstBullets = 4;
    float skill1BulletInterval = 0.2f; // between two bullets of a burst
    float skill1BulletSpeed = 10;
    float skill1BulletLife = 3;
    float skill2BulletCount = 10; // toxic bullets in the arc
    float skill2StartAngle = 75;  // degrees off the hero's line where the arc starts
    float skill2StepAngle = 15;   // degrees between two bullets
    float skill2BulletSpeed = 15;
    float skill3StripLength = 30; // the warning strip's length when grown
    float skill3StripSeconds = 2; // it grows over this
    float skill3WaveDelay = 1;    // seconds from the slam to the wave
    float skill3WaveSpeed = 15;
    float skill3WaveLife = 4;
    float teleportSolidAt = 0.6f; // normalised time of the landing when its body turns solid again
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

inline constexpr BossNumberField<BossGBS004Numbers> kBossGBS004NumberFields[] = {
    {"skill1BulletCount", &BossGBS004Numbers::skill1BulletCount},
    {"skill1FanAngle", &BossGBS004Numbers::skill1FanAngle},
    {"skill1BulletSpeed", &BossGBS004Numbers::skill1BulletSpeed},
    {"skill1BulletLife", &BossGBS004Numbers::skill1BulletLife},
    {"skill2BombCount", &BossGBS004Numbers::skill2BombCount},
    {"skill2AheadDistance", &BossGBS004Numbers::skill2AheadDistance},
    {"skill2CircleRadius", &BossGBS004Numbers::skill2CircleRadius},
    {"skill2StepAngle", &BossGBS004Numbers::skill2StepAngle},
    {"skill2MarkerLife", &BossGBS004Numbers::skill2MarkerLife},
    {"skill2JumpHeight", &BossGBS004Numbers::skill2JumpHeight},
    {"skill2JumpSeconds", &BossGBS004Numbers::skill2JumpSeconds},
    {"skill2PuddleScale", &BossGBS004Numbers::skill2PuddleScale},
    {"skill2PuddleLife", &BossGBS004Numbers::skill2PuddleLife},
    {"skill3SummonCount", &BossGBS004Numbers::skill3SummonCount},
    {"skill3SummonRadius", &BossGBS004Numbers::skill3SummonRadius},
};

inline constexpr BossNumberField<BossGBS005Numbers> kBossGBS005NumberFields[] = {
    {"skill1HoldAt", &BossGBS005Numbers::skill1HoldAt},
    {"skill1Interval", &BossGBS005Numbers::skill1Interval},
    {"skill1BulletCount", &BossGBS005Numbers::skill1BulletCount},
    {"skill1BulletSpeed", &BossGBS005Numbers::skill1BulletSpeed},
    {"skill1BulletLife", &BossGBS005Numbers::skill1BulletLife},
    {"skill3HoldAt", &BossGBS005Numbers::skill3HoldAt},
    {"skill3EruptAt", &BossGBS005Numbers::skill3EruptAt},
    {"skill3EruptDelay", &BossGBS005Numbers::skill3EruptDelay},
    {"skill3Radius", &BossGBS005Numbers::skill3Radius},
    {"skill3MarkerGrowth", &BossGBS005Numbers::skill3MarkerGrowth},
    {"skill3EffectLife", &BossGBS005Numbers::skill3EffectLife},
};

inline constexpr BossNumberField<BossGBS006Numbers> kBossGBS006NumberFields[] = {
    {"skill1Bursts", &BossGBS006Numbers::skill1Bursts},
    {"skill1FireCD", &BossGBS006Numbers::skill1FireCD},
    {"skill1BurstBullets", &BossGBS006Numbers::skill1BurstBullets},
    {"skill1BulletInterval", &BossGBS006Numbers::skill1BulletInterval},
    {"skill1BulletSpeed", &BossGBS006Numbers::skill1BulletSpeed},
    {"skill1BulletLife", &BossGBS006Numbers::skill1BulletLife},
    {"skill2BulletCount", &BossGBS006Numbers::skill2BulletCount},
    {"skill2StartAngle", &BossGBS006Numbers::skill2StartAngle},
    {"skill2StepAngle", &BossGBS006Numbers::skill2StepAngle},
    {"skill2BulletSpeed", &BossGBS006Numbers::skill2BulletSpeed},
    {"skill3StripLength", &BossGBS006Numbers::skill3StripLength},
    {"skill3StripSeconds", &BossGBS006Numbers::skill3StripSeconds},
    {"skill3WaveDelay", &BossGBS006Numbers::skill3WaveDelay},
    {"skill3WaveSpeed", &BossGBS006Numbers::skill3WaveSpeed},
    {"skill3WaveLife", &BossGBS006Numbers::skill3WaveLife},
    {"teleportSolidAt", &BossGBS006Numbers::teleportSolidAt},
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
