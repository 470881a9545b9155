#pragma once
// The pools the game uses: Pool for anything made from a template (bullets,
// effects, pickups, map tiles, bosses) and CreepPool for creeps, which also
// frees its waiting objects after a long spell without use.
#include <string>

#include "platform/Component.h"
#include "spawning/Poolable.h"
#include "spawning/PoolerBase.h"

namespace horde {

class Pool : public PoolerBase<Poolable> {
public:
    // [SECTION] Settings, filled before the pool's object becomes active
    std::string templateName; // a name registered with Templates
    int defaultCapacity = 10; // room reserved up front; nothing is made in advance
    int maxSize = 10000;      // released objects kept; the rest are destroyed
    std::string templateGuid; // map tile pools: the tiles' guid, stamped on each made tile

    // [SECTION] Life-cycle
    void Awake() override;

    const std::string& TemplateGuid() const { return templateGuid; }

    // Get, as a T: an object of another kind (the template makes something
    // else) goes straight back to the pool and the answer is nullptr.
    template <class T> T* GetAs() {
        Poolable* taken = Get();
        auto* typed = dynamic_cast<T*>(taken);
        if (!typed && taken) Release(taken);
        return typed;
    }

protected:
    // [SECTION] Setup steps
    // Made objects remember this pool, so their own release method can find it.
    Poolable* CreateSetup() override;
    // A reused object starts a new life before it is activated (handles to its
    // old life stop resolving), then Init runs.
    void GetSetup(Poolable* obj) override;
};

class CreepPool : public Pool {
public:
    static constexpr InvokeName kCheckAndClearPool{"CheckAndClearPool"};
    static constexpr float kDefaultTimeForCheckPool = 300;

    // Scaled seconds between checks, and how long the pool must go without a Get to be cleared.
    float timeForCheckPool = kDefaultTimeForCheckPool;

    // [SECTION] Life-cycle
    void Awake() override;
    // Delayed calls stop while the pool's object is inactive, so the check is
    // (re)scheduled whenever it becomes active.
    void OnEnable() override;

    // Clears the pool when nothing was asked of it for timeForCheckPool and none
    // of its objects is in play; then schedules the next check.
    void CheckAndClearPool();

private:
    float CheckPeriod() const;
};

} // namespace horde
