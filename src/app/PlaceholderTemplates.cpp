// Placeholder templates for every pooled template name in data/pools.json that
// no subsystem has registered, so the Spawner can build all its pools
// (PlaceholderPoolable.h says which are still missing).
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "spawning/PlaceholderPoolable.h"

namespace horde {

int RegisterPlaceholderTemplates(const PoolTable& table) {
    int added = 0;
    for (const std::string& name : table.TemplateNames()) {
        if (Templates::Has(name)) continue;
        Templates::Register(name, [name] {
            auto* o = GameObject::Create(name);
            o->AddComponent<PlaceholderPoolable>();
            return o;
        });
        ++added;
    }
    return added;
}

int RegisterPlaceholderTemplates() { return RegisterPlaceholderTemplates(PoolTable::Global()); }

} // namespace horde
