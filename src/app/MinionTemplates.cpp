/*
 * Assembles the minion, its bullet and the cage in code, and registers a builder for each with
 * Templates. The minion's numbers are read from MinionTable when its builder runs, but the
 * bullet's template name is read from PoolTable once, at registration, so that table has to be
 * loaded first for its name to count. Each builder wires the parts it made into the controller's
 * fields and returns the root object.
 */
#include "app/MinionTemplates.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/ButterFlyBullet.h"
#include "skills/MinionBase.h"
#include "skills/MinionData.h"
#include "skills/SpawnMinion.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

constexpr float kBulletRadius = 0.12f;
constexpr float kCageRadius = 0.55f;

// The minion has no body: it finds foes with a query and nothing bumps it.
GameObject* BuildButterFlyMinion() {
    auto* o = GameObject::Create("ButterFlyMinion");
    auto* figureObject = GameObject::Create("Figure", &o->transform());
    auto* minion = o->AddComponent<ButterFlyMinionController>();
    minion->figure = figureObject->AddComponent<SpriteRenderer>("minion_butterfly", "Player", 5);
    minion->minionTransform = &figureObject->transform();
    minion->enemyLayer = LayerMask::GetMask("Enemy");
    // Taken before the four lines below, which copy their values out of it.
    minion->kind = MinionTable::Global().butterfly;
    minion->moveSpeed = minion->kind.moveSpeed;
    minion->attackRange = minion->kind.attackRange;
    minion->stopDistance = minion->kind.stopDistance;
    minion->distanceToPlayerMax = minion->kind.distanceToPlayerMax;
    return o;
}

// A sensor on the hero's attack layer, as the skills' bullets.
GameObject* BuildButterFlyBullet() {
    auto* o = GameObject::Create("ButterFlyBullet");
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    auto* sprite = o->AddComponent<SpriteRenderer>("minion_bullet_white", "Effects", 3);
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    // The body is dynamic, so without this gravity would bend the bullet's flight.
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    o->AddComponent<CircleCollider2D>(kBulletRadius)->SetTrigger(true);
    o->AddComponent<ButterFlyBullet>()->spriteRenderer = sprite;
    return o;
}

// A static sensor on its own layer, which meets the hero's body only.
GameObject* BuildMinionCage() {
    auto* o = GameObject::Create("MinionCage");
    o->SetLayer(LayerMask::NameToLayer("Cage"));
    auto* sprite = o->AddComponent<SpriteRenderer>("minion_cage", "Pickups", 0);
    o->AddComponent<CircleCollider2D>(kCageRadius)->SetTrigger(true);
    auto* cage = o->AddComponent<CageController>();
    cage->spriteRenderer = sprite;
    // A mask of layers, unlike the single layer index SetLayer takes above.
    cage->playerLayer = LayerMask::GetMask("Hero");
    return o;
}

} // namespace

void RegisterMinionTemplates() {
    Templates::Register("ButterFlyMinion", BuildButterFlyMinion);
    Templates::Register("MinionCage", BuildMinionCage);
    const PoolSettings* s = PoolTable::Global().Find("butterFlyBullet");
    // Falls back to the usual name both when the table has no such pool and when its record leaves
    // the name empty.
    Templates::Register(s && !s->templateName.empty() ? s->templateName : std::string("ButterFlyBullet"),
                        BuildButterFlyBullet);
}

} // namespace horde
