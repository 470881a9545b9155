// Templates of one skill family; see SkillTemplateGroups.h.
//
//   Skill_SA004   TidalSkill
//     SonicEffect   ParticleSystem (bubbles), AuraRingLook; scaled defaultScale x S
//       Fill        SpriteRenderer, the faint disc (Shadow layer, under the foes)
//       Rim         SpriteRenderer, the ring at radius S (Effects layer)
//   Skill_SSA04   HolyFlameSkill, the same shape with holy fire
//   Skill_SSA08   BloodriverSkill
//   BloodBlade    (pooled) SpriteRenderer, TrailRenderer, dynamic sensor body,
//                 BoxCollider2D, BloodBladeController
#include <string>

#include "app/SkillTemplateGroups.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/AuraSkillBase.h"
#include "skills/BloodBladeController.h"
#include "skills/BloodriverSkill.h"
#include "skills/HolyFlameSkill.h"
#include "skills/TidalSkill.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

constexpr const char* kTidalSkillTemplate = "Skill_SA004";
constexpr const char* kHolyFlameSkillTemplate = "Skill_SSA04";
constexpr const char* kBloodriverSkillTemplate = "Skill_SSA08";
constexpr const char* kFallbackBloodBladeTemplate = "BloodBlade"; // the name data/pools.json gives

// The rim sprites draw their band's middle at 120 of their 128-pixel half size.
constexpr float kRimBandFraction = 120.0f / 128.0f;

// The blood-blade pool's template name as the pool table has it.
std::string BloodBladeTemplateName() {
    const PoolSettings* s = PoolTable::Global().Find("bloodBladePool");
    return s && !s->templateName.empty() ? s->templateName : kFallbackBloodBladeTemplate;
}

// [SECTION] The aura's effect

struct AuraLookSettings {
    const char* objectName = "AuraEffect";
    const char* rimSprite = "";
    const char* fillSprite = "";
    Color rimColor = Color::White();
    Color fillColor = Color::White();
    float rimRestAlpha = 0.55f;
    float fillRestAlpha = 0.16f;
    float spinDegreesPerSecond = 0;
    int sparksPerTick = 24;
};

// The effect object below the skill: particles on the object itself, the disc
// and the rim as children sized so that at the skill's defaultScale (S = 1)
// the rim's band lies at radius 1. The skill scales the object by S.
ParticleSystem* BuildAuraEffect(Transform& skill, Vector2 defaultScale, const AuraLookSettings& look) {
    auto* o = GameObject::Create(look.objectName, &skill);
    auto* fx = o->AddComponent<ParticleSystem>();
    auto* ring = o->AddComponent<AuraRingLook>();
    ring->restAlpha = look.rimRestAlpha;
    ring->fillRestAlpha = look.fillRestAlpha;
    ring->spinDegreesPerSecond = look.spinDegreesPerSecond;
    ring->sparksPerTick = look.sparksPerTick;
    ring->sparks = fx;

    Vector2 unit{2.0f / kRimBandFraction / defaultScale.x, 2.0f / kRimBandFraction / defaultScale.y};
    auto* fillObject = GameObject::Create("Fill", &o->transform());
    auto* fill = fillObject->AddComponent<SpriteRenderer>(look.fillSprite, "Shadow", 5);
    fill->SetSize(unit);
    fill->SetColor(look.fillColor);
    fill->SetAlpha(look.fillRestAlpha);
    auto* rimObject = GameObject::Create("Rim", &o->transform());
    auto* rim = rimObject->AddComponent<SpriteRenderer>(look.rimSprite, "Effects", 1);
    rim->SetSize(unit);
    rim->SetColor(look.rimColor);
    rim->SetAlpha(look.rimRestAlpha);
    rim->SetBlendMode(BlendMode::Additive);
    ring->edge = rim;
    ring->fill = fill;

    // The skill shows the effect when its first phase starts.
    o->SetActive(false);
    return fx;
}

// [SECTION] Tidal (SA004)

GameObject* BuildTidalSkill() {
    auto* skill = MakeSkill<TidalSkill>("TidalSkill", Type_Skill::SA004);
    ParticleSystem* fx = BuildAuraEffect(skill->transform(), skill->defaultScale,
                                         {.objectName = "SonicEffect",
                                          .rimSprite = "skill_aura_tidal_rim",
                                          .fillSprite = "skill_aura_tidal_fill",
                                          .rimColor = Color{0.55f, 0.9f, 1.0f, 1},
                                          .fillColor = Color{0.25f, 0.65f, 1.0f, 1},
                                          .rimRestAlpha = 0.6f,
                                          .fillRestAlpha = 0.18f,
                                          .spinDegreesPerSecond = -25,
                                          .sparksPerTick = 22});
    // Bubbles that rise out of the water ring and burst.
    ParticleSettings& s = fx->settings();
    s.duration = 1;
    s.looping = true;
    s.playOnAwake = false;
    s.rateOverTime = 10;
    s.startLifetimeMin = 0.35f;
    s.startLifetimeMax = 0.6f;
    s.startSpeedMin = 0.4f;
    s.startSpeedMax = 1.2f;
    s.startSizeMin = 0.10f;
    s.startSizeMax = 0.22f;
    s.startColor = Color{0.8f, 0.95f, 1.0f, 0.9f};
    s.sizeOverLifetime = Curve{{0, 0.6f}, {0.7f, 1.0f}, {1, 1.3f}};
    s.colorOverLifetime =
        Gradient{{0, Color{1, 1, 1, 1}}, {0.7f, Color{0.7f, 0.9f, 1, 0.8f}}, {1, Color{0.5f, 0.8f, 1, 0}}};
    s.gravityModifier = -0.05f;
    s.shape = EmitShape::Circle;
    s.shapeRadius = 1;
    s.maxParticles = 300;
    s.sprite = "skill_aura_tidal_bubble";
    s.blend = BlendMode::Additive;
    skill->sonicEffect = fx;
    return &skill->gameObject();
}

