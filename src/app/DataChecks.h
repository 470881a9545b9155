#pragma once
namespace horde {
// Registers the check of every data file the game reads, for start-up and
// for `horde --check-data`. Each subsystem adds its own line here.
void RegisterDataChecks();
} // namespace horde
