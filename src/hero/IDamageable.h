#pragma once
// Anything that takes hits: the hero, enemies, mini-bosses, bosses, breakable
// chests. A hit calls DealDamage, then KnockBack.
namespace horde {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void DealDamage(int damageNumber) = 0;
    virtual void KnockBack(float strength, float time) = 0;
};

} // namespace horde
