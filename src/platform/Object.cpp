/*
 * Gives each object a registry slot, reusing freed ones first, and bumps the generation on release
 * so that ids of the previous owner stop resolving.
 */
#include "platform/Object.h"

#include <vector>

namespace horde {
namespace {
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
} // namespace

Object::Object() {
    auto& slots = detail::g_objectSlots;
    if (slots.empty()) slots.emplace_back(); // slot 0, never handed out
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.push_back({});
    }
    slots[index].object = this;
    m_id = {index, slots[index].generation};
}

Object::~Object() {
    auto& slot = detail::g_objectSlots[m_id.index];
    slot.object = nullptr;
    ++slot.generation;
    FreeList().push_back(m_id.index);
}

void Object::Renew() {
    auto& slot = detail::g_objectSlots[m_id.index];
    // Slot and id must move together: from generation 3 both become 4, and handles holding 3
    // resolve to null.
    ++slot.generation;
    m_id.generation = slot.generation;
}

} // namespace horde
