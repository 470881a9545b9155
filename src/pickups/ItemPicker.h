#pragma once
// The hero's pickup trigger: a circle on its own child object (layer
// PickupMagnet, which meets only the Pickup layer) riding on the hero's
// dynamic body. Every pickup that enters it starts flying to the hero.
#include <cstdint>

#include "hero/HeroParts.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace horde {

class Collider2D;
class GameObject;
class PlayerBase;
class Rigidbody2D;

class ItemPicker : public Component, public IPickRange {
public:
    static constexpr const char* kObjectName = "ItemPicker";
    static constexpr float kDefaultRadius = 1.6f;

    uint32_t expLayer = 0; // configured; the trigger takes every pickup
    Handle<PlayerBase> player;

    void Start() override;
    // Keeps the body the trigger rides on awake: a resting body would stop
    // noticing pickups that lie still (static ones never wake it).
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    // The trigger's scale becomes 1 + percent; a later call replaces the earlier one.
    void IncreaseExpPickRange(float percent) override;

    // Adds the trigger below the hero's object and links it both ways
    // (hero->itemPicker). The hero's object must carry its dynamic body.
    static ItemPicker* AddTo(GameObject& heroObject, PlayerBase* hero, float radius = kDefaultRadius);

private:
    Handle<Rigidbody2D> m_body;
};

} // namespace horde
