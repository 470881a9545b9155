#pragma once
// Every scene object and component has an id with a generation. A weak handle
// keeps the id, so it can tell when what it points at has died -- or, for a
// pooled object, has started a new life since the handle was taken.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace horde {

struct ObjectId {
    uint32_t index = 0;      // slot in the registry; 0 is never used
    uint32_t generation = 0; // bumped when the slot is freed or its object starts a new life
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }
    // Gives this object a fresh generation: handles taken before no longer
    // resolve. Pools call it (through GameObject::BeginNewLife) on reuse.
    void Renew();

private:
    ObjectId m_id;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The registry every id points into. Slot 0 is never handed out, so that a zero
// id never resolves. Constant-initialised (an empty vector), so objects made
// while other files' statics are set up find it ready.
inline std::vector<ObjectSlot> g_objectSlots;

// Inline: handles are resolved everywhere, thousands of times a frame.
inline Object* LookupObject(ObjectId id) {
    if (id.index >= g_objectSlots.size()) return nullptr;
    const ObjectSlot& s = g_objectSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}
} // namespace detail

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) { Set(object); }
    Handle& operator=(T* object) {
        Set(object);
        return *this;
    }

    // The object, or nullptr when it was destroyed or began a new life.
    T* Get() const {
        Object* o = detail::LookupObject(m_id);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return m_id; }
    void Reset() { m_id = {}; }
    bool operator==(const Handle& o) const { return m_id == o.m_id; }

private:
    void Set(T* object) {
        if (!object) {
            m_id = {};
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>)
            m_id = object->Id();
        else {
            auto* o = dynamic_cast<Object*>(object);
            m_id = o ? o->Id() : ObjectId{};
        }
    }
    ObjectId m_id;
};

} // namespace horde
