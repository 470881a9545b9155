// The hero as the run scene places it:
//
//   Hero (layer Hero)  Rigidbody2D (dynamic, fixed rotation), CircleCollider2D,
//                      XPReceiver, NormalCharacter, Animator, HeroJoystickInput
//     Figure           SkeletonAnimation, PoseApplier
//       Body           SpriteRenderer (the figure's sprite, Player layer)
//     HealthBar        PlayerHealthBar
//       Background     SpriteRenderer
//       Fill           SpriteRenderer clipped from the right by health
//     HealEffect       ParticleSystem, played by the healing pickup
//     ItemPicker       the pickup trigger (layer PickupMagnet), ItemPicker
//     FollowSlot0..n   the places minions take around the hero
#include "app/HeroTemplate.h"

#include <memory>
#include <string>

#include "hero/HeroData.h"
#include "hero/HeroJoystickInput.h"
#include "hero/NormalCharacter.h"
#include "hero/PlayerHealthBar.h"
#include "hero/XPData.h"
#include "hero/XPReceiver.h"
#include "pickups/ItemPicker.h" // pickups: the hero's pickup trigger
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Templates.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PoseApplier.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace horde {
namespace {

// Each animator state plays the figure animation of the same name on the body track.
class PlayFigureAnimation : public StateMachineBehaviour {
public:
    PlayFigureAnimation(SkeletonAnimation* skeleton, std::string animation)
        : m_skeleton(skeleton), m_animation(std::move(animation)) {}
    void OnStateEnter(Animator&) override {
        SkeletonAnimation* s = m_skeleton.Get();
        if (s && s->figure() && s->figure()->Find(m_animation)) s->SetAnimation(0, m_animation);
    }

private:
    Handle<SkeletonAnimation> m_skeleton;
    std::string m_animation;
};

// [SECTION] The template's steps, in the order BuildHero takes them: the order
// components are added is the order they update in.

// The physics body, the experience receiver and the character with its stats from data/.
NormalCharacter* AddCharacter(GameObject& o, const HeroData& data) {
    int layer = LayerMask::NameToLayer(data.layer);
    if (layer < 0) Log::Error("Hero template: no physics layer named " + data.layer);
    o.SetLayer(layer < 0 ? 0 : layer);

    auto* body = o.AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
    body->SetFixedRotation(true);
    body->SetMass(data.mass);
    auto* collider = o.AddComponent<CircleCollider2D>(data.colliderRadius);

    auto* receiver = o.AddComponent<XPReceiver>();
    if (!XPData::Global().Configure(*receiver, data.xpReceiver))
        Log::Error("Hero template: data/xp.json has no receiver named " + data.xpReceiver);

    auto* hero = o.AddComponent<NormalCharacter>();
    hero->_rigidbody2D = body;
    hero->_collider = collider;
    hero->xPReceiver = receiver;
    hero->speed.SetBaseValue(data.speed);
    hero->damage.SetBaseValue(data.damage);
    hero->maxHp.SetBaseValue(data.maxHp);
    hero->critDamageChancePercent.SetBaseValue(data.critDamageChancePercent);
    hero->critDamageMultiply.SetBaseValue(data.critDamageMultiply);
    hero->skillCountDown.SetBaseValue(data.skillCountDown);
    hero->skillDuration.SetBaseValue(data.skillDuration);
    hero->skillSizeA.SetBaseValue(data.skillSizeA);
    for (const std::string& name : data.enemyLayers)
        hero->enemyLayer |= LayerMask::GetMask(name);
    hero->idleAnimationName = data.idleAnimationName;
    hero->runAnimationName = data.runAnimationName;
    hero->dieAnimationName = data.dieAnimationName;
    return hero;
}

// The figure and its body sprite, and the animator on the hero whose states play the figure's animations.
void BuildFigure(GameObject& o, NormalCharacter& hero, const HeroData& data) {
    auto* figureObject = GameObject::Create("Figure", &o.transform());
    auto* skeleton = figureObject->AddComponent<SkeletonAnimation>(AnimationLibrary::FindFigure(data.figure));
    if (!data.skin.empty() && skeleton->figure()) skeleton->SetSkin(data.skin);
    auto* bodyObject = GameObject::Create("Body", &figureObject->transform());
    auto* sprite = bodyObject->AddComponent<SpriteRenderer>(data.sprite, "Player", 0);
    figureObject->AddComponent<PoseApplier>(sprite);
    hero.skeletonMecanim = skeleton;
    hero.figureSprite = sprite;
    if (data.animator) {
        auto* animator = o.AddComponent<Animator>(data.animator);
        for (const AnimatorState& state : data.animator->states())
            animator->AddBehaviour<PlayFigureAnimation>(state.name, skeleton, state.name);
        hero.skeletonAnimator = animator;
    }
}

void BuildHealthBar(GameObject& o, NormalCharacter& hero, const HeroData& data) {
    auto* barObject = GameObject::Create("HealthBar", &o.transform());
    barObject->transform().SetLocalPosition(data.healthBarOffset);
    auto* bar = barObject->AddComponent<PlayerHealthBar>();
    auto* background = GameObject::Create("Background", &barObject->transform())
                           ->AddComponent<SpriteRenderer>(data.healthBarBackground, "Player", 10);
    background->SetSize(data.healthBarSize);
    auto* fill = GameObject::Create("Fill", &barObject->transform())
                     ->AddComponent<SpriteRenderer>(data.healthBarFill, "Player", 11);
    fill->SetSize(data.healthBarSize);
    bar->fillSprite = fill;
    hero.healthBar = bar;
}

// The green burst the healing pickup plays.
void BuildHealEffect(GameObject& o, NormalCharacter& hero) {
    auto* healObject = GameObject::Create("HealEffect", &o.transform());
    auto* heal = healObject->AddComponent<ParticleSystem>();
    ParticleSettings& s = heal->settings();
    s.playOnAwake = false;
    s.looping = false;
    s.duration = 0.6f;
    s.rateOverTime = 0;
    s.bursts = {{0, 24}};
    s.startLifetimeMin = 0.4f;
    s.startLifetimeMax = 0.8f;
    s.startSpeedMin = 0.6f;
    s.startSpeedMax = 1.6f;
    s.startSizeMin = 0.08f;
    s.startSizeMax = 0.18f;
    s.startColor = {0.45f, 1.0f, 0.55f, 1};
    s.shapeRadius = 0.4f;
    hero.healEffect = heal;
}

// The places minions take around the hero.
void BuildFollowSlots(GameObject& o, NormalCharacter& hero, const HeroData& data) {
    for (size_t i = 0; i < data.followSlots.size(); ++i) {
        auto* slot = GameObject::Create("FollowSlot" + std::to_string(i), &o.transform());
        slot->transform().SetLocalPosition(data.followSlots[i]);
        hero.followTargets.push_back(&slot->transform());
    }
}

GameObject* BuildHero() {
    const HeroData& data = HeroData::Global();
    auto* o = GameObject::Create("Hero");
    NormalCharacter* hero = AddCharacter(*o, data);
    BuildFigure(*o, *hero, data);
    BuildHealthBar(*o, *hero, data);
    BuildHealEffect(*o, *hero);
    ItemPicker::AddTo(*o, hero); // pickups: the hero's pickup trigger
    BuildFollowSlots(*o, *hero, data);
    o->AddComponent<HeroJoystickInput>()->hero = hero;
    return o;
}

} // namespace

void RegisterHeroTemplate() { Templates::Register("Hero", BuildHero); }

} // namespace horde
