#pragma once
// Every pickup kind and what it does when it reaches the hero:
//
//   EXPGreenS, EXPGreenM, EXPOrange, EXPViolet   experience for the hero's XPReceiver
//   CoinItem, ThreeCoinItem, GoldBagItem         coins for this run
//   HealItem                                     a share of the hero's maximum health
//   MagnetItem                                   pulls every experience droplet in play
//   GoldenChestItem                              a lucky-wheel opening
//   BombItem (pickups/BombItem.h)                a ring-shaped blast around the hero
#include <functional>

#include "pickups/ItemBase.h"
#include "platform/Component.h"
#include "platform/Event.h"

namespace horde {

class ParticleSystem;

// [SECTION] Experience droplets

class ExpDroplet : public ItemBase {
public:
    static constexpr InvokeName kCheckTimeLifeAndDestroy{"CheckTimeLifeAndDestroy"};
    // A magnet hands the experience of droplets farther than this straight to the hero.
    static constexpr float kMagnetReach = 60;
    // The on-screen test of the life check keeps this margin inside every edge.
    static constexpr float kScreenMargin = 0.5f;

    // [SECTION] Configuration (per template)
    int xpValue = 1;
    bool useTimeLife = false;
    float timeLife = 30; // seconds between life checks

    // The experience it gives: its own and that of every droplet merged into it.
    int XpValue() const { return Value(); }
    int BaseValue() const override { return xpValue; }
    double LifeCheckAt() const override;

    void Init() override;
    void UseItem() override;
    void DestroyItem() override;
    void OnEnable() override;
    void OnDisable() override;

    // A magnet was collected: fly to the hero, or give the experience at once when far.
    void OnMagnetUse();
    // Off screen: back to the pool without experience; on screen: check again later.
    void CheckTimeLifeAndDestroy();

private:
    void GiveXP();
    void ScheduleLifeCheck();
    Subscription m_magnet;
    double m_lifeCheckAt = 0;
};

class EXPGreenS : public ExpDroplet {
public:
    ItemType Type() const override { return ItemType::EXP_Green_S; }
};
class EXPGreenM : public ExpDroplet {
public:
    ItemType Type() const override { return ItemType::EXP_Green_M; }
};
class EXPOrange : public ExpDroplet {
public:
    ItemType Type() const override { return ItemType::EXP_Orange; }
};
class EXPViolet : public ExpDroplet {
public:
    ItemType Type() const override { return ItemType::EXP_Violet; }
};

// [SECTION] Coins

// The three coin kinds share their effect: coinAmount coins for this run.
class CoinItemBase : public ItemBase {
public:
    int coinAmount = 1; // per drop; a merged coin gives Value()
    int BaseValue() const override { return coinAmount; }
    void UseItem() override;
    void DestroyItem() override { ReleaseToItemPool(); }
};

class CoinItem : public CoinItemBase {
public:
    ItemType Type() const override { return ItemType::Coin; }
};
class ThreeCoinItem : public CoinItemBase {
public:
    ItemType Type() const override { return ItemType::CoinThree; }
};
class GoldBagItem : public CoinItemBase {
public:
    ItemType Type() const override { return ItemType::CoinBag; }
};

// [SECTION] Healing

class HealItem : public ItemBase {
public:
    float hpHealPercent = 0.25f; // a fraction of the hero's maximum health
    void UseItem() override;
    void DestroyItem() override { ReleaseToItemPool(); }
    ItemType Type() const override { return ItemType::Blood; }
};

// [SECTION] Magnet

class MagnetItem : public ItemBase {
public:
    static inline Event<> OnMagnetUse;
    void UseItem() override;
    void DestroyItem() override { ReleaseToItemPool(); }
    ItemType Type() const override { return ItemType::Magnet; }
};

// [SECTION] Golden chest

class GoldenChestItem : public ItemBase {
public:
    // Raised with the chest when it is handed out (before it has its final
    // position) and when it goes back to its pool: the HUD's off-screen pointer follows them.
    static inline Event<GoldenChestItem*> OnSpawnChest;
    static inline Event<GoldenChestItem*> OnDestroyChest;
    // What a collected chest opens; the HUD sets it to queue a lucky-wheel
    // opening. While empty the chest is only recorded (trace "chest_picked").
    static inline std::function<void()> onCollectChest;

    ParticleSystem* effect = nullptr; // sparkles while the chest lies on the ground

    void Init() override;
    void PickUp(PlayerBase* hero) override;
    void UseItem() override;
    void DestroyItem() override;
    ItemType Type() const override { return ItemType::Chest_Gold; }
};

} // namespace horde
