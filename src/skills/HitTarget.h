#pragma once
// What a skill's hit lands on: the thing a collider belongs to.
namespace horde {

class Collider2D;
class IDamageable;

// The hit thing itself, or the body it is part of; nullptr when neither takes hits.
IDamageable* FindDamageable(Collider2D& other);

} // namespace horde