// [SECTION] Holy Flame (SSA04)

GameObject* BuildHolyFlameSkill() {
    auto* skill = MakeSkill<HolyFlameSkill>("HolyFlameSkill", Type_Skill::SSA04);
    ParticleSystem* fx = BuildAuraEffect(skill->transform(), skill->defaultScale,
                                         {.objectName = "HolyFlameEffect",
                                          .rimSprite = "skill_aura_holy_rim",
                                          .fillSprite = "skill_aura_holy_fill",
                                          .rimColor = Color{1.0f, 0.85f, 0.4f, 1},
                                          .fillColor = Color{1.0f, 0.55f, 0.12f, 1},
                                          .rimRestAlpha = 0.75f,
                                          .fillRestAlpha = 0.12f,
                                          .spinDegreesPerSecond = 40,
                                          .sparksPerTick = 16});
    // Tongues of holy fire that rise over the whole disc and fade to embers.
    ParticleSettings& s = fx->settings();
    s.duration = 1;
    s.looping = true;
    s.playOnAwake = false;
    s.rateOverTime = 22;
    s.startLifetimeMin = 0.4f;
    s.startLifetimeMax = 0.7f;
    s.startSpeedMin = 0.2f;
    s.startSpeedMax = 0.9f;
    s.startSizeMin = 0.16f;
    s.startSizeMax = 0.34f;
    // Additive: keep them dim, or a crowd of them burns the disc to white.
    s.startColor = Color{1.0f, 0.7f, 0.3f, 0.55f};
    s.sizeOverLifetime = Curve{{0, 0.5f}, {0.3f, 1.0f}, {1, 0.2f}};
    s.colorOverLifetime =
        Gradient{{0, Color{1, 1, 0.9f, 1}}, {0.4f, Color{1, 0.7f, 0.4f, 0.8f}}, {1, Color{0.8f, 0.2f, 0.05f, 0}}};
    s.gravityModifier = -0.12f;
    s.shape = EmitShape::Circle;
    s.shapeRadius = 2;
    s.maxParticles = 600;
    s.sprite = "skill_aura_holy_flame";
    s.blend = BlendMode::Additive;
    skill->holyFlameEffect = fx;
    return &skill->gameObject();
}

// [SECTION] Bloodriver (SSA08)

GameObject* BuildBloodriverSkill() {
    auto* skill = MakeSkill<BloodriverSkill>("BloodriverSkill", Type_Skill::SSA08);
    return &skill->gameObject();
}

// A blade points along its right axis. Its numbers are at scale 1; the skill
// scales it by defaultMagicBladeScale x S (3.5 with the authored data).
GameObject* BuildBloodBlade() {
    auto* o = GameObject::Create("BloodBlade");
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    auto* sprite = o->AddComponent<SpriteRenderer>("skill_blood_blade", "Effects", 3);
    sprite->SetSize({0.36f, 0.14f});
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.16f;
    trail->startWidth = 0.34f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.08f;
    trail->colorGradient = Gradient{
        {0, Color{1.0f, 0.35f, 0.4f, 0.85f}}, {0.45f, Color{0.75f, 0.02f, 0.1f, 0.6f}}, {1, Color{0.3f, 0, 0.02f, 0}}};
    // A dynamic sensor: it meets every kind of body, and being a trigger it never pushes one.
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    auto* collider = o->AddComponent<BoxCollider2D>(Vector2{0.32f, 0.1f});
    collider->SetTrigger(true);
    auto* blade = o->AddComponent<BloodBladeController>();
    blade->trail = trail;
    return o;
}

} // namespace

void RegisterAuraSkillTemplates() {
    Templates::Register(kTidalSkillTemplate, BuildTidalSkill);
    Templates::Register(kHolyFlameSkillTemplate, BuildHolyFlameSkill);
    Templates::Register(kBloodriverSkillTemplate, BuildBloodriverSkill);
    Templates::Register(BloodBladeTemplateName(), BuildBloodBlade);
}

std::vector<SkillTemplate> AuraSkillTemplateList() {
    return {{"SA004", kTidalSkillTemplate}, {"SSA04", kHolyFlameSkillTemplate}, {"SSA08", kBloodriverSkillTemplate}};
}

} // namespace horde
