#include "skills/AuraSkillBase.h"

#include <algorithm>

#include "hero/DamageMeter.h"
#include "hero/IDamageable.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "skills/HitTarget.h"

namespace horde {

// [SECTION] AuraRingLook

void AuraRingLook::Pulse(float radius) {
    m_pulse = 1;
    if (ParticleSystem* ps = sparks.Get()) {
        // Particles ignore the transform's scale: the disc they start on follows S here.
        ps->settings().shapeRadius = std::max(0.05f, radius);
        ps->Emit(sparksPerTick);
    }
}

void AuraRingLook::Update() {
    float dt = Time::deltaTime();
    if (pulseSeconds > 0) m_pulse = std::max(0.0f, m_pulse - dt / pulseSeconds);
    // Ease out: the flash drops fast, then lingers a little.
    float k = m_pulse * m_pulse;
    if (SpriteRenderer* e = edge.Get()) e->SetAlpha(restAlpha + (1 - restAlpha) * k);
    if (SpriteRenderer* f = fill.Get()) f->SetAlpha(fillRestAlpha * (1 + k));
    if (spinDegreesPerSecond != 0 && dt > 0) {
        Transform& t = transform();
        t.SetLocalRotation(t.localRotation() + spinDegreesPerSecond * dt);
    }
}

// [SECTION] Skill operations

void AuraSkillBase::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
    HideEffect();
}

void AuraSkillBase::UpdateCountDown() {
    // The charms change the period also while the hero lies dead (they take
    // their bonus off as they are deactivated); a dead hero's aura stays off.
    if (!isActive) return;
    CancelInvoke(kDealDamage);
    Invoke(kDealDamage, RestPeriod(), &AuraSkillBase::DealDamage);
}

void AuraSkillBase::UpdateScale() {
    if (isActive) ScaleEffect();
}

// [SECTION] The tick

float AuraSkillBase::TickInterval() const { return std::max(kMinTickSeconds, bulletRate.Value()); }
float AuraSkillBase::RestPeriod() const { return std::max(kMinTickSeconds, CountDownPeriod()); }

void AuraSkillBase::DealDamage() {
    ++ticks;
    // S is read at every tick, so a size charm counts from the next one.
    float radius = ScaledSize();
    HitEverythingInReach(radius);
    OnTick();

    if (durationTimeLeft <= kPhaseEndTolerance) {
        // The active phase is over; this tick still hurt. Rest for one period.
        durationTimeLeft = ScaledDuration();
        Invoke(kDealDamage, RestPeriod(), &AuraSkillBase::DealDamage);
        HideEffect();
        OnPhaseEnd();
    } else {
        ShowEffect();
        if (ParticleSystem* fx = Effect())
            if (auto* look = fx->GetComponent<AuraRingLook>()) look->Pulse(radius);
        Invoke(kDealDamage, TickInterval(), &AuraSkillBase::DealDamage);
        durationTimeLeft -= ActiveTickCost();
    }
}

void AuraSkillBase::HitEverythingInReach(float radius) {
    if (radius <= 0) return;
    m_overlaps.clear();
    m_targets.clear();
    m_hitThisTick.Clear();
    // The hero moved by its body and the foes by theirs; a transform moved by
    // hand since the last step is seen too.
    Physics2D::SyncTransforms();
    Physics2D::OverlapCircleAll(transform().position(), radius, targetLayer, m_overlaps);
    // Collect first: a kill sends its object back to a pool and changes the world.
    for (Collider2D* c : m_overlaps)
        m_targets.emplace_back(c);
    int damageNumber = HitDamageTruncated();
    for (const Handle<Collider2D>& h : m_targets) {
        Collider2D* c = h.Get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        IDamageable* target = FindDamageable(*c);
        if (!target) continue;
        // A foe with two colliders in the circle is still one foe.
        auto* owner = dynamic_cast<Component*>(target);
        const GameObject* key = owner ? &owner->gameObject() : &c->gameObject();
        if (!m_hitThisTick.Insert(key)) continue;
        target->DealDamage(damageNumber);
        DamageMeter::Add(type_Skill, damageNumber);
        ++hitCount;
    }
}

// [SECTION] The effect

void AuraSkillBase::ShowEffect() {
    ParticleSystem* fx = Effect();
    if (!fx) return;
    GameObject& o = fx->gameObject();
    if (o.activeSelf()) return;
    o.SetActive(true);
    fx->Play();
}

void AuraSkillBase::HideEffect() {
    ParticleSystem* fx = Effect();
    if (!fx) return;
    // Frozen sparkles would pop up again at the old place on the next show.
    fx->Clear();
    fx->gameObject().SetActive(false);
}

void AuraSkillBase::ScaleEffect() {
    ParticleSystem* fx = Effect();
    if (!fx) return;
    float s = ScaledSize();
    fx->transform().SetLocalScale({defaultScale.x * s, defaultScale.y * s});
}

} // namespace horde
