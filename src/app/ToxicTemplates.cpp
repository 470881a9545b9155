// "MBS002_Skill1_Bullet" and "MBS002_Skill1_ToxicPuddle". The bullet is only a
// look flying to its point; the puddle is a trigger circle on the EnemyAttack
// layer (it never pushes anything) whose radius times its scale is its reach.
// Sprites are in data/sprites/toxic.json.
#include "app/ToxicTemplates.h"

#include "foes/MiniBossProjectiles.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

namespace {

constexpr float kPuddleRadius = 0.5f; // at the thrown scale of 2: a circle of radius 1

GameObject* BuildToxicBullet() {
    auto* o = GameObject::Create("MBS002_Skill1_Bullet");
    o->AddComponent<SpriteRenderer>("toxic_bullet", "Effects");
    o->AddComponent<MBS002Skill1Bullet>();
    return o;
}

GameObject* BuildToxicPuddle() {
    auto* o = GameObject::Create("MBS002_Skill1_ToxicPuddle");
    int layer = LayerMask::NameToLayer("EnemyAttack");
    o->SetLayer(layer >= 0 ? layer : 0);
    o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    auto* collider = o->AddComponent<CircleCollider2D>(kPuddleRadius);
    collider->SetTrigger(true);
    // Under the foes and the hero, as a stain on the ground.
    o->AddComponent<SpriteRenderer>("toxic_puddle", "Shadow", 5);
    auto* puddle = o->AddComponent<MBS002Skill1ToxicPuddle>();
    puddle->_collider = collider;
    return o;
}

} // namespace

void RegisterToxicTemplates() {
    Templates::Register("MBS002_Skill1_Bullet", [] { return BuildToxicBullet(); });
    Templates::Register("MBS002_Skill1_ToxicPuddle", [] { return BuildToxicPuddle(); });
}

} // namespace horde
