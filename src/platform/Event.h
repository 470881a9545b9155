#pragma once
// Static events with subscriptions. A subscription is dropped by Reset() or by
// going out of scope; dropping one -- or adding one -- while the event is being
// raised is safe: a dropped listener is not called again, a new one is called
// from the next raise on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace horde {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Drop(uint64_t id) = 0;
};
} // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : m_state(std::move(state)), m_id(id) {}
    Subscription(Subscription&& o) noexcept : m_state(std::move(o.m_state)), m_id(std::exchange(o.m_id, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_state = std::move(o.m_state);
            m_id = std::exchange(o.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto s = m_state.lock(); s && m_id) s->Drop(m_id);
        m_state.reset();
        m_id = 0;
    }
    bool Active() const { return m_id != 0 && !m_state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> m_state;
    uint64_t m_id = 0;
};

template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Listener fn) {
        auto id = m_state->nextId++;
        std::unique_ptr<Slot> slot;
        if (!m_state->spare.empty()) {
            slot = std::move(m_state->spare.back());
            m_state->spare.pop_back();
            *slot = Slot{id, std::move(fn), true};
        } else {
            slot = std::make_unique<Slot>(Slot{id, std::move(fn), true});
        }
        m_state->slots.push_back(std::move(slot));
        m_state->ids.push_back(id);
        return Subscription(m_state, id);
    }

    void Raise(Args... args) {
        if (m_state->slots.empty()) return; // most raises in a quiet frame have no one listening
        // Keep the state alive even if the owner of the event goes away inside a listener.
        std::shared_ptr<State> state = m_state;
        ++state->raising;
        size_t count = state->slots.size(); // listeners added during the raise wait for the next one
        for (size_t i = 0; i < count; ++i) {
            Slot* slot = state->slots[i].get(); // slots are boxed, so growth never moves one
            if (slot && slot->alive) slot->fn(args...);
        }
        if (--state->raising == 0 && state->dirty) state->Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& s : m_state->slots)
            n += s && s->alive;
        return n;
    }
    void Clear() {
        for (auto& s : m_state->slots)
            if (s) s->alive = false;
        m_state->dirty = true;
        if (m_state->raising == 0) m_state->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Listener fn;
        bool alive;
    };
    struct State : detail::EventStateBase {
        // A listener dropped outside a raise leaves an empty place here (its box
        // goes to `spare` at once); the places are closed up together once they
        // are as many as the listeners, not one erase per drop: a thousand
        // pickups gathered in a frame would shift the lists a thousand times.
        std::vector<std::unique_ptr<Slot>> slots;
        // The slots' ids, in the same order. Ids only grow and slots keep their
        // order, so a drop finds its slot by binary search here instead of
        // visiting every boxed slot: a pickup event with a thousand drops
        // listening is dropped from a thousand times a frame in a big fight.
        std::vector<uint64_t> ids;
        size_t empty = 0; // places left by drops outside a raise
        // Boxes of dropped listeners, reused by the next Subscribe: a pickup that
        // listens while alive subscribes and drops once per life, and a box per
        // subscription would allocate every time.
        std::vector<std::unique_ptr<Slot>> spare;
        uint64_t nextId = 1;
        int raising = 0;
        bool dirty = false;
        void Drop(uint64_t id) override {
            auto it = std::lower_bound(ids.begin(), ids.end(), id);
            if (it == ids.end() || *it != id) return;
            size_t i = size_t(it - ids.begin());
            if (!slots[i] || !slots[i]->alive) return; // dropped already
            if (raising == 0) {
                std::unique_ptr<Slot> slot = std::move(slots[i]);
                ++empty;
                // Closed up before the captures go: their destructors may drop or subscribe in turn.
                if (empty * 2 > slots.size()) Compact();
                Recycle(std::move(slot));
                return;
            }
            slots[i]->alive = false; // the raise under way may still hold it
            dirty = true;
        }
        void Compact() {
            size_t w = 0;
            size_t firstSpare = spare.size();
            for (size_t i = 0; i < slots.size(); ++i) {
                if (!slots[i]) continue; // its box is in `spare` already
                if (slots[i]->alive) {
                    ids[w] = ids[i];
                    slots[w++] = std::move(slots[i]);
                } else {
                    spare.push_back(std::move(slots[i]));
                }
            }
            slots.resize(w);
            ids.resize(w);
            empty = 0;
            dirty = false;
            // The dropped listeners' captures go only once the lists are whole again.
            for (size_t i = firstSpare; i < spare.size(); ++i)
                spare[i]->fn = nullptr;
        }
        void Recycle(std::unique_ptr<Slot> slot) {
            slot->alive = false;
            // The captures go last, from a local: their destructors may
            // subscribe, and take this very box from `spare`.
            Listener captures = std::move(slot->fn);
            slot->fn = nullptr;
            spare.push_back(std::move(slot));
        }
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace horde
