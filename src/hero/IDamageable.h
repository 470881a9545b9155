#pragma once
// Anything that takes hits: the hero, enemies, mini-bosses, bosses, breakable chests.
namespace horde {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void DealDamage(int damage) = 0;
    virtual void KnockBack(float strength, float time) = 0;
};

} // namespace horde
