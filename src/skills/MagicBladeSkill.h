#pragma once
// Magic Blade (SA008): every period a ring of short blades thrown out from
// the hero: blade i of a volley of n flies along the hero's last move
// direction turned by 360 / n x i degrees, for a quarter of a second, cutting
// through every foe it touches (hero Damage x damage / 100, truncated, and a
// knock-back). Blades are scaled 2.5 x sizeA x the hero's SkillSizeA.
#include <cstdint>

#include "platform/Math.h"
#include "skills/SkillBase.h"

namespace horde {

class MagicBladeController;

class MagicBladeSkill : public SkillBase {
public:
    static constexpr InvokeName kSpawnMagicBlade{"SpawnMagicBlade"};
    static constexpr float kBladeLifetime = 0.25f;

    // [SECTION] Fields
    int32_t currentMagicBladeNumber = 0;     // blades already thrown in the running volley
    Handle<MagicBladeController> magicBlade; // the last blade thrown
    Vector2 defaultMagicBladeScale{2.5f, 2.5f};

    // [SECTION] Skill operations
    // The first volley at once, then one every period.
    void ActiveSkill() override;
    void DeactiveSkill() override;
    // Next level; the volleys restart at once at the new period.
    void UpgradeSkill() override;
    // The volleys restart one full period later (only while active).
    void UpdateCountDown() override;

    // One blade of the running volley, then the next one after bulletRate. With
    // no gap (bulletRate 0) the whole ring is thrown in this call.
    void SpawnMagicBlade();

    // Where blade `index` of a volley of `count` flies, in degrees from +x.
    // Before the hero's first move it has no move direction: the ring then
    // starts from the way the figure faces.
    float BladeAngle(int index, int count) const;

private:
    void StartVolleys(float firstDelay);
    void LaunchOne();
};

} // namespace horde
