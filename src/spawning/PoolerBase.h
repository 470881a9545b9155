#pragma once
// The generic object pool: makes objects from a named template, keeps the
// released ones inactive in a stack (the last released is handed out first)
// and destroys what comes back beyond the keep limit. The setup steps are
// virtual so a pool can change how objects are made, handed out, taken back
// and destroyed.
//
// Misuse never brings the game down: calls before InitPool, or a bad keep
// limit, log an error line and do nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Templates.h"
#include "platform/Time.h"

namespace horde {

namespace pool_messages {
inline constexpr const char* kNotInitialised = "You need to call InitPool before using it.";
inline constexpr const char* kMaxSize = "Max Size must be greater than 0";
inline constexpr const char* kAlreadyReleased =
    "Trying to release an object that has already been released to the pool.";
} // namespace pool_messages

template <class T> class PoolerBase : public Component {
public:
    // [SECTION] Set-up
    // templateName: a name registered with Templates; T is looked up on each made object.
    // initial: room reserved in the store (nothing is made in advance).
    // max: how many released objects are kept; more are destroyed.
    // collectionChecks: refuse (with an error line) an object released twice.
    void InitPool(std::string templateName, int initial, int max, bool collectionChecks) {
        if (max <= 0) {
            Log::Error(Describe() + ": argument error: " + pool_messages::kMaxSize + " (parameter maxSize)");
            return;
        }
        m_templateName = std::move(templateName);
        m_store.clear();
        m_store.reserve(size_t(std::max(0, initial)));
        m_maxSize = max;
        m_collectionChecks = collectionChecks;
        m_madeCount = 0;
        m_peakCount = 0;
        m_getCount = 0;
        m_createdCount = 0;
        m_initialised = true;
    }
    bool IsInitialised() const { return m_initialised; }
    const std::string& TemplateName() const { return m_templateName; }
    int MaxSize() const { return m_maxSize; }

    // [SECTION] Hand-out and return
    // The most recently released object, or a new one; nullptr when the pool
    // is not initialised or the template cannot make a T.
    T* Get() {
        if (!CheckInitialised()) return nullptr;
        lastGetTime = Time::timeAsDouble();
        ++m_getCount;
        T* obj = nullptr;
        while (!obj && !m_store.empty()) {
            obj = m_store.back().Get();
            m_store.pop_back();
            if (!obj || obj->gameObject().isDestroyRequested()) {
                // Destroyed behind the pool's back (a scene change, say): no longer ours.
                obj = nullptr;
                --m_madeCount;
            }
        }
        if (!obj) {
            obj = CreateSetup();
            if (!obj) return nullptr;
            ++m_madeCount;
            ++m_createdCount;
            m_peakCount = std::max(m_peakCount, m_madeCount);
            ReserveStore();
        }
        GetSetup(obj);
        return obj;
    }

    void Release(T* obj) {
        if (!CheckInitialised() || !obj) return;
        if (m_collectionChecks && IsWaiting(obj)) {
            Log::Error(Describe() + ": " + pool_messages::kAlreadyReleased);
            return;
        }
        ReleaseSetup(obj);
        if (int(m_store.size()) < m_maxSize) {
            m_store.push_back(obj);
        } else {
            DestroySetup(obj);
            --m_madeCount;
        }
    }

    // Destroys every waiting object. Objects still in play stay counted as made,
    // so the counters stay right if some were out; it is meant for when none are.
    void ClearPool() {
        if (!CheckInitialised()) return;
        for (auto& h : m_store)
            if (T* obj = h.Get()) DestroySetup(obj);
        m_madeCount -= int(m_store.size());
        if (m_madeCount < 0) m_madeCount = 0;
        m_store.clear();
    }

    // [SECTION] Counters
    // Objects made and not yet destroyed.
    int GetAllCount() const { return CheckInitialised() ? m_madeCount : 0; }
    // Released objects waiting to be handed out again.
    int GetInactiveCount() const { return CheckInitialised() ? int(m_store.size()) : 0; }
    // Objects handed out and not yet released.
    int GetActiveCount() const { return CheckInitialised() ? m_madeCount - int(m_store.size()) : 0; }
    // The largest made count so far, for the run report.
    int PeakCount() const { return m_peakCount; }
    // Objects asked of the pool so far; beside the peak it shows the reuse.
    long GetCount() const { return m_getCount; }
    // Objects ever made by the template: a pool sized to its work stops growing this once warm.
    long CreatedCount() const { return m_createdCount; }
    // Scaled game time of the latest Get.
    double LastGetTime() const { return lastGetTime; }

protected:
    // [SECTION] Setup steps
    // One new object: the template at its origin, at the top level of the scene.
    virtual T* CreateSetup() {
        GameObject* o = Templates::Instantiate(m_templateName);
        if (!o) return nullptr; // Instantiate already logged the missing template
        T* obj = o->GetComponent<T>();
        if (!obj) {
            Log::Error(Describe() + ": template " + m_templateName + " has no component of the pooled type");
            GameObject::Destroy(o);
        }
        return obj;
    }
    virtual void GetSetup(T* obj) { obj->gameObject().SetActive(true); }
    virtual void ReleaseSetup(T* obj) { obj->gameObject().SetActive(false); }
    virtual void DestroySetup(T* obj) { GameObject::Destroy(&obj->gameObject()); }

    std::string Describe() const { return "Pool " + gameObject().name(); }

    double lastGetTime = 0;

private:
    bool CheckInitialised() const {
        if (!m_initialised) Log::Error(Describe() + ": " + pool_messages::kNotInitialised);
        return m_initialised;
    }
    // Room in the store for every object made (up to the keep limit), taken
    // when one is made: a release, often the busiest moment's, never grows it.
    void ReserveStore() {
        size_t want = size_t(std::min(m_madeCount, m_maxSize));
        if (m_store.capacity() < want)
            m_store.reserve(std::min(std::max(want, m_store.capacity() * 2), size_t(m_maxSize)));
    }
    bool IsWaiting(T* obj) const {
        return std::any_of(m_store.begin(), m_store.end(), [obj](const Handle<T>& h) { return h.Get() == obj; });
    }

    std::string m_templateName;
    std::vector<Handle<T>> m_store; // the waiting objects; the back is handed out next
    int m_maxSize = 0;
    int m_madeCount = 0;
    int m_peakCount = 0;
    long m_getCount = 0;
    long m_createdCount = 0;
    bool m_collectionChecks = true;
    bool m_initialised = false;
};

} // namespace horde
