// Templates of the missile family: Fireball (SA002) and its super skill
// Infernal (SSA02), Magic Blade (SA008), and Sage Beam (SSA03), the super
// skill of Magic Flare; and the pooled objects they launch, registered under
// the template names the pool table gives. See SkillTemplateGroups.h.
#include <string>

#include "app/SkillTemplateGroups.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/FireBallExplosionEffect.h"
#include "skills/FireBallSkill.h"
#include "skills/FireballController.h"
#include "skills/InfernalSkill.h"
#include "skills/MagicBladeController.h"
#include "skills/MagicBladeSkill.h"
#include "skills/MeteorController.h"
#include "skills/SageBeamController.h"
#include "skills/SageBeamSkill.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

constexpr const char* kFireBallSkillTemplate = "Skill_SA002";
constexpr const char* kInfernalSkillTemplate = "Skill_SSA02";
constexpr const char* kSageBeamSkillTemplate = "Skill_SSA03";
constexpr const char* kMagicBladeSkillTemplate = "Skill_SA008";

// A pool's template name as the pool table has it; the fallback is the name data/pools.json gives.
std::string PoolTemplateName(const char* poolKey, const char* fallback) {
    const PoolSettings* s = PoolTable::Global().Find(poolKey);
    return s && !s->templateName.empty() ? s->templateName : fallback;
}

// [SECTION] Shared parts

// A missile body: a dynamic sensor meets every kind of body and, being a
// trigger, never pushes one.
void AddSensorBody(GameObject* o) {
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
}

ParticleSystem* AddParticles(GameObject* parent, const char* name) {
    auto* child = GameObject::Create(name, &parent->transform());
    return child->AddComponent<ParticleSystem>();
}

// An emitter that runs while its owner flies: played by the owner at launch, `rate` particles a second.
void LoopingEmitter(ParticleSettings& s, float rate) {
    s.duration = 1;
    s.looping = true;
    s.playOnAwake = false;
    s.rateOverTime = rate;
}

// An emitter that throws `count` particles at once when its owner plays it, and is done after `duration`.
void OneBurstEmitter(ParticleSettings& s, float duration, int count) {
    s.duration = duration;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {ParticleBurst{0, count}};
}

// Glowing sprites, added to what is behind them, born within `radius` of the emitter.
void GlowingSprites(ParticleSettings& s, const char* sprite, float radius, int maxParticles) {
    s.shape = EmitShape::Circle;
    s.shapeRadius = radius;
    s.maxParticles = maxParticles;
    s.sprite = sprite;
    s.blend = BlendMode::Additive;
}

// How a missile's trail looks: how long a point of it lasts, its widths at the head and tail,
// how far the missile moves before a new point, and its colours from head to tail.
struct TrailLook {
    float time, startWidth, endWidth, minVertexDistance;
    Gradient colors;
};

TrailRenderer* AddTrail(GameObject* o, const TrailLook& look) {
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = look.time;
    trail->startWidth = look.startWidth;
    trail->endWidth = look.endWidth;
    trail->minVertexDistance = look.minVertexDistance;
    trail->colorGradient = look.colors;
    return trail;
}

// A missile that hits: on the hero's attack layer, its sprite on the effects
// layer at `order`, its trail, and a sensor body with a trigger collider of
// `size` (a radius or a box). Returns its controller, which draws the trail.
template <class Controller, class Collider, class Size>
Controller* BuildMissile(const char* name, const char* sprite, int order, const TrailLook& look, Size size) {
    auto* o = GameObject::Create(name);
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    o->AddComponent<SpriteRenderer>(sprite, "Effects", order);
    auto* trail = AddTrail(o, look);
    AddSensorBody(o);
    o->AddComponent<Collider>(size)->SetTrigger(true);
    auto* controller = o->AddComponent<Controller>();
    controller->trail = trail;
    return controller;
}

// Flames shed behind something burning; played by its owner at launch.
void FlameTrailSettings(ParticleSettings& s, float size, float rate) {
    LoopingEmitter(s, rate);
    s.startLifetimeMin = 0.22f;
    s.startLifetimeMax = 0.45f;
    s.startSpeedMin = 0.2f;
    s.startSpeedMax = 0.8f;
    s.startSizeMin = 0.5f * size;
    s.startSizeMax = size;
    s.startColor = Color{1.0f, 0.75f, 0.35f, 1.0f};
    s.sizeOverLifetime = Curve{{0, 1.0f}, {1, 0.25f}};
    s.colorOverLifetime =
        Gradient{{0, Color{1, 1, 0.8f, 1}}, {0.35f, Color{1, 0.55f, 0.15f, 0.85f}}, {1, Color{0.45f, 0.1f, 0.05f, 0}}};
    GlowingSprites(s, "skill_fire_puff", 0.35f * size, 200);
}

