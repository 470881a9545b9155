#pragma once
// The physics world's touching pairs by key, in one open-addressed table.
//
// A screen-wide blast ends thousands of pairs in one frame, each looked up,
// copied and erased; a node-based map paid a division and two or three cache
// misses (bucket, node, the node before it) per pair, and a node per pair
// made. Here the keys sit densely in one array (eight to a cache line) and
// each value beside its key's slot in a second array: a lookup probes the
// keys and touches one value. Erasing shifts the rest of the probe run back,
// so no tombstones build up over a long run. Reserving room for as many pairs
// as a run meets keeps the table from growing in play.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace horde::detail {

// Keys are nonzero (a pair's key holds the larger creation id in its low
// half); zero marks an empty slot.
template <class V> class PairTable {
public:
    // Read like a map's element: `first` the key, `second` the value.
    struct Ref {
        const uint64_t& first;
        V& second;
    };
    class iterator {
    public:
        iterator(PairTable* t, size_t i) : m_t(t), m_i(i) { Skip(); }
        Ref operator*() const { return {m_t->m_keys[m_i], m_t->m_values[m_i]}; }
        struct Arrow {
            Ref ref;
            const Ref* operator->() const { return &ref; }
        };
        Arrow operator->() const { return {**this}; }
        iterator& operator++() {
            ++m_i;
            Skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return m_i == o.m_i; }

    private:
        friend class PairTable;
        void Skip() {
            while (m_i < m_t->m_keys.size() && m_t->m_keys[m_i] == 0)
                ++m_i;
        }
        PairTable* m_t;
        size_t m_i;
    };

    PairTable() { Rehash(16); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Room for `pairs` pairs without growing.
    void reserve(size_t pairs) {
        size_t want = 16;
        while (want < pairs * 2)
            want *= 2;
        if (want > m_keys.size()) Rehash(want);
    }
    size_t capacity() const { return m_keys.size() / 2; }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_keys.size()); }

    iterator find(uint64_t key) {
        size_t i = Slot(key);
        for (;;) {
            uint64_t k = m_keys[i];
            if (k == key) return iterator(this, i);
            if (k == 0) return end();
            i = (i + 1) & m_mask;
        }
    }
    size_t count(uint64_t key) { return find(key) == end() ? 0 : 1; }
    // Starts loading the key's home slot and its value: the world asks for a
    // pair when Box2D reports its end and looks it up once the fixture is gone.
    void prefetch(uint64_t key) const {
        size_t i = Slot(key);
        __builtin_prefetch(&m_keys[i]);
        __builtin_prefetch(&m_values[i]);
    }

    std::pair<iterator, bool> emplace(uint64_t key, const V& value) {
        if (auto it = find(key); it != end()) return {it, false};
        if ((m_size + 1) * 2 > m_keys.size()) Rehash(m_keys.size() * 2);
        size_t i = Slot(key);
        while (m_keys[i] != 0)
            i = (i + 1) & m_mask;
        m_keys[i] = key;
        m_values[i] = value;
        ++m_size;
        return {iterator(this, i), true};
    }
    V& operator[](uint64_t key) { return emplace(key, V{}).first->second; }

    // Moves the later members of the probe run back into the hole, so every
    // key stays reachable from its home slot without a marker left behind.
    void erase(iterator it) {
        size_t hole = it.m_i;
        m_keys[hole] = 0;
        --m_size;
        for (size_t i = (hole + 1) & m_mask; m_keys[i] != 0; i = (i + 1) & m_mask) {
            size_t home = Slot(m_keys[i]);
            // Stays if its home lies cyclically in (hole, i].
            bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (stays) continue;
            m_keys[hole] = m_keys[i];
            m_values[hole] = std::move(m_values[i]);
            m_keys[i] = 0;
            hole = i;
        }
    }
    size_t erase(uint64_t key) {
        auto it = find(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    void clear() {
        std::fill(m_keys.begin(), m_keys.end(), 0);
        m_size = 0;
    }

private:
    size_t Slot(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void Rehash(size_t slots) {
        std::vector<uint64_t> keys(slots, 0);
        std::vector<V> values(slots);
        keys.swap(m_keys);
        values.swap(m_values);
        m_mask = slots - 1;
        m_shift = 64;
        for (size_t s = slots; s > 1; s /= 2)
            --m_shift;
        m_size = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) {
                size_t j = Slot(keys[i]);
                while (m_keys[j] != 0)
                    j = (j + 1) & m_mask;
                m_keys[j] = keys[i];
                m_values[j] = std::move(values[i]);
                ++m_size;
            }
    }

    std::vector<uint64_t> m_keys;
    std::vector<V> m_values;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_size = 0;
};

} // namespace horde::detail
