#pragma once
// The templates of the butterfly minion, its bullet and the cage that frees it
// (src/app/MinionTemplates.cpp); their numbers come from data/minions.json.
namespace horde {

void RegisterMinionTemplates();

} // namespace horde
