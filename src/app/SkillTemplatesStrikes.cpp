// Templates of the lightning and orb skills (see SkillTemplateGroups.h):
// Thunder (SA001) and Thor's Hand (SSA01) with their pooled strike flashes,
// Chaos Orb (SA005) and Orb of Madness (SSA05) with their pooled orbs. The
// sprites are recipes in data/sprites/skills_strikes.json.
#include <string>

#include "app/SkillTemplateGroups.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/ChaosOrbController.h"
#include "skills/ChaosOrbSkill.h"
#include "skills/OrbOfMadnessController.h"
#include "skills/OrbOfMadnessSkill.h"
#include "skills/ThorsHandSkill.h"
#include "skills/ThunderEffect.h"
#include "skills/ThunderSkill.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

constexpr const char* kThunderSkillTemplate = "Skill_SA001";
constexpr const char* kThorsHandSkillTemplate = "Skill_SSA01";
constexpr const char* kChaosOrbSkillTemplate = "Skill_SA005";
constexpr const char* kOrbOfMadnessSkillTemplate = "Skill_SSA05";

// A pool's template name as the pool table has it; the name data/pools.json
// gives when the table has no such pool.
std::string PoolTemplateName(const char* pool, const char* fallback) {
    const PoolSettings* s = PoolTable::Global().Find(pool);
    return s && !s->templateName.empty() ? s->templateName : fallback;
}

// [SECTION] Lightning strikes

// What tells one strike from the other: the sprites, the colours and the size of the bolt.
struct StrikeLook {
    const char* objectName;
    const char* boltSprite;
    const char* ringSprite;
    const char* sparkSprite;
    float boltScale = 1;
    float boltTime = 0.22f;
    float flashTime = 0.35f;
    float duration = 0.5f; // the sparks' main duration: the effect's whole life
    int sparks = 18;
    float sparkSpeedMax = 5;
    Color sparkColor = Color::White();
    Gradient sparkFade;
};

GameObject* BuildStrikeEffect(const StrikeLook& look) {
    auto* o = GameObject::Create(look.objectName);
    auto* effect = o->AddComponent<ThunderEffect>();
    effect->boltTime = look.boltTime;
    effect->flashTime = look.flashTime;

    // Under the bolt: the ring of light over the struck area.
    auto* ring = GameObject::Create("Flash", &o->transform());
    auto* ringSprite = ring->AddComponent<SpriteRenderer>(look.ringSprite, "Effects", 1);
    ringSprite->SetBlendMode(BlendMode::Alpha); // additive would tint it with the ground
    effect->flash = ringSprite;

    auto* boltObject = GameObject::Create("Bolt", &o->transform());
    boltObject->transform().SetLocalScale({look.boltScale, look.boltScale});
    effect->bolt = boltObject->AddComponent<SpriteRenderer>(look.boltSprite, "Effects", 4);

    auto* sparkObject = GameObject::Create("Sparks", &o->transform());
    auto* fx = sparkObject->AddComponent<ParticleSystem>();
    ParticleSettings& s = fx->settings();
    s.duration = look.duration;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {{0, look.sparks}};
    s.startLifetimeMin = 0.15f;
    s.startLifetimeMax = look.duration * 0.8f; // every spark is gone when the effect goes back
    s.startSpeedMin = 1.5f;
    s.startSpeedMax = look.sparkSpeedMax;
    s.startSizeMin = 0.10f;
    s.startSizeMax = 0.26f;
    s.startColor = look.sparkColor;
    s.sizeOverLifetime = Curve{{0, 1.0f}, {1, 0.15f}};
    s.colorOverLifetime = look.sparkFade;
    s.gravityModifier = 0.15f;
    s.shape = EmitShape::Circle;
    s.shapeRadius = 0.15f;
    s.maxParticles = look.sparks * 2;
    s.sprite = look.sparkSprite;
    s.blend = BlendMode::Additive;
    effect->thunderEffect = fx;
    return o;
}

GameObject* BuildThunderEffect() {
    return BuildStrikeEffect({
        .objectName = "ThunderEffect",
        .boltSprite = "skill_thunder_bolt",
        .ringSprite = "skill_thunder_ring",
        .sparkSprite = "skill_thunder_spark",
        .sparkColor = Color{0.8f, 0.95f, 1.0f, 1.0f},
        .sparkFade =
            Gradient{{0, Color{1, 1, 1, 1}}, {0.5f, Color{0.55f, 0.85f, 1, 0.9f}}, {1, Color{0.3f, 0.5f, 1, 0}}},
    });
}

