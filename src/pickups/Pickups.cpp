/*
 * Carries out what pickups do on reaching the hero, and how droplets and golden chests leave play
 * otherwise. A droplet runs a repeating life check that returns it to its pool once it is found
 * off screen, while a magnet event either sends it flying or pays it out on the spot. The
 * movePhase field ties these paths together: a pickup in motion is neither expired nor picked up
 * again.
 */
#include "pickups/Pickups.h"

#include <cmath>

#include "hero/PlayerBase.h"
#include "hero/XPReceiver.h"
#include "pickups/PickupMerger.h"
#include "pickups/PickupStats.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/storage/Profile.h"
#include "profile/DataSaved.h"
#include "services/SoundController.h"

namespace horde {

// [SECTION] Experience droplets

void ExpDroplet::Init() {
    ItemBase::Init();
    // Any check left pending is cancelled first, so a droplet initialised again never has two
    // running.
    CancelInvoke(kCheckTimeLifeAndDestroy);
    if (useTimeLife) ScheduleLifeCheck();
}

void ExpDroplet::ScheduleLifeCheck() {
    // Kept alongside the timer because PickupMerger compares it through LifeCheckAt; a check
    // scheduled at 100 s with a timeLife of 30 is recorded as 130.
    m_lifeCheckAt = Time::timeAsDouble() + timeLife;
    Invoke(kCheckTimeLifeAndDestroy, timeLife, &ExpDroplet::CheckTimeLifeAndDestroy);
}

double ExpDroplet::LifeCheckAt() const { return useTimeLife ? m_lifeCheckAt : ItemBase::LifeCheckAt(); }

void ExpDroplet::UseItem() {
    GiveXP();
    SoundController::Play_Sounds(Type_Sound::Collect_Exp);
}

void ExpDroplet::DestroyItem() { ReleaseToItemPool(); }

void ExpDroplet::OnEnable() {
    ItemBase::OnEnable();
    m_magnet = MagnetItem::OnMagnetUse.Subscribe([this] { OnMagnetUse(); });
}

void ExpDroplet::OnDisable() {
    m_magnet.Reset();
    ItemBase::OnDisable();
}

void ExpDroplet::OnMagnetUse() {
    PlayerBase* hero = Hero();
    if (!hero) return;
    player = hero;
    if (Vector2::Distance(transform().position(), hero->transform().position()) > kMagnetReach) {
        // Too far to fly: the experience arrives at once, without a sound.
        PickupStats::Picked(Type(), DropCount());
        GiveXP();
        movePhase = MovePhase::None;
        DestroyItem();
        return;
    }
    // Leaving the None phase also takes the droplet out of reach of the life check and of merging,
    // as both act only on that phase.
    movePhase = MovePhase::MoveBack;
}

void ExpDroplet::CheckTimeLifeAndDestroy() {
    Camera* cam = Camera::main();
    if (!cam) {
        // Without a camera nothing is known to be off screen.
        ScheduleLifeCheck();
        return;
    }
    {
        Vector2 a = cam->ScreenToWorldPoint({float(cam->pixelWidth()), float(cam->pixelHeight())});
        Vector2 b = cam->ScreenToWorldPoint({0, 0});
        // The margin narrows the view here: edges at -10 and 10 become -9.5 and 9.5, so a droplet
        // at 9.7 counts as off screen.
        float left = std::min(a.x, b.x) + kScreenMargin, right = std::max(a.x, b.x) - kScreenMargin;
        float bottom = std::min(a.y, b.y) + kScreenMargin, top = std::max(a.y, b.y) - kScreenMargin;
        Vector2 p = transform().position();
        if (p.x > left && p.x < right && p.y > bottom && p.y < top) {
            ScheduleLifeCheck();
            return;
        }
    }
    // A droplet on its way to the hero is already collected.
    if (movePhase != MovePhase::None) return;
    // Noted before the release, since the tally reads the droplet's kind, drop count and value.
    PickupMerger::NoteExpired(*this);
    DestroyItem();
}

void ExpDroplet::GiveXP() {
    PlayerBase* hero = Hero();
    if (XPReceiver* receiver = hero ? hero->GetXPReceiver() : nullptr) receiver->ReceiveXP(XpValue());
}

// [SECTION] Coins

void CoinItemBase::UseItem() {
    if (Profile::IsOpen()) DataSaved::Increase_Coin_In_Game(Value(), true);
    SoundController::Play_Sounds(Type_Sound::Collect_Coin);
}

// [SECTION] Healing

void HealItem::UseItem() {
    PlayerBase* hero = Hero();
    if (!hero) return;
    // The share is rounded up: 0.25 of a maximum of 101 is 25.25, which heals 26.
    hero->SetCurrentHp(hero->CurrentHp() + CeilToInt(hpHealPercent * hero->MaxHp().Value()));
    hero->ShowHealEffect();
}

// [SECTION] Magnet

void MagnetItem::UseItem() {
    // Droplets subscribe while enabled, so the event finds them without a list being kept here.
    OnMagnetUse.Raise();
    SoundController::Play_Sounds(Type_Sound::Use_Magnet);
}

// [SECTION] Golden chest

void GoldenChestItem::Init() {
    ItemBase::Init();
    OnSpawnChest.Raise(this);
    if (effect) effect->Play();
}

void GoldenChestItem::PickUp(PlayerBase* hero) {
    if (movePhase != MovePhase::None || !hero) return;
    ItemBase::PickUp(hero);
    if (effect) {
        effect->Stop();
        effect->Clear();
    }
}

void GoldenChestItem::UseItem() {
    Trace::Emit("chest_picked", {{"total", PickupStats::Total(ItemType::Chest_Gold)}});
    if (onCollectChest) onCollectChest();
    SoundController::Play_Sounds(Type_Sound::Open_Gold_Chest);
}

void GoldenChestItem::DestroyItem() {
    // Read before the release so that it tells how the chest stood beforehand; a chest already
    // inactive raises no event.
    bool wasInPlay = gameObject().activeInHierarchy();
    ReleaseToItemPool();
    if (wasInPlay) OnDestroyChest.Raise(this);
}

} // namespace horde
