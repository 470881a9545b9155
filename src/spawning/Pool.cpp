#include "spawning/Pool.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace horde {

// [SECTION] Pool

void Pool::Awake() { InitPool(templateName, defaultCapacity, maxSize, true); }

Poolable* Pool::CreateSetup() {
    Poolable* obj = PoolerBase<Poolable>::CreateSetup();
    if (!obj) return nullptr;
    obj->SetOwnerPool(this);
    if (!templateGuid.empty() && obj->Guid().empty()) obj->SetGUID(templateGuid);
    return obj;
}

void Pool::GetSetup(Poolable* obj) {
    GameObject& o = obj->gameObject();
    // Only a waiting object is inactive; a fresh one is already live and its
    // handles taken in Awake/OnEnable must keep working.
    if (!o.activeSelf()) o.BeginNewLife();
    o.SetActive(true);
    obj->Init();
}

// [SECTION] CreepPool

void CreepPool::Awake() { Pool::Awake(); }

void CreepPool::OnEnable() {
    if (!IsInvoking(kCheckAndClearPool)) Invoke(kCheckAndClearPool, CheckPeriod(), &CreepPool::CheckAndClearPool);
}

float CreepPool::CheckPeriod() const {
    // A period of 0 would reschedule the check inside the same frame forever.
    if (timeForCheckPool > 0) return timeForCheckPool;
    Log::Error("CreepPool " + gameObject().name() + ": timeForCheckPool must be greater than 0; using " +
               std::to_string(int(kDefaultTimeForCheckPool)));
    return kDefaultTimeForCheckPool;
}

void CreepPool::CheckAndClearPool() {
    float period = CheckPeriod();
    // The small slack keeps a check that falls due exactly timeForCheckPool after
    // the last Get from missing by a rounding error.
    if (IsInitialised() && Time::timeAsDouble() - LastGetTime() >= double(period) - 1e-6 && GetActiveCount() <= 0)
        ClearPool();
    Invoke(kCheckAndClearPool, period, &CreepPool::CheckAndClearPool);
}

} // namespace horde
