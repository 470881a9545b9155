#pragma once
// The foes a blast, a strike, an aura's tick (or a whole bomb) has already
// hurt. A screen-wide bomb reaches a thousand foes through a hundred and fifty
// overlapping blasts, so asking "hurt already?" must cost the same for the
// thousandth foe as for the first: an open-addressed table of object
// addresses, O(1) to ask and add. Clear() is O(1) too (a new stamp marks every
// slot stale), and the table only allocates when it holds more than the
// busiest blast so far, so once warm a hit makes nothing new.
//
// Only membership is asked, never the order, so the addresses (which differ
// from run to run) cannot change what the game does.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace horde {

class HitSet {
public:
    // Adds `object`; false when it was there already.
    bool Insert(const void* object) {
        if (m_slots.empty() || 2 * (m_size + 1) > m_slots.size()) Grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Hash(object) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.stamp != m_stamp) {
                slot = {object, m_stamp};
                ++m_size;
                return true;
            }
            if (slot.object == object) return false;
        }
    }

    bool Contains(const void* object) const {
        if (m_slots.empty()) return false;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = Hash(object) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.stamp != m_stamp) return false;
            if (slot.object == object) return true;
        }
    }

    void Clear() {
        m_size = 0;
        if (++m_stamp == 0) {
            // The stamp went round: wipe the slots, or a very old one would look current.
            for (Slot& slot : m_slots)
                slot.stamp = 0;
            m_stamp = 1;
        }
    }

    int Size() const { return int(m_size); }
    // Slots made so far; a warm set keeps them from one blast to the next.
    size_t Capacity() const { return m_slots.size(); }

private:
    struct Slot {
        const void* object = nullptr;
        uint32_t stamp = 0; // current when equal to m_stamp
    };

    static size_t Hash(const void* object) {
        // Fibonacci hashing: objects sit some hundred bytes apart, so the low bits alone would crowd.
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull) >> 32);
    }

    // Doubles the table (at least 64 slots), keeping what it holds; at most half full.
    void Grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        const uint32_t oldStamp = m_stamp;
        m_stamp = 1;
        m_size = 0;
        for (const Slot& slot : old)
            if (slot.stamp == oldStamp) Insert(slot.object);
    }

    std::vector<Slot> m_slots; // a power of two in size
    uint32_t m_stamp = 1;
    size_t m_size = 0;
};

} // namespace horde
