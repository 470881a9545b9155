#pragma once
// The templates of the lobbed toxic bullet and its puddle
// (src/app/ToxicTemplates.cpp), thrown by a mini-boss and by two bosses.
namespace horde {

void RegisterToxicTemplates();

} // namespace horde
