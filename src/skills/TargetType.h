#pragma once
// The target kind carried in each skill level record. Kept with the data; no
// skill reads it.
namespace horde {

enum class TargetType : int { None = 0, A = 1, B = 2, C = 3, D = 4 };

} // namespace horde
