// Checked handles: an object slot plus a generation, so a destroyed object can never be
// reached through a stale reference. Ref<T> adds the component of that object.
#pragma once

#include <cassert>
#include <cstdint>

namespace bt {

class GameObject;
class Scene;

struct ObjectRef {
    Scene* scene = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;

    GameObject* Get() const;  // null once the object was freed
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const {
        return scene == o.scene && slot == o.slot && generation == o.generation;
    }
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* component);  // defined in GameObject.h

    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const {
        T* p = Get();
        assert(p && "dereferencing a Ref whose component or object is gone (test it first)");
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return object_ == o.object_ && ptr_ == o.ptr_; }
    const ObjectRef& Object() const { return object_; }

private:
    ObjectRef object_;
    T* ptr_ = nullptr;
};

}  // namespace bt
