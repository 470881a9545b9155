#pragma once
// What the two lightning skills share: a volley of strikes bulletRate seconds
// apart, each landing at once on a point, flashing an effect from the skill's
// pool there and hurting every foe within sizeB of it (one circle query per
// strike, no knock-back). Thunder (SA001) and Thor's Hand (SSA01) differ only
// in their timing, where the strikes land, their pool and their sound.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "services/Type_Sound.h"
#include "skills/HitSet.h"
#include "skills/SkillBase.h"

namespace horde {

class Collider2D;
class IDamageable;
class Pool;

class StrikeSkillBase : public SkillBase {
public:
    static constexpr InvokeName kSpawnThunder{"SpawnThunder"};

    // [SECTION] Fields
    float thunderDamage = 0;          // the last computed damage, before truncation
    int32_t currentThunderNumber = 0; // strikes already landed in the running volley
    Vector2 lastStrikePoint;          // where the last strike landed

    // [SECTION] Run figures
    int strikesLanded = 0; // strikes since the skill was made
    int foesStruck = 0;    // hits those strikes dealt

    // [SECTION] Skill operations
    void DeactiveSkill() override;

    // One strike of the running volley; schedules the next one while the volley lasts.
    void SpawnThunder();
    // One strike at a point: the effect, the sound and the area hit. Each foe
    // takes the hit once, also when more than one of its colliders is in the
    // circle. Returns the number of foes hit.
    int StrikeAt(Vector2 point);

protected:
    // Cancels the repeating strikes and starts them again with this first delay.
    void StartVolleys(float firstDelay);

    // Where the next strike of the volley lands (currentThunderNumber tells which one).
    virtual Vector2 StrikePoint(PlayerBase& hero) = 0;
    virtual Pool* EffectPool() const = 0;
    virtual Type_Sound StrikeSound() const = 0;

private:
    std::vector<Collider2D*> m_hits; // reused by every strike: no allocation per shot
    HitSet m_struck;                 // the foes this strike has hit
};

} // namespace horde
