#pragma once
// One sage beam: a straight missile with a glowing trail that pierces. It
// hurts and knocks back every target it touches during its 4 s (each foe once
// per touch) and only goes back to the sage-beam pool when its time is up;
// there is no cap on how many foes one beam cuts through.
#include <cstdint>

#include "skills/StraightMissileController.h"

namespace horde {

class ParticleSystem;

class SageBeamController : public StraightMissileController {
public:
    // [SECTION] Fields
    ParticleSystem* sageBeamEffect = nullptr; // sparks shed along the flight; on a child, may be null
    int32_t hitCount = 0;                     // targets hit since launch

    // [SECTION] Life-cycle steps
    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    // Resets the hit count, switches the trail on and starts it afresh.
    void OnLaunched() override;
    // Switches the trail off and clears it, so a waiting beam leaves nothing behind.
    void OnReleased() override;
};

} // namespace horde