// [SECTION] Fireball (SA002)

GameObject* BuildFireBall() {
    const TrailLook trail{.time = 0.28f,
                          .startWidth = 0.42f,
                          .endWidth = 0.0f,
                          .minVertexDistance = 0.06f,
                          .colors = Gradient{{0, Color{1, 0.9f, 0.5f, 0.95f}},
                                             {0.35f, Color{1, 0.5f, 0.1f, 0.7f}},
                                             {1, Color{0.5f, 0.08f, 0.02f, 0}}}};
    auto* fireball = BuildMissile<FireballController, CircleCollider2D>("FireBall", "skill_fireball", 3, trail, 0.24f);
    GameObject* o = &fireball->gameObject();
    fireball->flameFx = AddParticles(o, "Flames");
    FlameTrailSettings(fireball->flameFx->settings(), 0.26f, 45);
    return o;
}

GameObject* BuildFireBallExplosion() {
    auto* o = GameObject::Create("FireBallExplosionFX");
    auto* blast = o->AddComponent<FireBallExplosionEffect>();

    auto* ring = GameObject::Create("Ring", &o->transform());
    blast->ring = ring->AddComponent<SpriteRenderer>("skill_fire_blast_ring", "Effects", 5);
    blast->ring->SetBlendMode(BlendMode::Additive);
    auto* flash = GameObject::Create("Flash", &o->transform());
    blast->flash = flash->AddComponent<SpriteRenderer>("skill_fire_blast_flash", "Effects", 6);
    blast->flash->SetBlendMode(BlendMode::Additive);

    // The fire burst: its duration is the blast's life, so every particle has died by then.
    blast->explosionFx = AddParticles(o, "Burst");
    ParticleSettings& s = blast->explosionFx->settings();
    OneBurstEmitter(s, 0.6f, blast->baseBurst);
    s.startLifetimeMin = 0.3f;
    s.startLifetimeMax = 0.55f;
    s.startColor = Color{1, 0.8f, 0.4f, 1};
    s.sizeOverLifetime = Curve{{0, 0.7f}, {0.3f, 1.3f}, {1, 0.4f}};
    s.colorOverLifetime = Gradient{{0, Color{1, 1, 0.85f, 1}},
                                   {0.3f, Color{1, 0.6f, 0.15f, 0.95f}},
                                   {0.7f, Color{0.8f, 0.2f, 0.05f, 0.6f}},
                                   {1, Color{0.25f, 0.08f, 0.05f, 0}}};
    GlowingSprites(s, "skill_fire_puff", ParticleSettings{}.shapeRadius, 300);

    blast->emberFx = AddParticles(o, "Embers");
    ParticleSettings& e = blast->emberFx->settings();
    OneBurstEmitter(e, 0.6f, 12);
    e.startLifetimeMin = 0.3f;
    e.startLifetimeMax = 0.55f;
    e.startSizeMin = 0.05f;
    e.startSizeMax = 0.11f;
    e.startColor = Color{1, 0.9f, 0.6f, 1};
    e.colorOverLifetime = Gradient{{0, Color{1, 1, 1, 1}}, {1, Color{1, 0.4f, 0.1f, 0}}};
    e.gravityModifier = 0.15f;
    GlowingSprites(e, "skill_fire_puff", 0.1f, 120);
    return o;
}

GameObject* BuildFireBallSkill() { return &MakeSkill<FireBallSkill>("FireBallSkill", Type_Skill::SA002)->gameObject(); }

// [SECTION] Infernal (SSA02)

GameObject* BuildMeteor() {
    auto* o = GameObject::Create("MeteorEffect");
    // Above the foes and the other missiles: it falls from the sky.
    o->AddComponent<SpriteRenderer>("skill_meteor", "Effects", 8);
    auto* trail = AddTrail(o, {.time = 0.32f,
                               .startWidth = 0.95f,
                               .endWidth = 0.1f,
                               .minVertexDistance = 0.08f,
                               .colors = Gradient{{0, Color{1, 0.95f, 0.6f, 0.95f}},
                                                  {0.3f, Color{1, 0.45f, 0.08f, 0.75f}},
                                                  {1, Color{0.2f, 0.08f, 0.06f, 0}}}});
    auto* meteor = o->AddComponent<MeteorController>();
    meteor->trail = trail;
    meteor->flameFx = AddParticles(o, "Flames");
    FlameTrailSettings(meteor->flameFx->settings(), 0.55f, 70);
    meteor->flameFx->settings().startLifetimeMax = 0.6f;
    return o;
}

