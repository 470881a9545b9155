#pragma once
// A developer read-out of the run's kills by enemy kind, one line per kind
// in the order kinds first died ("SCR001 12").
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "spawning/EnemyType.h"

namespace horde {

class DataCollector : public Component {
public:
    // Kinds in the order they first died, with their counts.
    std::vector<std::pair<EnemyType, int>> enemyKilledList;
    std::function<void(const std::string&)> enemyKilledText; // the text widget, when shown

    void Start() override;
    void OnDestroy() override { m_sub = {}; }

    void Count(EnemyType type);
    const std::string& text() const { return m_text; }

private:
    Subscription m_sub;
    std::string m_text;
};

} // namespace horde
