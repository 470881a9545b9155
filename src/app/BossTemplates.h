#pragma once
// The templates of the bosses GBS001 to GBS003 and their pooled attacks
// (src/app/BossTemplates.cpp).
namespace horde {

void RegisterBossTemplates();

} // namespace horde