GameObject* BuildInfernalSkill() { return &MakeSkill<InfernalSkill>("InfernalSkill", Type_Skill::SSA02)->gameObject(); }

// [SECTION] Magic Blade (SA008)

GameObject* BuildMagicBlade() {
    const TrailLook trail{.time = 0.12f,
                          .startWidth = 0.3f,
                          .endWidth = 0.0f,
                          .minVertexDistance = 0.05f,
                          .colors = Gradient{{0, Color{1, 0.85f, 0.97f, 0.8f}}, {1, Color{1, 0.35f, 0.8f, 0}}}};
    // Local units: the skill scales blades by 2.5 x sizeA, about 1.1 x 0.35 world units.
    const Vector2 box{0.44f, 0.14f};
    auto* blade = BuildMissile<MagicBladeController, BoxCollider2D>("MagicBlade", "skill_magic_blade", 3, trail, box);
    return &blade->gameObject();
}

GameObject* BuildMagicBladeSkill() {
    return &MakeSkill<MagicBladeSkill>("MagicBladeSkill", Type_Skill::SA008)->gameObject();
}

// [SECTION] Sage Beam (SSA03)

GameObject* BuildSageBeam() {
    const TrailLook trail{.time = 0.38f,
                          .startWidth = 0.42f,
                          .endWidth = 0.0f,
                          .minVertexDistance = 0.08f,
                          .colors = Gradient{{0, Color{1, 0.97f, 0.75f, 0.95f}},
                                             {0.4f, Color{1, 0.78f, 0.25f, 0.6f}},
                                             {1, Color{0.9f, 0.45f, 0.1f, 0}}}};
    const Vector2 box{0.22f, 0.62f}; // long along its up axis, like the art
    auto* beam = BuildMissile<SageBeamController, BoxCollider2D>("SageBeam", "skill_sage_beam", 4, trail, box);
    GameObject* o = &beam->gameObject();
    beam->sageBeamEffect = AddParticles(o, "Sparks");
    ParticleSettings& s = beam->sageBeamEffect->settings();
    LoopingEmitter(s, 28);
    s.startLifetimeMin = 0.2f;
    s.startLifetimeMax = 0.4f;
    s.startSpeedMin = 0.3f;
    s.startSpeedMax = 1.0f;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.16f;
    s.startColor = Color{1, 0.9f, 0.55f, 1};
    s.sizeOverLifetime = Curve{{0, 1.0f}, {1, 0.2f}};
    s.colorOverLifetime = Gradient{{0, Color{1, 1, 1, 1}}, {1, Color{1, 0.6f, 0.15f, 0}}};
    GlowingSprites(s, "skill_sage_spark", 0.1f, 120);
    return o;
}

GameObject* BuildSageBeamSkill() { return &MakeSkill<SageBeamSkill>("SageBeamSkill", Type_Skill::SSA03)->gameObject(); }

} // namespace

void RegisterMissileSkillTemplates() {
    Templates::Register(kFireBallSkillTemplate, BuildFireBallSkill);
    Templates::Register(kInfernalSkillTemplate, BuildInfernalSkill);
    Templates::Register(kMagicBladeSkillTemplate, BuildMagicBladeSkill);
    Templates::Register(kSageBeamSkillTemplate, BuildSageBeamSkill);
    Templates::Register(PoolTemplateName("fireBallPool", "FireBall"), BuildFireBall);
    Templates::Register(PoolTemplateName("fireBallExplosionFXPool", "FireBallExplosionFX"), BuildFireBallExplosion);
    Templates::Register(PoolTemplateName("meteorEffectPool", "MeteorEffect"), BuildMeteor);
    Templates::Register(PoolTemplateName("magicBladePool", "MagicBlade"), BuildMagicBlade);
    Templates::Register(PoolTemplateName("sageBeamPool", "SageBeam"), BuildSageBeam);
}

std::vector<SkillTemplate> MissileSkillTemplateList() {
    return {{"SA002", kFireBallSkillTemplate},
            {"SSA02", kInfernalSkillTemplate},
            {"SA008", kMagicBladeSkillTemplate},
            {"SSA03", kSageBeamSkillTemplate}};
}

} // namespace horde
