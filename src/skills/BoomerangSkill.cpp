#include "skills/BoomerangSkill.h"

#include "hero/PlayerBase.h"
#include "services/SoundController.h"
#include "skills/BoomerangController.h"
#include "spawning/Pool.h"
#include "spawning/Spawner.h"

namespace horde {

// [SECTION] Skill operations

void BoomerangSkill::StartVolleys(float firstDelay) {
    CancelInvoke(kSpawnBoomerang);
    InvokeRepeating(kSpawnBoomerang, firstDelay, CountDownPeriod(), &BoomerangSkill::SpawnBoomerang);
}

void BoomerangSkill::ActiveSkill() {
    isActive = true;
    StartVolleys(0);
    RaiseOnSkillStartCD(CountDownPeriod());
}

void BoomerangSkill::DeactiveSkill() {
    isActive = false;
    CancelInvoke();
}

void BoomerangSkill::UpgradeSkill() {
    if (!RaiseLevel()) return;
    CancelInvoke(); // also the rest of a running volley; the counter keeps its value
    StartVolleys(0);
}

void BoomerangSkill::UpdateCountDown() {
    // The charms change the period also while the hero lies dead; a
    // deactivated skill stays quiet until it is activated again.
    if (!isActive) return;
    StartVolleys(CountDownPeriod());
}

// [SECTION] Launch

void BoomerangSkill::SpawnBoomerang() {
    PlayerBase* hero = Player();
    if (!hero) return;
    if (currentBoomerangNumber == 0) RaiseOnSkillStartCD(CountDownPeriod());
    SoundController::Play_Sounds(Type_Sound::Skill_SA006_Boomerang);

    Spawner* spawner = Spawner::Instance();
    Pool* pool = spawner ? spawner->BoomerangPool() : nullptr;
    if (auto* boomerang = pool ? pool->GetAs<BoomerangController>() : nullptr) {
        boomerang->transform().SetPosition(hero->transform().position());
        boomerang->transform().SetLocalScale(defaultBoomerangScale * ScaledSize());
        Vector2 direction = hero->GetClosestDirection(targetLayer, kTargetRange);
        boomerang->SetData(HitDamageTruncated(), direction, bulletSpeed.Value(), hero, targetLayer,
                           knockBackForce.Value(), MovePhase::MoveForward);
        boomerang->source = type_Skill;
    }

    ++currentBoomerangNumber;
    if (currentBoomerangNumber < VolleySize())
        Invoke(kSpawnBoomerang, bulletRate.Value(), &BoomerangSkill::SpawnBoomerang);
    else
        currentBoomerangNumber = 0;
}

} // namespace horde
