#pragma once
// Orb of Madness (SSA05), Chaos Orb's super skill: larger orbs (sizeA x the
// hero's SkillSizeA) launched in volleys. It keeps its own rhythm without a
// repeating call: after each orb it schedules the next, bulletRate later
// inside a volley, one full period later after the last orb of a volley.
// One level: upgrades do nothing.
#include <cstdint>

#include "skills/OrbSkillBase.h"

namespace horde {

class OrbOfMadnessSkill : public OrbSkillBase {
public:
    static constexpr InvokeName kSpawnOrbOfMadness{"SpawnOrbOfMadness"};

    // [SECTION] Fields
    int32_t currentOrbNumber = 0; // orbs already launched in the running volley
    Vector2 defaultScale{1, 1};   // the orb's scale at size 1

    // [SECTION] Skill operations
    // A fresh volley, its first orb at once.
    void ActiveSkill() override;
    void UpgradeSkill() override {}
    // The pending launch is dropped and the next orb goes at once; the volley
    // goes on where it was (only while active).
    void UpdateCountDown() override;

    // One orb, then the next one scheduled.
    void SpawnOrbOfMadness();
};

} // namespace horde
