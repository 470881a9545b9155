// The skill templates: each skill component below the hero, and the objects
// its volleys take from the pools. Skill numbers come from data/skills.json as
// the template is built, so a template always carries the loaded record.
#include "app/SkillTemplateGroups.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/MagicFlareController.h"
#include "skills/MagicFlareSkill.h"
#include "skills/SkillData.h"
#include "skills/SkillSystem.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

constexpr const char* kMagicFlareSkillTemplate = "Skill_SA003";
constexpr const char* kFallbackFlareTemplate = "MagicFlare"; // the name data/pools.json gives

// The straight-bullet pool's template name as the pool table has it.
std::string FlareTemplateName() {
    const PoolSettings* s = PoolTable::Global().Find("straightBulletPool");
    return s && !s->templateName.empty() ? s->templateName : kFallbackFlareTemplate;
}

// [SECTION] Magic Flare (SA003)

GameObject* BuildMagicFlareSkill() {
    auto* skill = MakeSkill<MagicFlareSkill>("MagicFlareSkill", Type_Skill::SA003);
    // The hit burst: particles live in world space, so one emitter moved to
    // each hit serves every flare in the air.
    auto* fxObject = GameObject::Create("MagicFlareHit", &skill->transform());
    auto* fx = fxObject->AddComponent<ParticleSystem>();
    ParticleSettings& s = fx->settings();
    s.duration = 0.3f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.startLifetimeMin = 0.18f;
    s.startLifetimeMax = 0.32f;
    s.startSpeedMin = 2.0f;
    s.startSpeedMax = 4.5f;
    s.startSizeMin = 0.10f;
    s.startSizeMax = 0.22f;
    s.startColor = Color{0.75f, 0.95f, 1.0f, 1.0f};
    s.sizeOverLifetime = Curve{{0, 1.0f}, {1, 0.2f}};
    s.colorOverLifetime =
        Gradient{{0, Color{1, 1, 1, 1}}, {0.5f, Color{0.6f, 0.85f, 1, 0.9f}}, {1, Color{0.5f, 0.4f, 1, 0}}};
    s.shape = EmitShape::Circle;
    s.shapeRadius = 0.08f;
    s.maxParticles = 400;
    s.sprite = "skill_magic_flare_spark";
    s.blend = BlendMode::Additive;
    skill->hitEffect = fx;
    return &skill->gameObject();
}

GameObject* BuildMagicFlare() {
    auto* o = GameObject::Create("MagicFlare");
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    o->AddComponent<SpriteRenderer>("skill_magic_flare", "Effects", 2);
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.22f;
    trail->startWidth = 0.32f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.06f;
    trail->colorGradient = Gradient{
        {0, Color{0.85f, 0.97f, 1, 0.9f}}, {0.4f, Color{0.45f, 0.7f, 1, 0.55f}}, {1, Color{0.55f, 0.35f, 1, 0}}};
    // A dynamic sensor: it meets every kind of body, and being a trigger it never pushes one.
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    auto* collider = o->AddComponent<CircleCollider2D>(0.22f);
    collider->SetTrigger(true);
    auto* flare = o->AddComponent<MagicFlareController>();
    flare->trail = trail;
    return o;
}

} // namespace

// Everything a skill template draws (its missiles, rings, blasts, trails and
// sparks) is one opacity group, which the clarity setting fades; the foes'
// warnings and the pickups are made elsewhere and stay as they are.
static void MarkSkillEffects(GameObject& o) {
    std::vector<Renderable*> renderers;
    o.GetComponentsInChildren<Renderable>(renderers, true);
    for (Renderable* r : renderers)
        r->SetOpacityGroup(Renderable::OpacityGroup::SkillEffects);
}

void RegisterSkillTemplates() {
    std::vector<std::string> before = Templates::Names();
    Templates::Register(kMagicFlareSkillTemplate, BuildMagicFlareSkill);
    Templates::Register(FlareTemplateName(), BuildMagicFlare);
    RegisterStrikeAndOrbSkillTemplates();
    RegisterMissileSkillTemplates();
    RegisterReturningSkillTemplates();
    RegisterAuraSkillTemplates();
    RegisterCharmSkillTemplates();
    for (const std::string& name : Templates::Names()) {
        if (std::find(before.begin(), before.end(), name) != before.end()) continue;
        Templates::Register(name, [build = Templates::Get(name)]() -> GameObject* {
            GameObject* o = build();
            if (o) MarkSkillEffects(*o);
            return o;
        });
    }
}

std::vector<SkillTemplate> SkillTemplateList() {
    std::vector<SkillTemplate> list{{"SA003", kMagicFlareSkillTemplate}};
    for (auto family : {StrikeAndOrbSkillTemplateList, MissileSkillTemplateList, ReturningSkillTemplateList,
                        AuraSkillTemplateList, CharmSkillTemplateList})
        for (SkillTemplate& t : family())
            list.push_back(std::move(t));
    return list;
}

} // namespace horde
