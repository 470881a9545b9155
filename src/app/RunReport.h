#pragma once
namespace horde {
// Adds the run's own figures to the report: the clock, kills, coins and records.
void FillRunReport();
} // namespace horde
