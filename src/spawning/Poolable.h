#pragma once
// The base of every pooled component: bullets, effects, creeps, pickups and
// map tiles. A pool hands the object out (Init runs each time) and takes it
// back through the object's own release method, which calls ReleaseToPool.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace horde {

class Pool;

class Poolable : public Component {
public:
    // [SECTION] Map tile identity (other pooled kinds leave it empty)
    const std::string& Guid() const { return guid; }
    void SetGUID(std::string value) { guid = std::move(value); }

    // [SECTION] Pool hand-out
    // Runs every time the pool hands the object out, after it is active again.
    virtual void Init() = 0;

    // The pool that made this object; nullptr when it has none or the pool is gone.
    Pool* OwnerPool() const;
    void SetOwnerPool(Pool* pool);

protected:
    // Gives the object back to pool, once: an object that is already inactive
    // (released earlier this frame, or waiting in its pool) is left alone.
    // With no pool (never pooled, or the pool was destroyed) the object is
    // destroyed instead, so it never lingers in play. Returns whether anything was done.
    bool ReleaseToPool(Pool* pool);
    bool ReleaseToPool() { return ReleaseToPool(OwnerPool()); }

    std::string guid;

private:
    Handle<Pool> m_pool;
};

} // namespace horde
