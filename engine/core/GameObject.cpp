// Scene objects: hierarchy, active state and component attachment.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"

namespace bt {

// Keeps the parent and child links, the object's own active flag and the list of attached
// components. A change that can show or hide a subtree ends in the scene's RefreshEnabled, which
// compares each component's wanted state with the last one delivered. Attaching hands the
// component to the scene's lists and its awake queue. Waking and destruction are left to the
// scene.
GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (markedForDestroy_) return;
    scene_->RefreshEnabled(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    assert(parent != this && "an object cannot be its own parent");
    // Checked before anything is touched, because a loop of parents would keep ActiveInHierarchy
    // from ending.
    if (parent && parent->IsDescendantOf(*this)) {
        assert(false && "SetParent would make a cycle");
        return;
    }
    // World values are read while the old parent still applies; after the links change they would
    // be computed from the new one.
    glm::vec3 pos = transform_.Position();
    glm::quat rot = transform_.Rotation();
    glm::vec3 scale = transform_.LossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // Per axis, a world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
        glm::vec3 parentScale = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1.0f);
        transform_.localScale = scale / parentScale;
    }
    // Nothing outlives the object it hangs from: under a parent already marked for destruction
    // (made there, or moved there) it goes at the end of the frame too.
    if (parent_ && parent_->markedForDestroy_) scene_->Destroy(*this);
    // The new parent may be hidden or shown differently from the old one, so the whole subtree is
    // compared again.
    if (!markedForDestroy_) scene_->RefreshEnabled(*this);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (!c->markedForDestroy_ && c->name == childName) return c;
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view childName) const {
    for (GameObject* c : children_) {
        if (c->markedForDestroy_) continue;
        if (c->name == childName) return c;
        if (GameObject* d = c->FindDescendant(childName)) return d;
    }
    return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->ComponentJoined(ref);
    // Queued even during a build, when the outermost EndBuild wakes it.
    scene_->awakeQueue_.push_back(this);
    if (!scene_->Building()) scene_->AwakePending();
    return ref;
}

bool GameObject::SendMessage(std::string_view message) {
    bool handled = false;
    // A handler may attach components and make components_ reallocate, so the loop runs over
    // copied pointers.
    std::vector<Component*> snapshot;
    for (auto& c : components_) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (c->IsDestroyed() || markedForDestroy_) continue;
        bool answered = false;
        scene_->Guard(*c, message, [&] { answered = c->OnMessage(message); });
        handled = handled || answered;
    }
    return handled;
}

}  // namespace bt
