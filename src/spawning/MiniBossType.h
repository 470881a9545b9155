#pragma once
// The mini-boss kinds the scenarios spawn; each has its own pool in the Spawner.
// NOT YET: the ten mini-bosses and their attacks: their pools make placeholder objects and nothing spawns them.

namespace horde {

enum class MiniBossType { MBS001 = 0, MBS002, MBS003, MBS004, MBS005, MBS006, MBS007, MBS008, MBS009, MBS010 };

} // namespace horde
