/*
 * Starts the collection of pickups that touch the hero's trigger. AddTo builds the child object
 * and links it to the hero, Start finds the body the circle rides on, and OnTriggerEnter2D passes
 * the hero to the pickup's PickUp.
 */
#include "pickups/ItemPicker.h"

#include "hero/PlayerBase.h"
#include "pickups/ItemBase.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

namespace horde {

void ItemPicker::Start() {
    if (auto* c = GetComponent<Collider2D>()) m_body = c->attachedRigidbody();
}

void ItemPicker::FixedUpdate() {
    if (Rigidbody2D* body = m_body.Get(); body && !body->IsAwake()) body->WakeUp();
}

void ItemPicker::OnTriggerEnter2D(Collider2D& other) {
    // A pickup already switched off must not start flying.
    if (!other.gameObject().activeInHierarchy()) return;
    if (auto* item = other.gameObject().GetComponent<ItemBase>()) item->PickUp(player.Get());
}

void ItemPicker::IncreaseExpPickRange(float percent) {
    // A percent of 0.5 gives scale 1.5, which widens the default radius from 1.6 to 2.4.
    float s = 1 + percent;
    transform().SetLocalScale({s, s});
}

ItemPicker* ItemPicker::AddTo(GameObject& heroObject, PlayerBase* hero, float radius) {
    auto* o = GameObject::Create(kObjectName, &heroObject.transform());
    int layer = LayerMask::NameToLayer("PickupMagnet");
    if (layer < 0) Log::Error("ItemPicker: no physics layer named PickupMagnet");
    // A missing layer is logged and replaced by layer 0, so no negative index is set.
    o->SetLayer(layer < 0 ? 0 : layer);
    o->AddComponent<CircleCollider2D>(radius)->SetTrigger(true);
    auto* picker = o->AddComponent<ItemPicker>();
    picker->player = hero;
    picker->expLayer = LayerMask::GetMask("Pickup");
    if (hero) hero->itemPicker = picker;
    return picker;
}

} // namespace horde
