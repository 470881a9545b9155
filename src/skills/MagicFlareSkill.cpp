#include "skills/MagicFlareSkill.h"

#include "hero/PlayerBase.h"
#include "services/SoundController.h"
#include "skills/MagicFlareController.h"
#include "skills/SkillSystem.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void MagicFlareSkill::StartVolleys(float firstDelay) {
    CancelInvoke(kSpawnMagicFlare);
    InvokeRepeating(kSpawnMagicFlare, firstDelay, CountDownPeriod(), &MagicFlareSkill::SpawnMagicFlare);
}

void MagicFlareSkill::ActiveSkill() {
    isActive = true;
    StartVolleys(coolDown.Value());
    RaiseOnSkillStartCD(CountDownPeriod());
}

void MagicFlareSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

void MagicFlareSkill::UpgradeSkill() {
    if (!RaiseLevel()) return;
    CancelInvoke(); // also the rest of a running volley; the counter keeps its value
    StartVolleys(coolDown.Value());
}

void MagicFlareSkill::UpdateCountDown() {
    // The charms change the period also while the hero lies dead (they take
    // their bonus off as they are deactivated); a deactivated flare stays quiet.
    if (!isActive) return;
    StartVolleys(CountDownPeriod());
}

// [SECTION] Launch

void MagicFlareSkill::SpawnMagicFlare() {
    PlayerBase* hero = Player();
    if (!hero) return;
    if (currentBulletNumber == 0) RaiseOnSkillStartCD(CountDownPeriod());

    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->StraightBulletPool() : nullptr;
    auto* flare = pool ? pool->GetAs<MagicFlareController>() : nullptr;
    if (flare) {
        flare->transform().SetPosition(hero->transform().position());
        Vector2 direction = hero->GetClosestDirection(targetLayer, kTargetRange);
        SoundController::Play_Sounds(Type_Sound::Skill_SA003_Dan_Thang);
        flare->SetData(direction, targetLayer, HitDamageRoundedUp(), bulletSpeed.Value(), knockBackForce.Value());
        flare->source = type_Skill;
        flare->hitEffect = hitEffect;
        if (SkillSystem* system = SkillSystem::Instance()) ++system->flaresFired;
    }

    ++currentBulletNumber;
    if (currentBulletNumber < VolleySize())
        Invoke(kSpawnMagicFlare, bulletRate.Value(), &MagicFlareSkill::SpawnMagicFlare);
    else
        currentBulletNumber = 0;
}

} // namespace horde
