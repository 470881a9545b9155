#pragma once
// The magic flare missile: flies straight at its speed, hits the first target
// on its layers (damage and a knock-back), then goes back to the straight-bullet
// pool; unused, it goes back after timeLife seconds.
#include "skills/StraightMissileController.h"

namespace horde {

class ParticleSystem;

class MagicFlareController : public StraightMissileController {
public:
    // [SECTION] Fields
    // The burst shown where a flare hits; set by the skill at launch, may be empty.
    Handle<ParticleSystem> hitEffect;
    int hitBurstCount = 10;

    // [SECTION] Life-cycle steps
    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    // The flare was just placed at the hero: no streak from where it last flew.
    void OnLaunched() override;
};

} // namespace horde
