#pragma once
// Scene objects: a name, a layer, an active flag, a transform with parent and
// children, and components. Objects are owned by the engine; everything else
// points at them through weak handles (Handle<GameObject>).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace horde {

class Component;
class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}

    GameObject& gameObject() const { return *m_owner; }

    // Local values are relative to the parent; world values to the scene.
    Vector2 localPosition() const { return m_localPosition; }
    float localRotation() const { return m_localRotation; } // degrees, counter-clockwise
    Vector2 localScale() const { return m_localScale; }
    void SetLocalPosition(Vector2 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vector2 s);

    Vector2 position() const;
    float rotation() const;
    Vector2 lossyScale() const;
    void SetPosition(Vector2 world);
    void SetRotation(float degrees);
    void Translate(Vector2 delta) { SetPosition(position() + delta); }

    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    Vector2 right() const { return Vector2{1, 0}.Rotated(rotation()); }
    Vector2 up() const { return Vector2{0, 1}.Rotated(rotation()); }

    Transform* parent() const { return m_parent; }
    // Keeps the world position unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    size_t childCount() const { return m_children.size(); }
    Transform* GetChild(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    Transform* Find(std::string_view childName) const; // direct children, by name
    Transform& root();

    // Bumped on every change; physics uses it to notice a teleport.
    uint32_t changeCount() const { return m_changeCount; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector2 m_localPosition;
    float m_localRotation = 0;
    Vector2 m_localScale{1, 1};
    uint32_t m_changeCount = 0;
    void Touch();
};

class GameObject : public Object {
public:
    // A new active object in the active scene (or under parent).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Destruction is a request: the object goes at the end of the frame, or after delay scaled seconds.
    static void Destroy(GameObject* object, float delay = 0);
    static void Destroy(Component* component);
    // The root of object survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    static GameObject* Find(std::string_view name); // the first active object with this name

    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int layer() const { return m_layer; }
    void SetLayer(int layer) {
        if (layer == m_layer) return;
        m_layer = layer;
        ++s_layerChanges;
    }
    // Counts every change of any object's layer, so physics only looks for
    // re-layered colliders after one happened.
    static uint64_t LayerChanges() { return s_layerChanges; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activation runs OnEnable (and Awake the first time) of the object and its
    // children at once; deactivation runs their OnDisable. Both are safe inside
    // any callback: nothing is freed until the frame's deferred step.
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        raw->m_phases = T::template PhasesOf<T>();
        raw->m_hearsPhysics = T::template HearsPhysicsOf<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    // Bit i: component i (of the first 64) has a physics callback of its own.
    // Past the 64th, every component counts as having one.
    uint64_t PhysicsHearing() const { return m_physicsHearing; }

    // A pooled object handed out again: every handle to its old life (and its
    // components' old lives) stops resolving.
    void BeginNewLife();

    int sceneIndex() const; // build index of the owning scene; -1 for persistent objects
    bool isDestroyRequested() const { return m_destroyRequested; }

private:
    static inline uint64_t s_layerChanges = 0;
    friend class Engine;
    friend class Component;
    friend class Transform;
    GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component);
    void RefreshHierarchyActive();
    void ActivateComponents();
    void DeactivateComponents();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    int m_scene = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false; // set once the engine has activated it
    bool m_destroyRequested = false;
    bool m_persistent = false;
    bool m_underConstruction = false; // being built by a template or scene builder: not active yet
    size_t m_engineIndex = 0;         // slot in the engine's object list
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
    uint64_t m_physicsHearing = 0; // see PhysicsHearing()
    void RefreshPhysicsHearing();
};

} // namespace horde

#include "platform/Component.h"

namespace horde {

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : m_components)
        if (!c->m_destroyRequested)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : m_transform.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (auto& c : m_components)
        if (!c->m_destroyRequested)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : m_transform.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_transform.parent() ? &o->m_transform.parent()->gameObject() : nullptr)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace horde
