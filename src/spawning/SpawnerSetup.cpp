// Building the Spawner and its pools from the pool table.
#include "platform/Engine.h"
#include "platform/Log.h"
#include "spawning/PoolData.h"
#include "spawning/Spawner.h"

namespace horde {

namespace {

// A child object named after the pool, with the pool filled in before its
// Awake (which runs InitPool) -- the caller holds a construction open.
Pool* MakePool(Transform& parent, const PoolSettings& s) {
    GameObject* o = GameObject::Create(s.name, &parent);
    Pool* pool = nullptr;
    if (s.kind == PoolKind::Creep) {
        auto* creep = o->AddComponent<CreepPool>();
        creep->timeForCheckPool = s.timeForCheckPool;
        pool = creep;
    } else {
        pool = o->AddComponent<Pool>();
    }
    pool->templateName = s.templateName;
    pool->defaultCapacity = s.defaultCapacity;
    pool->maxSize = s.maxSize;
    pool->templateGuid = s.guid;
    return pool;
}

} // namespace

Spawner* Spawner::Build(GameObject* parent) {
    if (PoolTable::Global().pools.empty())
        Log::Error("Spawner: the pool table is empty (PoolTable::Load was not run on data/pools.json); "
                   "the Spawner has no pools");
    return Build(parent, PoolTable::Global());
}

Spawner* Spawner::Build(GameObject* parent, const PoolTable& table) {
    if (instanceExists()) return Instance();
    Engine& engine = Engine::Current();
    engine.BeginConstruction();
    GameObject* root = GameObject::Create("Spawner", parent ? &parent->transform() : nullptr);
    Spawner* spawner = root->AddComponent<Spawner>();
    for (const PoolSettings& s : table.pools) {
        Pool* pool = MakePool(root->transform(), s);
#define HORDE_SPAWNER_ASSIGN(field, Accessor)                                                                          \
    if (s.name == #field) spawner->field = pool;
        HORDE_SPAWNER_POOLS(HORDE_SPAWNER_ASSIGN)
#undef HORDE_SPAWNER_ASSIGN
    }
    for (const PoolSettings& s : table.mapPools)
        spawner->mapPools.push_back(MakePool(root->transform(), s));
    engine.EndConstruction();
    return spawner;
}

} // namespace horde
