#include "platform/Object.h"

#include <vector>

namespace horde {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Slot 0 stays empty so that a zero id never resolves.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
} // namespace

Object::Object() {
    auto& slots = Slots();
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
    auto& slot = Slots()[m_id.index];
    slot.object = nullptr;
    ++slot.generation;
    FreeList().push_back(m_id.index);
}

void Object::Renew() {
    auto& slot = Slots()[m_id.index];
    ++slot.generation;
    m_id.generation = slot.generation;
}

Object* detail::LookupObject(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

} // namespace horde
