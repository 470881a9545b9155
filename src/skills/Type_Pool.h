#pragma once
// The three families of skills: spells, buffs and super skills.
namespace horde {

enum class Type_Pool : int { Spell = 0, Buff = 1, Super = 2 };

} // namespace horde
