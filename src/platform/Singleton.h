#pragma once
// The singleton bases and the list-valued data asset.
//
// Singleton<T>: a persistent manager. The first one made becomes Instance and
// survives scene loads; a second copy destroys its own object.
// Singleton_One_Scene<T>: a manager that lives as long as its scene.
// RuntimeSet<T>: a shared list with add-once, remove and clear.
#include <algorithm>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace horde {

template <class T> class Singleton : public Component {
public:
    static T* Instance() { return s_instance.Get(); }

    void Awake() override {
        if (T* live = s_instance.Get(); live && live != static_cast<T*>(this)) {
            GameObject::Destroy(&gameObject());
            return;
        }
        s_instance = Handle<T>(static_cast<T*>(this));
        GameObject::DontDestroyOnLoad(&gameObject());
    }

private:
    static inline Handle<T> s_instance;
};

template <class T> class Singleton_One_Scene : public Component {
public:
    static T* Instance() { return s_instance.Get(); }
    // A destroyed object counts as none.
    static bool instanceExists() {
        T* live = s_instance.Get();
        return live && !live->gameObject().isDestroyRequested();
    }

    void Awake() override {
        if (instanceExists() && Instance() != static_cast<T*>(this)) {
            m_duplicate = true;
            GameObject::Destroy(&gameObject());
            return;
        }
        s_instance = Handle<T>(static_cast<T*>(this));
    }

    void OnDestroy() override {
        if (s_instance.Get() == static_cast<T*>(this)) s_instance = {};
    }

protected:
    bool isDuplicate() const { return m_duplicate; }

private:
    static inline Handle<T> s_instance;
    bool m_duplicate = false;
};

template <class T> class RuntimeSet {
public:
    std::vector<T> Items;

    void Add(const T& item) {
        if (std::find(Items.begin(), Items.end(), item) == Items.end()) Items.push_back(item);
    }
    void Remove(const T& item) {
        auto it = std::find(Items.begin(), Items.end(), item);
        if (it != Items.end()) Items.erase(it);
    }
    void ClearAll() {
        if (!Items.empty()) Items.clear();
    }
};

} // namespace horde
