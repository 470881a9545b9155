#pragma once
// The named skill numbers of the first three bosses, with the values the game
// ships. Each boss keeps a copy its template fills, so a test can tune one boss.
// NOT YET: read from the `numbers` object of each boss's record in data/bosses.json
// (BossRecord::Number), with these names; until then these defaults are the data.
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

} // namespace horde
