/*
 * Places scene objects in a parent-child tree and switches them and their components on and off.
 * Transforms store only local values, so world position, rotation and scale are worked out on each
 * read by climbing the parents. Activity flows the other way: RefreshHierarchyActive compares the
 * cached state with what the flags and the parent now imply, and on a difference runs the
 * component callbacks before descending to the children. Creating and destroying objects, queueing
 * starts and listing components for the frame's steps are handed to the current engine.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace horde {

// [SECTION] Transform

void Transform::Touch() {
    ++m_changeCount;
    // A parent's move shifts the world pose of its whole subtree, so the descendants' counts must
    // rise too.
    for (Transform* c : m_children)
        c->Touch();
}

void Transform::SetLocalPosition(Vector2 p) {
    m_localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(float degrees) {
    m_localRotation = degrees;
    Touch();
}
void Transform::SetLocalScale(Vector2 s) {
    m_localScale = s;
    Touch();
}

// Scales, then rotates, then shifts, and repeats this in each parent up to the root. With scale
// (2,2), rotation 90 and position (5,0), the local point (1,0) becomes (2,0), then (0,2), then
// (5,2).
Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector2 scaled{local.x * m_localScale.x, local.y * m_localScale.y};
    Vector2 p = m_localPosition + scaled.Rotated(m_localRotation);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first. An axis scaled to zero has no
// inverse, so it yields 0 instead of a division by zero.
Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Vector2 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Vector2 d = (inParent - m_localPosition).Rotated(-m_localRotation);
    return {m_localScale.x != 0 ? d.x / m_localScale.x : 0, m_localScale.y != 0 ? d.y / m_localScale.y : 0};
}

Vector2 Transform::position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

float Transform::rotation() const { return m_parent ? m_parent->rotation() + m_localRotation : m_localRotation; }

Vector2 Transform::lossyScale() const {
    if (!m_parent) return m_localScale;
    Vector2 p = m_parent->lossyScale();
    return {p.x * m_localScale.x, p.y * m_localScale.y};
}

void Transform::SetPosition(Vector2 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

// Rotations add up along the chain, so the parent's share is taken off: for a world angle of 90
// under a parent at 30, 60 is stored.
void Transform::SetRotation(float degrees) { SetLocalRotation(m_parent ? degrees - m_parent->rotation() : degrees); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // The walk starts at the new parent itself, so making a transform its own parent is refused as
    // well. A cycle would leave the climbs to the root without an end.
    for (Transform* p = parent; p; p = p->m_parent)
        if (p == this) {
            Log::Error("Transform::SetParent: " + m_owner->name() + " cannot become a child of its own descendant");
            return;
        }
    // The world pose has to be read while the old parent is still linked; afterwards the same
    // calls would answer for the new one.
    Vector2 world = position();
    float worldRot = rotation();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    // Only position and rotation are converted. The local scale is kept, so the world scale can
    // change with the new parent.
    if (worldPositionStays) {
        m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
        m_localRotation = m_parent ? worldRot - m_parent->rotation() : worldRot;
    }
    Touch();
    // The new parent may differ in activity from the old one, which can switch this whole subtree
    // on or off.
    m_owner->RefreshHierarchyActive();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : m_children)
        if (c->m_owner->name() == childName) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

// [SECTION] GameObject

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Components die before the transform links go, so their destructors may still look at the object.
    m_components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0)
        Engine::Current().DestroyDelayed(object, delay);
    else
        Engine::Current().RequestDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) Engine::Current().RequestDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the root because sceneIndex reads it there; a child cannot persist apart
    // from its root.
    object->transform().root().gameObject().m_persistent = true;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& o) {
        // ForEachObject cannot stop early, so the test of found is what keeps the first match.
        if (!found && o.m_activeInHierarchy && !o.m_destroyRequested && o.m_name == name) found = &o;
    });
    return found;
}

int GameObject::sceneIndex() const {
    const GameObject& root = const_cast<GameObject*>(this)->transform().root().gameObject();
    return root.m_persistent ? -1 : root.m_scene;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    Transform* parent = m_transform.parent();
    // An object's own flag is not enough: construction, a requested destroy or an inactive parent
    // each hold it inactive.
    bool should = m_activeSelf && !m_underConstruction && !m_destroyRequested &&
                  (!parent || parent->gameObject().m_activeInHierarchy);
    if (should == m_activeInHierarchy) return;
    // Stored before any callback runs, so that a nested call sees the new state and returns early
    // unless something really changed.
    m_activeInHierarchy = should;
    // A child list can change inside a callback, so the children are walked from
    // a copy. The copies go on one shared stack (each level above the one that
    // called it) rather than a fresh vector per call: pooled foes are switched
    // on and off hundreds of times a second. Read by index, as a deeper level
    // may grow the stack and move it.
    static std::vector<Transform*> s_childStack;
    const size_t base = s_childStack.size();
    const auto& children = m_transform.children();
    if (should) {
        ActivateComponents();
        // Copied only after the components' callbacks, so children they added or removed are
        // already accounted for.
        s_childStack.insert(s_childStack.end(), children.begin(), children.end());
        // Each deeper call trims the stack back to its own base, so size() again marks the end of
        // this level's children here. The activity test stops the descent if a callback has
        // switched this object off meanwhile.
        for (size_t i = base; i < s_childStack.size(); ++i)
            if (m_activeInHierarchy) s_childStack[i]->gameObject().RefreshHierarchyActive();
    } else {
        DeactivateComponents();
        s_childStack.insert(s_childStack.end(), children.begin(), children.end());
        for (size_t i = base; i < s_childStack.size(); ++i)
            s_childStack[i]->gameObject().RefreshHierarchyActive();
    }
    s_childStack.resize(base);
}

void GameObject::ActivateComponents() {
    // Index loop: Awake may add components, which are then activated by Attach itself.
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyRequested) continue;
        // Marked before the call, so that if Awake toggles the object, the nested activation does
        // not run Awake a second time.
        if (!c->m_awoken) {
            c->m_awoken = true;
            c->Awake();
        }
        // Awake may have disabled the component, deactivated the object or already caused the
        // enable through a nested call, so all three are checked again. A component that starts
        // out disabled still gets Awake, but no OnEnable.
        if (c->m_enabled && !c->m_enabledState && m_activeInHierarchy) {
            c->m_enabledState = true;
            Engine::Current().RefreshSteps(c);
            c->OnEnable();
            if (!c->m_started) Engine::Current().QueueStart(c);
        }
    }
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        // Only components that were switched on get OnDisable, which keeps it paired with
        // OnEnable.
        if (!c->m_enabledState) continue;
        c->m_enabledState = false;
        Engine::Current().RefreshSteps(c);
        c->OnDisable();
        // Cancelled after OnDisable, so that delayed calls and routines begun inside that callback
        // are dropped too.
        c->CancelInvoke();
        c->StopAllCoroutines();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    // Must follow the push, since the mask's bits are component indices.
    RefreshPhysicsHearing();
    Engine::Current().RegisterComponent(c);
    // On an inactive object the component is only stored and registered; ActivateComponents wakes
    // it later. If this runs inside that function's loop, the flags set here make the loop pass
    // over the new component.
    if (m_activeInHierarchy) {
        c->m_awoken = true;
        c->Awake();
        if (c->m_enabled && m_activeInHierarchy && !c->m_enabledState && !c->m_destroyRequested) {
            c->m_enabledState = true;
            Engine::Current().RefreshSteps(c);
            c->OnEnable();
            if (!c->m_started) Engine::Current().QueueStart(c);
        }
    }
}

void GameObject::RefreshPhysicsHearing() {
    m_physicsHearing = 0;
    // Rebuilt from scratch: if components 0 and 2 have physics callbacks, the mask is 5. The bound
    // of 64 also keeps the shift within the width of the type.
    for (size_t i = 0; i < m_components.size() && i < 64; ++i)
        if (m_components[i]->m_hearsPhysics) m_physicsHearing |= uint64_t(1) << i;
}

void GameObject::BeginNewLife() {
    Renew();
    for (auto& c : m_components) {
        c->Renew();
        // The engine's timer queue holds handles to the old life, which no longer
        // resolve: list the component again or its next delayed calls never run.
        if (c->m_timerListed) Engine::Current().RelistTimers(c.get());
    }
}

} // namespace horde
