#include "app/DataChecks.h"

#include "platform/Localization.h"
#include "platform/data/DataCatalog.h"

namespace horde {

void RegisterDataChecks() {
    auto& catalog = DataCatalog::Global();
    Localization::RegisterDataCheck(catalog);
}

} // namespace horde
