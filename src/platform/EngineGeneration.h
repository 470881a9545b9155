#pragma once
// Counts the engines made in this process. State kept outside any engine (a
// limiter on game-wide events) starts over when the count changes, since the
// clocks of a new engine start again from zero.
#include <cstdint>

namespace horde {

uint64_t EngineGeneration();

} // namespace horde
