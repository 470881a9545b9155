#pragma once
// Stand-in pooled object for templates whose real version is not written yet:
// it does nothing on hand-out and goes back to its pool when told to. Every
// pool of data/pools.json has its real template today; a new pool runs on this
// until its own is registered.
#include "spawning/PoolData.h"
#include "spawning/Poolable.h"

namespace horde {

class PlaceholderPoolable : public Poolable {
public:
    void Init() override {}
    // Back to the pool it came from; a second call in the same frame does nothing.
    void DestroyByPool() { ReleaseToPool(); }
};

// Registers, for every template name in the table that has no template yet, a
// template making an empty object with a PlaceholderPoolable. Real templates
// registered later replace them (Templates::Register replaces); ones
// registered earlier are left alone. Returns how many placeholders it added.
// Lives in src/app/PlaceholderTemplates.cpp.
int RegisterPlaceholderTemplates(const PoolTable& table);
int RegisterPlaceholderTemplates(); // for PoolTable::Global()

} // namespace horde
