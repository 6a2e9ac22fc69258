// A scene object: name, tag, active flag, transform, children and components.
// The scene owns every object; everyone else holds an ObjectRef or a Ref<T>.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace bt {

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    ObjectRef Ref() const { return self_; }
    uint64_t Serial() const { return serial_; }  // creation order, for deterministic walks

    // Active flags: the object's own, and its own together with all its parents'.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy. SetParent keeps the world position and rotation unless told otherwise.
    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent, bool keepWorld = true);
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    GameObject* FindChild(std::string_view childName) const;       // direct children only
    GameObject* FindDescendant(std::string_view childName) const;  // depth first
    bool IsDescendantOf(const GameObject& ancestor) const;

    // Components. AddComponent runs configure (to set the public fields) before Awake.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T& AddComponentWith(const std::function<void(T&)>& configure);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;  // self first, then descendants depth first
    template <class T>
    std::vector<T*> GetComponentsInChildren() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // By-name message to every component of this object; false when none answered.
    bool SendMessage(std::string_view message);

    bool MarkedForDestroy() const { return markedForDestroy_; }
    bool dontDestroyOnLoad = false;

private:
    friend class Scene;
    Component& Attach(std::unique_ptr<Component> component);

    Scene* scene_;
    ObjectRef self_;
    uint64_t serial_ = 0;
    bool activeSelf_ = true;
    bool markedForDestroy_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T& GameObject::AddComponentWith(const std::function<void(T&)>& configure) {
    auto component = std::make_unique<T>();
    configure(*component);
    return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (!child->MarkedForDestroy())
            if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : children_)
        if (!child->MarkedForDestroy())
            for (T* t : child->GetComponentsInChildren<T>()) out.push_back(t);
    return out;
}

template <class T>
Ref<T>::Ref(T* component) {
    if (component) {
        object_ = component->gameObject().Ref();
        ptr_ = component;
    }
}

template <class T>
T* Ref<T>::Get() const {
    if (!ptr_ || !object_.Get() || ptr_->IsDestroyed()) return nullptr;
    return ptr_;
}

}  // namespace bt
