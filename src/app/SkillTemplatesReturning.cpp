// Templates of one skill family; see SkillTemplateGroups.h. The returning
// weapons (Boomerang SA006, Dead Star SSA06) and the rings of blades (Spin
// SA007, Kin Slayer SSA07), with the objects they take from their pools.
//
// Every launched object is a dynamic sensor on the hero's attack layer: it
// meets every kind of body and, being a trigger, never pushes one. Its sprite
// sits on a child that spins, so the body's own rotation stays the heading.
// Ring blades are sensors without a body (see AddRingBladeSensor).
#include <string>

#include "app/SkillTemplateGroups.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/BoomerangController.h"
#include "skills/BoomerangSkill.h"
#include "skills/DeadStarBoomerangController.h"
#include "skills/DeadStarSkill.h"
#include "skills/KinSlayerController.h"
#include "skills/KinSlayerSkill.h"
#include "skills/RingRotator.h"
#include "skills/SpinSkill.h"
#include "skills/SpinnerController.h"
#include "spawning/PoolData.h"

namespace horde {

namespace {

constexpr const char* kBoomerangSkillTemplate = "Skill_SA006";
constexpr const char* kDeadStarSkillTemplate = "Skill_SSA06";
constexpr const char* kSpinSkillTemplate = "Skill_SA007";
constexpr const char* kKinSlayerSkillTemplate = "Skill_SSA07";

// The ring's turning speed when the first level gives none, degrees per second.
constexpr float kDefaultSpinSpeed = 180;
constexpr float kDefaultKinSlayerSpinSpeed = 260;

// A pool's template name as the pool table has it, else the name it ships with.
std::string PoolTemplateName(const char* pool, const char* fallback) {
    const PoolSettings* s = PoolTable::Global().Find(pool);
    return s && !s->templateName.empty() ? s->templateName : fallback;
}

// The ring turns at the first level's bulletSpeed, read as degrees per second;
// each new ring then takes the speed of the skill's current level.
float FirstLevelSpinSpeed(const SkillBase& skill, float fallback) {
    float speed = skill.skillData.GetLevelSkillData(0).BulletSpeed();
    return speed > 0 ? speed : fallback;
}

// [SECTION] Shared parts

// The sensor every weapon cuts with.
void AddSensor(GameObject* o, float radius) {
    o->SetLayer(LayerMask::NameToLayer("HeroAttack"));
    o->AddComponent<CircleCollider2D>(radius)->SetTrigger(true);
}

// The body every launched weapon flies with.
void AddSensorBody(GameObject* o, float radius) {
    auto* body = o->AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    AddSensor(o, radius);
}

// A ring blade has no body of its own. The pool wakes it at the top of the
// scene, so its collider takes a static body that follows its transform, and
// keeps it when the ring adopts the blade. A body of its own would be written
// back from the physics step after the hero had moved, leaving the blade
// behind its ring a little more every step.
void AddRingBladeSensor(GameObject* o, float radius) { AddSensor(o, radius); }

// The spinning sprite on a child, drawn above the foes.
void AddSpinningLook(GameObject* o, const char* sprite, float degreesPerSecond, int order) {
    auto* look = GameObject::Create("Look", &o->transform());
    look->AddComponent<SpriteRenderer>(sprite, "Effects", order);
    look->AddComponent<RingRotator>()->degreesPerSecond = degreesPerSecond;
}

TrailRenderer* AddTrail(GameObject* o, float time, float width, Gradient colors) {
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = time;
    trail->startWidth = width;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.08f;
    trail->colorGradient = std::move(colors);
    return trail;
}

// A weapon's trail and its spinning sprite, as AddTrail and AddSpinningLook take them.
struct Wake {
    float time, width;
    Gradient colors;
};
struct Spin {
    const char* sprite;
    float degreesPerSecond;
    int order;
};

// A thrown weapon flies with a body of its own; its controller draws the trail.
template <class Controller>
GameObject* BuildThrownWeapon(const char* name, float radius, const Wake& wake, const Spin& spin) {
    auto* o = GameObject::Create(name);
    AddSensorBody(o, radius);
    auto* trail = AddTrail(o, wake.time, wake.width, wake.colors);
    AddSpinningLook(o, spin.sprite, spin.degreesPerSecond, spin.order);
    o->AddComponent<Controller>()->trail = trail;
    return o;
}

// A blade of a ring, carried round by the ring (see AddRingBladeSensor).
template <class Controller>
GameObject* BuildRingBlade(const char* name, float radius, const Wake& wake, const Spin& spin) {
    auto* o = GameObject::Create(name);
    AddRingBladeSensor(o, radius);
    AddTrail(o, wake.time, wake.width, wake.colors);
    AddSpinningLook(o, spin.sprite, spin.degreesPerSecond, spin.order);
    o->AddComponent<Controller>();
    return o;
}

// A ring skill turning at its first level's speed, or at `fallbackSpeed`.
template <class Ring> GameObject* BuildRingSkill(const char* name, Type_Skill type, float fallbackSpeed) {
    Ring* skill = MakeSkill<Ring>(name, type);
    GameObject& o = skill->gameObject();
    o.AddComponent<RingRotator>()->degreesPerSecond = FirstLevelSpinSpeed(*skill, fallbackSpeed);
    return &o;
}

// [SECTION] Boomerang (SA006) and Dead Star (SSA06)

GameObject* BuildBoomerangSkill() {
    return &MakeSkill<BoomerangSkill>("BoomerangSkill", Type_Skill::SA006)->gameObject();
}

GameObject* BuildBoomerang() {
    // Amber wood with a warm streak: nothing in the horde is that colour.
    return BuildThrownWeapon<BoomerangController>("Boomerang", 0.45f,
                                                  {0.18f, 0.36f,
                                                   Gradient{{0, Color{1.0f, 0.85f, 0.45f, 0.75f}},
                                                            {0.5f, Color{1.0f, 0.62f, 0.2f, 0.4f}},
                                                            {1, Color{0.9f, 0.4f, 0.1f, 0}}}},
                                                  {"skill_boomerang", -900, 3});
}

GameObject* BuildDeadStarSkill() { return &MakeSkill<DeadStarSkill>("DeadStarSkill", Type_Skill::SSA06)->gameObject(); }

GameObject* BuildDeadStarBoomerang() {
    return BuildThrownWeapon<DeadStarBoomerangController>("DeadStarBoomerang", 0.55f,
                                                          {0.35f, 0.7f,
                                                           Gradient{{0, Color{1.0f, 0.45f, 0.95f, 0.85f}},
                                                                    {0.4f, Color{0.65f, 0.2f, 1.0f, 0.5f}},
                                                                    {1, Color{0.2f, 0.05f, 0.45f, 0}}}},
                                                          {"skill_dead_star", 720, 4});
}

// [SECTION] Spin (SA007) and Kin Slayer (SSA07)

GameObject* BuildSpinSkill() { return BuildRingSkill<SpinSkill>("SpinSkill", Type_Skill::SA007, kDefaultSpinSpeed); }

GameObject* BuildSpinner() {
    // A faint steel wake shows the ring's sweep.
    return BuildRingBlade<SpinnerController>(
        "Spinner", 0.42f,
        {0.15f, 0.3f, Gradient{{0, Color{0.85f, 0.95f, 1.0f, 0.55f}}, {1, Color{0.5f, 0.8f, 1.0f, 0}}}},
        {"skill_spinner", 1080, 3});
}

GameObject* BuildKinSlayerSkill() {
    return BuildRingSkill<KinSlayerSkill>("KinSlayerSkill", Type_Skill::SSA07, kDefaultKinSlayerSpinSpeed);
}

GameObject* BuildKinSlayerSpin() {
    // The blades sweep a blood-red wake round the ring.
    return BuildRingBlade<KinSlayerController>("KinSlayerSpin", 0.5f,
                                               {0.22f, 0.55f,
                                                Gradient{{0, Color{1.0f, 0.85f, 0.35f, 0.8f}},
                                                         {0.35f, Color{1.0f, 0.2f, 0.25f, 0.55f}},
                                                         {1, Color{0.45f, 0.0f, 0.1f, 0}}}},
                                               {"skill_kin_slayer", 1260, 4});
}

} // namespace

void RegisterReturningSkillTemplates() {
    Templates::Register(kBoomerangSkillTemplate, BuildBoomerangSkill);
    Templates::Register(PoolTemplateName("boomerangPool", "Boomerang"), BuildBoomerang);
    Templates::Register(kDeadStarSkillTemplate, BuildDeadStarSkill);
    Templates::Register(PoolTemplateName("deadStarBoomerangPool", "DeadStarBoomerang"), BuildDeadStarBoomerang);
    Templates::Register(kSpinSkillTemplate, BuildSpinSkill);
    Templates::Register(PoolTemplateName("spinnerPool", "Spinner"), BuildSpinner);
    Templates::Register(kKinSlayerSkillTemplate, BuildKinSlayerSkill);
    Templates::Register(PoolTemplateName("kinSlayerSpinPool", "KinSlayerSpin"), BuildKinSlayerSpin);
}

std::vector<SkillTemplate> ReturningSkillTemplateList() {
    return {{"SA006", kBoomerangSkillTemplate},
            {"SSA06", kDeadStarSkillTemplate},
            {"SA007", kSpinSkillTemplate},
            {"SSA07", kKinSlayerSkillTemplate}};
}

} // namespace horde
