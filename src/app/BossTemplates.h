#pragma once
// The templates of the six bosses and their pooled attacks: GBS001 to GBS003
// in src/app/BossTemplates.cpp, GBS004 to GBS006 in src/app/BossTemplates2.cpp.
namespace horde {

// All six; it calls RegisterBossTemplates2.
void RegisterBossTemplates();
void RegisterBossTemplates2();

} // namespace horde
