#pragma once
// The pickup templates: every item pool's template (the names data/pools.json
// gives them) and the bomb blast, each with its own sprite from
// data/sprites/pickups.json. Lives in src/app/PickupTemplates.cpp.
namespace horde {

// Registers (or replaces) the templates with Templates. The drop tables
// (DropTables) should be loaded first: the wooden chest takes its table as it is built.
void RegisterPickupTemplates();

} // namespace horde