GameObject* BuildThorsHandEffect() {
    return BuildStrikeEffect({
        .objectName = "ThorsHandEffect",
        .boltSprite = "skill_thors_hand_bolt",
        .ringSprite = "skill_thors_hand_ring",
        .sparkSprite = "skill_thors_hand_spark",
        .boltScale = 1.15f,
        .boltTime = 0.3f,
        .flashTime = 0.45f,
        .duration = 0.65f,
        .sparks = 32,
        .sparkSpeedMax = 7.5f,
        .sparkColor = Color{1.0f, 0.92f, 0.55f, 1.0f},
        .sparkFade =
            Gradient{{0, Color{1, 1, 1, 1}}, {0.45f, Color{1, 0.8f, 0.35f, 0.95f}}, {1, Color{0.6f, 0.35f, 1, 0}}},
    });
}

GameObject* BuildThunderSkill() { return &MakeSkill<ThunderSkill>("ThunderSkill", Type_Skill::SA001)->gameObject(); }

GameObject* BuildThorsHandSkill() {
    return &MakeSkill<ThorsHandSkill>("ThorsHandSkill", Type_Skill::SSA01)->gameObject();
}

// [SECTION] Bouncing orbs

struct OrbLook {
    const char* objectName;
    const char* sprite;
    float colliderRadius; // world units at scale 1
    float trailTime;
    float trailWidth; // world units: trails do not follow the object's scale
    Gradient trailColors;
};

template <class Controller> GameObject* BuildOrb(const OrbLook& look) {
    auto* o = GameObject::Create(look.objectName);
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    o->AddComponent<SpriteRenderer>(look.sprite, "Effects", 3);
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = look.trailTime;
    trail->startWidth = look.trailWidth;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.08f;
    trail->colorGradient = look.trailColors;
    // A dynamic sensor, as the flare: it meets every kind of body and never pushes one.
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    auto* collider = o->AddComponent<CircleCollider2D>(look.colliderRadius);
    collider->SetTrigger(true);
    o->AddComponent<Controller>();
    return o;
}

GameObject* BuildChaosOrb() {
    return BuildOrb<ChaosOrbController>({
        .objectName = "ChaosOrb",
        .sprite = "skill_chaos_orb",
        .colliderRadius = 0.4f,
        .trailTime = 0.3f,
        .trailWidth = 0.55f,
        .trailColors = Gradient{{0, Color{1, 0.55f, 0.95f, 0.8f}},
                                {0.5f, Color{0.75f, 0.25f, 1, 0.45f}},
                                {1, Color{0.4f, 0.1f, 0.8f, 0}}},
    });
}

GameObject* BuildOrbOfMadness() {
    return BuildOrb<OrbOfMadnessController>({
        .objectName = "OrbOfMadness",
        .sprite = "skill_orb_of_madness",
        .colliderRadius = 0.48f,
        .trailTime = 0.45f,
        .trailWidth = 1.1f,
        .trailColors = Gradient{{0, Color{1, 0.25f, 0.4f, 0.85f}},
                                {0.45f, Color{0.7f, 0.05f, 0.45f, 0.5f}},
                                {1, Color{0.25f, 0, 0.3f, 0}}},
    });
}

GameObject* BuildChaosOrbSkill() { return &MakeSkill<ChaosOrbSkill>("ChaosOrbSkill", Type_Skill::SA005)->gameObject(); }

GameObject* BuildOrbOfMadnessSkill() {
    return &MakeSkill<OrbOfMadnessSkill>("OrbOfMadnessSkill", Type_Skill::SSA05)->gameObject();
}

} // namespace

void RegisterStrikeAndOrbSkillTemplates() {
    Templates::Register(kThunderSkillTemplate, BuildThunderSkill);
    Templates::Register(kThorsHandSkillTemplate, BuildThorsHandSkill);
    Templates::Register(kChaosOrbSkillTemplate, BuildChaosOrbSkill);
    Templates::Register(kOrbOfMadnessSkillTemplate, BuildOrbOfMadnessSkill);
    Templates::Register(PoolTemplateName("thunderEffectPool", "ThunderEffect"), BuildThunderEffect);
    Templates::Register(PoolTemplateName("thorsHandEffectPool", "ThorsHandEffect"), BuildThorsHandEffect);
    Templates::Register(PoolTemplateName("chaosOrbPool", "ChaosOrb"), BuildChaosOrb);
    Templates::Register(PoolTemplateName("orbOfMadnessPool", "OrbOfMadness"), BuildOrbOfMadness);
}

std::vector<SkillTemplate> StrikeAndOrbSkillTemplateList() {
    return {{"SA001", kThunderSkillTemplate},
            {"SSA01", kThorsHandSkillTemplate},
            {"SA005", kChaosOrbSkillTemplate},
            {"SSA05", kOrbOfMadnessSkillTemplate}};
}

} // namespace horde
