/*
 * Tallies enemy deaths by type and, after each one, rebuilds the whole read-out and passes it to
 * the text callback if one is set.
 */
#include "run/DataCollector.h"

#include "foes/EnemyBase.h"

namespace horde {

void DataCollector::Start() {
    m_sub = EnemyBase::OnEnemyDie.Subscribe([this](EnemyType t) { Count(t); });
}

void DataCollector::Count(EnemyType type) {
    bool found = false;
    for (auto& [kind, n] : enemyKilledList)
        if (kind == type) {
            ++n;
            found = true;
            break;
        }
    // A new kind goes last, so lines already shown keep their order.
    if (!found) enemyKilledList.emplace_back(type, 1);
    m_text.clear();
    for (auto& [kind, n] : enemyKilledList)
        m_text += std::string(EnemyTypeName(kind)) + " " + std::to_string(n) + "\n";
    if (enemyKilledText) enemyKilledText(m_text);
}

} // namespace horde
