// The last three bosses' templates, "Boss_GBS004" ... "Boss_GBS006", and the
// pooled attacks they throw ("GB004_Skill1_Bullet", "GB004_Skill2_Bullet",
// "GB005_Skill1_Bullet", "GB005_Skill3_Effect2", "GB006_Skill3_Effect"). The
// bosses are built as the first three are (BossTemplates.cpp); their skills'
// numbers come from their records in data/bosses.json, their graphs from
// data/animators/boss_gbs00N.json and their sprites from data/sprites/bosses.json.
#include <string_view>

#include "app/BossTemplateParts.h"
#include "app/BossTemplates.h"
#include "foes/BossData.h"
#include "foes/BossNumbers.h"
#include "foes/GBS004.h"
#include "foes/GBS005.h"
#include "foes/GBS006.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {

namespace {

using namespace boss_parts;

// Used for both the trigger circle and the bullet component's own radius, so the two cannot drift
// apart.
constexpr float kBulletRadius = 0.25f;
// The trigger takes this size exactly, and the wave's sprite is derived from it.
constexpr Vector2 kWaveSize{3, 1.1f}; // across the strip, and its thickness along the way

// N is deduced from the field array, so a boss's table is passed without a count, and adding a
// field to the table needs no change here.
template <class Numbers, std::size_t N>
void ReadNumbers(Numbers& into, const BossNumberField<Numbers> (&fields)[N], BossType type) {
    // Each field is looked up by name in the record of the given type. That type must be the one
    // the body was built from, or the boss would mix two records.
    ReadBossNumbers(into, fields, [type](std::string_view name) { return BossRecordOf(type).Number(name); });
}

// A mask of the layer that the arena's four walls stand on, for bullets that need to find them.
uint32_t WallLayer() { return LayerMask::GetMask("BossBarrier"); }

// A glow that keeps rising from the boss while it is playing.
ParticleSystem* AddGlow(GameObject* o, Color color, float radius) {
    auto* ps = o->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.duration = 1;
    // It loops until stopped. At 40 particles a second living at most 0.6 s, about 24 are alive at
    // once, well under maxParticles.
    s.looping = true;
    // The glow stays dark until it is played.
    s.playOnAwake = false;
    s.rateOverTime = 40;
    s.startLifetimeMin = 0.3f;
    s.startLifetimeMax = 0.6f;
    s.startSpeedMin = 0.5f;
    s.startSpeedMax = 1.5f;
    s.startSizeMin = 0.15f;
    s.startSizeMax = 0.35f;
    s.startColor = color;
    s.shapeRadius = radius;
    s.sizeOverLifetime = Curve::Linear(1, 0.2f);
    s.colorOverLifetime = Gradient::TwoColors(Color::White(), Color{1, 1, 1, 0});
    s.blend = BlendMode::Additive;
    s.maxParticles = 60;
    ps->SetSortingLayer("Effects");
    return ps;
}

// [SECTION] Bosses

GameObject* BuildGBS004() {
    auto* boss = BuildBossBody<BossGBS004>("Boss_GBS004", "boss_gbs004", BossType::GBS004);
    // BuildBossBody applies the record's shared stats; the numbers of this boss's own skills are
    // read separately here.
    ReadNumbers(boss->numbers, kBossGBS004NumberFields, BossType::GBS004);
    GameObject* o = &boss->gameObject();
    boss->skill1FirePoint = &Child(o, "Skill1FirePoint", {0, 0.5f})->transform();
    // Needs the animator that FinishBoss has put on the boss, so it must come after BuildBossBody.
    AddBossGBS004States(*boss->animator);
    return o;
}

GameObject* BuildGBS005() {
    auto* boss = BuildBossBody<BossGBS005>("Boss_GBS005", "boss_gbs005", BossType::GBS005);
    ReadNumbers(boss->numbers, kBossGBS005NumberFields, BossType::GBS005);
    GameObject* o = &boss->gameObject();
    boss->firePoint = &Child(o, "FirePoint", {0, 1.0f})->transform();
    auto* core = Child(o, "Skill3Effect", {0, 0.3f});
    // The glow and the burst are two particle systems on the same child. The boss keeps a pointer
    // to each, since a search by type could not tell them apart.
    boss->skill3Effect = AddGlow(core, Color{1, 0.55f, 0.15f, 1}, 1.0f);
    boss->skill3Effect2 = AddBurst(core, Color{1, 0.85f, 0.3f, 1}, 30, 6, 0.4f, 0.8f);
    AddBossGBS005States(*boss->animator);
    return o;
}

GameObject* BuildGBS006() {
    auto* boss = BuildBossBody<BossGBS006>("Boss_GBS006", "boss_gbs006", BossType::GBS006);
    ReadNumbers(boss->numbers, kBossGBS006NumberFields, BossType::GBS006);
    GameObject* o = &boss->gameObject();
    // Copied from the numbers, so it must stay below ReadNumbers; above it, the record's value
    // would not be there yet.
    boss->skill1FireCD = boss->numbers.skill1FireCD;
    boss->skill1FirePoint = &Child(o, "Skill1FirePoint", {0, 0.8f})->transform();
    // The strip lies on the ground from the boss's feet toward the hero.
    auto* strip = Child(o, "DangerStrip", {0, 0});
    // The sprite is 1 by 1, so the strip's local scale is its size. Resizing the strip then takes
    // only a new scale, and a different sprite size here would break that.
    strip->AddComponent<SpriteRenderer>("boss_gbs006_strip", "Shadow", 8)->SetSize({1, 1});
    strip->transform().SetLocalScale(boss->defaultDangerSpriteSize);
    boss->dangerSprite = &strip->transform();
    // Top speed is 5 and top size 0.4, so the 36 particles start at speeds from 2.5 to 5 and sizes
    // from 0.24 to 0.4.
    boss->teleportEffect = AddBurst(Child(o, "TeleportEffect", {0, 0.4f}), Color{0.7f, 0.45f, 1, 1}, 36, 5, 0.4f, 1.2f);
    AddBossGBS006States(*boss->animator);
    return o;
}

// [SECTION] Pooled attacks

GameObject* BuildBouncingBullet() {
    GameObject* o = BuildTouchAttack("GB004_Skill1_Bullet", "boss_gbs004_bullet", kBulletRadius);
    auto* bullet = o->AddComponent<GBS004_Skill1_Bullet>();
    // The bullet's trigger is for touching the hero; the walls are given to it separately as a
    // mask.
    bullet->wallLayer = WallLayer();
    bullet->radius = kBulletRadius;
    return o;
}

GameObject* BuildToxicBomb() {
    // Made without BuildTouchAttack: only a sprite and the component are added here, with no body
    // or trigger.
    auto* o = GameObject::Create("GB004_Skill2_Bullet");
    o->AddComponent<SpriteRenderer>("boss_gbs004_bomb", "Effects");
    o->AddComponent<GBS004_Skill2_Bullet>();
    return o;
}

GameObject* BuildStreamBullet() {
    GameObject* o = BuildTouchAttack("GB005_Skill1_Bullet", "boss_gbs005_bullet", kBulletRadius);
    auto* bullet = o->AddComponent<BossGBS005_Skill1_Bullet>();
    // The same wall mask as the bouncing bullet gets, under another field name.
    bullet->mapBoundLayer = WallLayer();
    bullet->radius = kBulletRadius;
    return o;
}

GameObject* BuildEruption() {
    auto* o = GameObject::Create("GB005_Skill3_Effect2");
    // A sun-coloured burst as wide as the ring it follows.
    ParticleSystem* ps = AddBurst(o, Color{1, 0.6f, 0.15f, 1}, 70, 7, 0.6f, 2.6f);
    // These lines override what AddBurst has set, so they must follow it. The longest life grows
    // from 0.6 to 0.9 s while the shortest stays at 0.3 s, which spreads out the fading.
    ps->settings().blend = BlendMode::Additive;
    ps->settings().startLifetimeMax = 0.9f;
    o->AddComponent<BossGBS005_Skill3_Effect2>()->effect = ps;
    return o;
}

// Follows BuildTouchAttack's steps by hand, because the wave needs a box where that function adds
// a circle.
GameObject* BuildShockWave() {
    auto* o = GameObject::Create("GB006_Skill3_Effect");
    int layer = LayerMask::NameToLayer("EnemyAttack");
    o->SetLayer(layer >= 0 ? layer : 0);
    o->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    o->AddComponent<BoxCollider2D>(kWaveSize)->SetTrigger(true);
    // The sprite is 3.4 by 1.4 over a trigger of 3 by 1.1. Its rim, 0.2 at each side and 0.15 at
    // front and back, lies outside the trigger, so touching only the rim does not count.
    o->AddComponent<SpriteRenderer>("boss_gbs006_wave", "Effects")->SetSize({kWaveSize.x + 0.4f, kWaveSize.y + 0.3f});
    o->AddComponent<BossGBS006_Skill3_Effect>();
    return o;
}

} // namespace

// Each key is the same as the name its builder gives the object, so keep the two equal when
// renaming one.
void RegisterBossTemplates2() {
    Templates::Register("Boss_GBS004", [] { return BuildGBS004(); });
    Templates::Register("Boss_GBS005", [] { return BuildGBS005(); });
    Templates::Register("Boss_GBS006", [] { return BuildGBS006(); });
    Templates::Register("GB004_Skill1_Bullet", [] { return BuildBouncingBullet(); });
    Templates::Register("GB004_Skill2_Bullet", [] { return BuildToxicBomb(); });
    Templates::Register("GB005_Skill1_Bullet", [] { return BuildStreamBullet(); });
    Templates::Register("GB005_Skill3_Effect2", [] { return BuildEruption(); });
    Templates::Register("GB006_Skill3_Effect", [] { return BuildShockWave(); });
}

} // namespace horde
