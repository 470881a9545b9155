// The pickup templates. Every pickup is a static trigger circle on the Pickup
// layer (the hero's pickup trigger rides a dynamic body, so they meet) with
// its sprite on the Pickups sorting layer:
//
//   Item_EXP_Green_S ... Item_EXP_Violet   droplets, 1 / 5 / 20 / 60 experience
//   Item_Coin, Item_CoinThree, Item_CoinBag  1 / 3 / 10 coins
//   Item_Blood                              a quarter of the hero's health
//   Item_Magnet, Item_Bomb, Item_Chest_Gold
//   Item_Chest_Wood    not collected: a trigger on the Enemy layer that skills
//                      and bombs break, with a marker on the Pickup layer so
//                      tiles and spots find it
//   BombExplosionEffect  one blast: a burst of sparks and a shock ring
#include "pickups/PickupTemplates.h"

#include <string>

#include "pickups/BombExplosionEffect.h"
#include "pickups/BombItem.h"
#include "pickups/DropItem.h"
#include "pickups/Pickups.h"
#include "pickups/WoodenChestItem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

// The template name the pool table gives a pool, or the usual one.
std::string TemplateOf(const char* pool, const char* fallback) {
    const PoolSettings* s = PoolTable::Global().Find(pool);
    // The null test comes first because a pool may be absent from the table; a record with an
    // empty name falls back as well.
    return s && !s->templateName.empty() ? s->templateName : fallback;
}

// Turns a layer name into its index. An unknown name is logged and becomes layer 0, so the object
// is still built but collides as that layer does.
int LayerOrDefault(const char* name) {
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) Log::Error(std::string("Pickup templates: no physics layer named ") + name);
    return layer < 0 ? 0 : layer;
}

// A pickup object: layer, sprite, trigger and the pickup component.
template <class T> T* MakePickup(const std::string& name, const char* sprite, float radius, int order = 0) {
    auto* o = GameObject::Create(name);
    o->SetLayer(LayerOrDefault("Pickup"));
    // Orders on the Pickups layer run from 0 for droplets through 1 for coins and 2 for heal,
    // magnet and bomb to 3 for both chests, which settles what is drawn on top where they overlap.
    o->AddComponent<SpriteRenderer>(sprite, "Pickups", order);
    o->AddComponent<CircleCollider2D>(radius)->SetTrigger(true);
    // Added last, when the sprite and trigger are already on the object. The typed pointer lets
    // each caller fill in the fields of its own kind.
    return o->AddComponent<T>();
}

template <class T> GameObject* Droplet(const std::string& name, const char* sprite, int xp, bool timed) {
    auto* d = MakePickup<T>(name, sprite, 0.22f);
    d->xpValue = xp;
    // The small ones vanish once long off screen; the rarer ones wait for the hero.
    d->useTimeLife = timed;
    // Set on every droplet, but it is useTimeLife that turns it on: the 1 and 5 experience
    // droplets pass true for timed, the 20 and 60 ones false.
    d->timeLife = 45;
    return &d->gameObject();
}

template <class T> GameObject* Coins(const std::string& name, const char* sprite, int amount) {
    auto* c = MakePickup<T>(name, sprite, 0.28f, 1);
    c->coinAmount = amount;
    return &c->gameObject();
}

GameObject* BuildHeal(const std::string& name) {
    auto* h = MakePickup<HealItem>(name, "pickup_heal", 0.3f, 2);
    // A fraction, despite the field's name: 0.25 is a quarter, and writing 25 would ask for a
    // hundred times as much.
    h->hpHealPercent = 0.25f;
    return &h->gameObject();
}

GameObject* BuildMagnet(const std::string& name) {
    return &MakePickup<MagnetItem>(name, "pickup_magnet", 0.32f, 2)->gameObject();
}

GameObject* BuildBomb(const std::string& name) {
    auto* b = MakePickup<BombItem>(name, "pickup_bomb", 0.32f, 2);
    b->bombDamage = 999;
    // Wooden chests are built on the Enemy layer too, so this one mask covers foes and chests
    // alike.
    b->targetLayer = LayerMask::GetMask("Enemy");
    b->explosionPoints = {Vector2{0, 0}}; // rings on
    return &b->gameObject();
}

GameObject* BuildGoldenChest(const std::string& name) {
    auto* c = MakePickup<GoldenChestItem>(name, "pickup_chest_gold", 0.42f, 3);
    auto* fxObject = GameObject::Create("Sparkles", &c->transform());
    auto* fx = fxObject->AddComponent<ParticleSystem>();
    ParticleSettings& s = fx->settings();
    s.duration = 1.2f;
    s.looping = true;
    // Nothing sparkles until the effect is played through the chest's effect field, set below.
    s.playOnAwake = false;
    s.rateOverTime = 7;
    s.startLifetimeMin = 0.5f;
    s.startLifetimeMax = 0.9f;
    s.startSpeedMin = 0.3f;
    s.startSpeedMax = 0.8f;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.16f;
    s.startColor = Color{1.0f, 0.9f, 0.45f, 1};
    s.colorOverLifetime = Gradient::TwoColors(Color::White(), Color{1, 1, 1, 0});
    // Negative, so the pull of gravity is reversed at a twentieth of its strength and the sparkles
    // drift up instead of falling.
    s.gravityModifier = -0.05f;
    s.shapeRadius = 0.45f;
    // Well above what the settings can reach: 7 a second living at most 0.9 seconds is about 6
    // alive at once.
    s.maxParticles = 24;
    s.sprite = "fx_chest_sparkle";
    s.blend = BlendMode::Additive;
    c->effect = fx;
    return &c->gameObject();
}

