// Components attach to scene objects and receive the lifecycle calls. Game behaviours derive from
// Behaviour (Behaviour.h); engine parts (colliders, renderers, UI) derive from Component directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace bt {

class App;
class GameObject;
class Scene;
class Transform;

struct Collision {
    ObjectRef other;        // the object whose collider started touching ours
    glm::vec3 point{0.0f};  // a contact point, world space
};

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled(other.enabled) {}  // runtime state is not copied
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Lifecycle, called by the scene in creation order (see Scene.h for when).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // By-name messages and delayed calls land here; true when the name is one of ours.
    virtual bool OnMessage(std::string_view /*name*/) { return false; }
    // Retained-UI events bound in the scene (a button's click names a handler on a target
    // object); `sender` is the object of the button pressed. True when the handler is ours.
    virtual bool OnUiEvent(std::string_view /*handler*/, GameObject& /*sender*/) { return false; }

    virtual std::unique_ptr<Component> Clone() const = 0;
    std::string TypeName() const;  // the class name, for log lines

    // Which of the per-frame calls (Update, OnGUI) the class gives a body of its own: the scene's
    // frame walks visit only those components. All of them unless the class says otherwise.
    enum FrameCall : unsigned { kUpdateCall = 1, kGuiCall = 2 };
    virtual unsigned FrameCalls() const { return kUpdateCall | kGuiCall; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    App& app() const;

    bool enabled = true;
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable was the last of OnEnable/OnDisable delivered
    bool destroyed_ = false;
    unsigned char frameCalls_ = 0;  // FrameCalls(), read when the component joined its scene
};

// Derive from Cloneable<Self> (or Cloneable<Self, Base>) to get Clone() and FrameCalls() for free.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // A call is the class's own when some class between Component and Derived declares it. A
    // class derived further without Cloneable of its own may declare either: it gets both.
    unsigned FrameCalls() const override {
        if (typeid(*this) != typeid(Derived)) return Component::kUpdateCall | Component::kGuiCall;
        unsigned calls = 0;
        if (!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>) calls |= Component::kUpdateCall;
        if (!std::is_same_v<decltype(&Derived::OnGUI), void (Component::*)()>) calls |= Component::kGuiCall;
        return calls;
    }
};

}  // namespace bt
