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

// Flames shed behind something burning; played by its owner at launch.
void FlameTrailSettings(ParticleSettings& s, float size, float rate) {
    s.duration = 1;
    s.looping = true;
    s.playOnAwake = false;
    s.rateOverTime = rate;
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
    s.shape = EmitShape::Circle;
    s.shapeRadius = 0.35f * size;
    s.maxParticles = 200;
    s.sprite = "skill_fire_puff";
    s.blend = BlendMode::Additive;
}

// [SECTION] Fireball (SA002)

GameObject* BuildFireBall() {
    auto* o = GameObject::Create("FireBall");
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    o->AddComponent<SpriteRenderer>("skill_fireball", "Effects", 3);
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.28f;
    trail->startWidth = 0.42f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.06f;
    trail->colorGradient = Gradient{
        {0, Color{1, 0.9f, 0.5f, 0.95f}}, {0.35f, Color{1, 0.5f, 0.1f, 0.7f}}, {1, Color{0.5f, 0.08f, 0.02f, 0}}};
    AddSensorBody(o);
    o->AddComponent<CircleCollider2D>(0.24f)->SetTrigger(true);
    auto* fireball = o->AddComponent<FireballController>();
    fireball->trail = trail;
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
    s.duration = 0.6f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {ParticleBurst{0, blast->baseBurst}};
    s.startLifetimeMin = 0.3f;
    s.startLifetimeMax = 0.55f;
    s.startColor = Color{1, 0.8f, 0.4f, 1};
    s.sizeOverLifetime = Curve{{0, 0.7f}, {0.3f, 1.3f}, {1, 0.4f}};
    s.colorOverLifetime = Gradient{{0, Color{1, 1, 0.85f, 1}},
                                   {0.3f, Color{1, 0.6f, 0.15f, 0.95f}},
                                   {0.7f, Color{0.8f, 0.2f, 0.05f, 0.6f}},
                                   {1, Color{0.25f, 0.08f, 0.05f, 0}}};
    s.shape = EmitShape::Circle;
    s.maxParticles = 300;
    s.sprite = "skill_fire_puff";
    s.blend = BlendMode::Additive;

    blast->emberFx = AddParticles(o, "Embers");
    ParticleSettings& e = blast->emberFx->settings();
    e.duration = 0.6f;
    e.looping = false;
    e.playOnAwake = false;
    e.rateOverTime = 0;
    e.bursts = {ParticleBurst{0, 12}};
    e.startLifetimeMin = 0.3f;
    e.startLifetimeMax = 0.55f;
    e.startSizeMin = 0.05f;
    e.startSizeMax = 0.11f;
    e.startColor = Color{1, 0.9f, 0.6f, 1};
    e.colorOverLifetime = Gradient{{0, Color{1, 1, 1, 1}}, {1, Color{1, 0.4f, 0.1f, 0}}};
    e.gravityModifier = 0.15f;
    e.shape = EmitShape::Circle;
    e.shapeRadius = 0.1f;
    e.maxParticles = 120;
    e.sprite = "skill_fire_puff";
    e.blend = BlendMode::Additive;
    return o;
}

GameObject* BuildFireBallSkill() { return &MakeSkill<FireBallSkill>("FireBallSkill", Type_Skill::SA002)->gameObject(); }

// [SECTION] Infernal (SSA02)

GameObject* BuildMeteor() {
    auto* o = GameObject::Create("MeteorEffect");
    // Above the foes and the other missiles: it falls from the sky.
    o->AddComponent<SpriteRenderer>("skill_meteor", "Effects", 8);
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.32f;
    trail->startWidth = 0.95f;
    trail->endWidth = 0.1f;
    trail->minVertexDistance = 0.08f;
    trail->colorGradient = Gradient{
        {0, Color{1, 0.95f, 0.6f, 0.95f}}, {0.3f, Color{1, 0.45f, 0.08f, 0.75f}}, {1, Color{0.2f, 0.08f, 0.06f, 0}}};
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
    auto* o = GameObject::Create("MagicBlade");
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    o->AddComponent<SpriteRenderer>("skill_magic_blade", "Effects", 3);
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.12f;
    trail->startWidth = 0.3f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.05f;
    trail->colorGradient = Gradient{{0, Color{1, 0.85f, 0.97f, 0.8f}}, {1, Color{1, 0.35f, 0.8f, 0}}};
    AddSensorBody(o);
    // Local units: the skill scales blades by 2.5 x sizeA, about 1.1 x 0.35 world units.
    o->AddComponent<BoxCollider2D>(Vector2{0.44f, 0.14f})->SetTrigger(true);
    auto* blade = o->AddComponent<MagicBladeController>();
    blade->trail = trail;
    return o;
}

GameObject* BuildMagicBladeSkill() {
    return &MakeSkill<MagicBladeSkill>("MagicBladeSkill", Type_Skill::SA008)->gameObject();
}

// [SECTION] Sage Beam (SSA03)

GameObject* BuildSageBeam() {
    auto* o = GameObject::Create("SageBeam");
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    o->AddComponent<SpriteRenderer>("skill_sage_beam", "Effects", 4);
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.38f;
    trail->startWidth = 0.42f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.08f;
    trail->colorGradient = Gradient{
        {0, Color{1, 0.97f, 0.75f, 0.95f}}, {0.4f, Color{1, 0.78f, 0.25f, 0.6f}}, {1, Color{0.9f, 0.45f, 0.1f, 0}}};
    AddSensorBody(o);
    // Long along its up axis, like the art.
    o->AddComponent<BoxCollider2D>(Vector2{0.22f, 0.62f})->SetTrigger(true);
    auto* beam = o->AddComponent<SageBeamController>();
    beam->trail = trail;
    beam->sageBeamEffect = AddParticles(o, "Sparks");
    ParticleSettings& s = beam->sageBeamEffect->settings();
    s.duration = 1;
    s.looping = true;
    s.playOnAwake = false;
    s.rateOverTime = 28;
    s.startLifetimeMin = 0.2f;
    s.startLifetimeMax = 0.4f;
    s.startSpeedMin = 0.3f;
    s.startSpeedMax = 1.0f;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.16f;
    s.startColor = Color{1, 0.9f, 0.55f, 1};
    s.sizeOverLifetime = Curve{{0, 1.0f}, {1, 0.2f}};
    s.colorOverLifetime = Gradient{{0, Color{1, 1, 1, 1}}, {1, Color{1, 0.6f, 0.15f, 0}}};
    s.shape = EmitShape::Circle;
    s.shapeRadius = 0.1f;
    s.maxParticles = 120;
    s.sprite = "skill_sage_spark";
    s.blend = BlendMode::Additive;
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