GameObject* BuildWoodenChest(const std::string& name) {
    auto* o = GameObject::Create(name);
    o->SetLayer(LayerOrDefault("Enemy"));
    o->AddComponent<SpriteRenderer>("pickup_chest_wood", "Pickups", 3);
    o->AddComponent<CircleCollider2D>(0.45f)->SetTrigger(true);
    // An object has a single layer, so being hit as an Enemy and found as a Pickup takes a second
    // object. Its circle repeats the root's 0.45 radius; change the two together, or the chest is
    // found over a different area than it is hit.
    auto* marker = GameObject::Create("Marker", &o->transform());
    marker->SetLayer(LayerOrDefault("Pickup"));
    marker->AddComponent<CircleCollider2D>(0.45f)->SetTrigger(true);
    auto* chest = o->AddComponent<WoodenChestItem>();
    // This key is fixed and does not follow the template name passed in, so renaming the template
    // in the pool table leaves the chest's drops alone.
    chest->dropItem = DropItem::AddTo(*o, "Chest_Wood");
    return o;
}

GameObject* BuildBombExplosion(const std::string& name) {
    auto* o = GameObject::Create(name);
    auto* ring = o->AddComponent<SpriteRenderer>("fx_bomb_ring", "Effects", 5);
    auto* fx = o->AddComponent<ParticleSystem>();
    ParticleSettings& s = fx->settings();
    s.duration = 0.6f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    // With no steady rate, this burst at time 0 is the whole emission: 10 sparks at once. The
    // longest lives 0.5 seconds, inside the 0.6 second duration, so they have all faded by its
    // end.
    s.bursts = {{0, 10}};
    s.startLifetimeMin = 0.25f;
    s.startLifetimeMax = 0.5f;
    s.startSpeedMin = 1.5f;
    s.startSpeedMax = 4.0f;
    s.startSizeMin = 0.15f;
    s.startSizeMax = 0.35f;
    s.startColor = Color{1.0f, 0.7f, 0.25f, 1};
    s.sizeOverLifetime = Curve::Linear(1, 0.2f);
    s.colorOverLifetime =
        Gradient{{0, Color{1, 1, 0.8f, 1}}, {0.5f, Color{1, 0.5f, 0.15f, 0.8f}}, {1, Color{0.4f, 0.1f, 0.05f, 0}}};
    s.shapeRadius = 0.3f;
    // Room for one burst of 10 with 6 to spare; raise it along with the burst count, or the extra
    // sparks are not emitted.
    s.maxParticles = 16;
    s.sprite = "fx_bomb_spark";
    s.blend = BlendMode::Additive;
    auto* blast = o->AddComponent<BombExplosionEffect>();
    blast->effect = fx;
    blast->ring = ring;
    return o;
}

struct Entry {
    const char* pool;
    const char* fallback;
    // A plain function pointer, so the lambdas in the table can capture nothing; each writes its
    // sprite and amount as literals and receives only the template name.
    GameObject* (*build)(const std::string&);
};

// One row per template: the pool to look up, the name used without one, and the builder. With no
// name set for coinItemPool, for instance, its coin is registered as Item_Coin.
const Entry kEntries[] = {
    {"itemGreenExpSPool", "Item_EXP_Green_S",
     [](const std::string& n) { return Droplet<EXPGreenS>(n, "pickup_exp_green_s", 1, true); }},
    {"itemGreenExpMPool", "Item_EXP_Green_M",
     [](const std::string& n) { return Droplet<EXPGreenM>(n, "pickup_exp_green_m", 5, true); }},
    {"itemOrangeExpPool", "Item_EXP_Orange",
     [](const std::string& n) { return Droplet<EXPOrange>(n, "pickup_exp_orange", 20, false); }},
    {"itemVioletExpPool", "Item_EXP_Violet",
     [](const std::string& n) { return Droplet<EXPViolet>(n, "pickup_exp_violet", 60, false); }},
    {"coinItemPool", "Item_Coin", [](const std::string& n) { return Coins<CoinItem>(n, "pickup_coin", 1); }},
    {"threeCoinItemPool", "Item_CoinThree",
     [](const std::string& n) { return Coins<ThreeCoinItem>(n, "pickup_coin_three", 3); }},
    {"goldenBagItemPool", "Item_CoinBag",
     [](const std::string& n) { return Coins<GoldBagItem>(n, "pickup_coin_bag", 10); }},
    {"woodChestItemPool", "Item_Chest_Wood", BuildWoodenChest},
    {"itemGoldChestPool", "Item_Chest_Gold", BuildGoldenChest},
    {"bombItemPool", "Item_Bomb", BuildBomb},
    {"healItemPool", "Item_Blood", BuildHeal},
    {"magnetItemPool", "Item_Magnet", BuildMagnet},
    {"bombExplosionEffect", "BombExplosionEffect", BuildBombExplosion},
};

} // namespace

void RegisterPickupTemplates() {
    for (const Entry& e : kEntries) {
        // Names are settled here, once, so the pool table must be loaded before this runs; a name
        // changed later takes effect only on registering again.
        std::string name = TemplateOf(e.pool, e.fallback);
        auto build = e.build;
        // The name is captured by value because the builder is called after this loop's local
        // string is gone; a reference would dangle. The object is thus created under the same name
        // it is registered by.
        Templates::Register(name, [build, name] { return build(name); });
    }
}

} // namespace horde
