#pragma once
// A boss's side of a bomb blast: once a blast has hurt it, it ignores blasts
// for a moment, so one blast whose circle covers several of its colliders, or
// a ring of blasts a tenth of a second apart, hurts it once. BossBase is the
// one in the game; the pickups' tests fake it.
namespace horde {

class IBombImmune {
public:
    virtual ~IBombImmune() = default;
    virtual bool IsImmuneWithBomb() const = 0;
    // Called by the blast right after it damaged the boss.
    virtual void SetImmuneWithBomb() = 0;
};

} // namespace horde
