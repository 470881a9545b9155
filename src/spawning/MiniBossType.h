#pragma once
// The mini-boss kinds the scenarios spawn; each has its own pool in the Spawner.

namespace horde {

enum class MiniBossType { MBS001 = 0, MBS002, MBS003, MBS004, MBS005, MBS006, MBS007, MBS008, MBS009, MBS010 };

} // namespace horde
