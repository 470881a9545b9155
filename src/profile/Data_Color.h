#pragma once
// The colour of each highlight look of the lucky wheel's slots.
// Filled from data/lucky_wheel.json.
#include <vector>

#include "platform/Math.h"

namespace horde {

class Data_Color {
public:
    std::vector<Color> m_All_Color_Status_Highlighs;

    // The colour at status modulo the table's length; white when the table is empty.
    Color Get_Color_Highlight(int status) const {
        if (m_All_Color_Status_Highlighs.empty()) return Color{1, 1, 1, 1};
        int n = int(m_All_Color_Status_Highlighs.size());
        return m_All_Color_Status_Highlighs[size_t(((status % n) + n) % n)];
    }
};

} // namespace horde
