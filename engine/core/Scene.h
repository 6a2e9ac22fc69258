// The scene: owns every object, drives the lifecycle in creation order, and runs delayed calls
// and timed sequences. Sections: objects and lookups; lifecycle driver; scheduler.
//
// Order of calls (deterministic, creation order throughout):
//   Awake + OnEnable  when an object is built (after its configure step) or first shown;
//   Start             before the first frame the component takes part in;
//   Update, then delayed calls and timed sequences, then OnGUI passes;
//   OnDisable + OnDestroy at the end of the frame for destroyed objects.
// Every walk iterates a snapshot; objects marked for destruction get no later calls.
// Timed sequences stop when their object is hidden; delayed calls run even on hidden objects.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

namespace bt {

class Clock;
class Log;
class PhysicsWorld;

class Scene {
public:
    // Tests build a scene on a bare clock and log; the game's scenes also get the app.
    Scene(Clock& clock, Log& log, App* app = nullptr);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    App& app() const;
    bool HasApp() const { return app_ != nullptr; }
    Log& log() const { return *log_; }
    Clock& clock() const { return *clock_; }
    double Time() const;  // game time
    // The physics world colliders and bodies join when enabled; null in scenes without physics.
    PhysicsWorld* Physics() const { return physics_; }
    void SetPhysics(PhysicsWorld* world) { physics_ = world; }
    // Grows whenever an object is marked for destruction: walks that look for marked objects
    // can skip while it stands still.
    uint64_t DestroyMarks() const { return destroyMarks_; }
    // The screen in pixels, which cameras follow unless given their own.
    glm::ivec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

    // ---- Objects and lookups ------------------------------------------------------------
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template (with its children and components) at a world position and rotation
    // under a parent. The copy is awake at once and starts before the next frame.
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    void Destroy(GameObject& object);  // takes effect at the end of the frame, with its children
    void Destroy(Component& component);
    GameObject* Get(const ObjectRef& ref) const;

    GameObject* Find(std::string_view name) const;  // active objects only
    std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Live objects (not marked for destruction) in creation order.
    std::vector<GameObject*> Objects() const;
    size_t ObjectCount() const { return liveCount_; }

    // ---- Lifecycle driver ---------------------------------------------------------------
    // Awake/OnEnable for everything built since the last call (objects made while building a
    // scene wait for this, so their Awake sees the whole scene).
    void AwakePending();
    void BeginBuild() { ++building_; }
    void EndBuild();
    bool Building() const { return building_ > 0; }
    void StartPending();
    void Update();
    void RunScheduled();  // delayed calls and timed sequences that are due
    void GuiPass();
    void DeliverCollision(GameObject& self, const Collision& collision);
    void ApplicationPause(bool paused);
    void ApplicationQuit();
    void EndOfFrame();  // frees destroyed objects, looping until no new marks appear
    // The application is closing: every enabled component hears OnDisable once, and nothing is
    // enabled again; the objects stay readable until Clear.
    void DisableAll();
    void Clear(bool keepSurvivors);  // a scene change: everything not marked to survive goes

    // Runs one lifecycle callback; an exception ends that callback only and is logged.
    // A template, as it runs for every component every frame.
    template <class Call>
    void Guard(Component& c, std::string_view callback, Call&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            LogCallbackError(c, callback, e.what());
        } catch (...) {
            LogCallbackError(c, callback, "unknown exception");
        }
    }

    void LogCallbackError(const Component& c, std::string_view callback, std::string_view what);

    // Called by GameObject when its active state or enabled flags change.
    void RefreshEnabled(GameObject& root);

    // ---- Scheduler ----------------------------------------------------------------------
    void Invoke(Component& owner, std::string name, double delay);
    void CancelInvoke(Component& owner, std::string_view name = {});  // empty name: all of them
    bool IsInvoking(const Component& owner, std::string_view name = {}) const;
    void StartTask(Component& owner, Task task);
    void StopTasks(Component& owner);
    size_t RunningTasks() const;  // started and neither finished nor stopped

private:
    friend class GameObject;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct Delayed {
        Ref<Component> owner;
        std::string name;
        double due;
        uint64_t order;
    };
    struct Running {
        Ref<Component> owner;
        Task::Handle handle;
        double wakeAt;       // for waits in seconds
        uint64_t wakeFrame;  // for frame waits
        bool frameWait;
        uint64_t order;
    };

    GameObject& Store(std::unique_ptr<GameObject> object);
    GameObject& CopyTree(const GameObject& original, GameObject* parent);
    void MarkTree(GameObject& object);
    void FreeObject(GameObject& object);
    void SetEnabledState(Component& c, bool on);
    std::vector<Component*> ComponentSnapshot(unsigned calls = ~0u) const;
    // The components a per-frame walk visits, in creation order, kept from frame to frame:
    // components join it as they are attached (taking their place at the next walk) and leave
    // it when their object is freed. Those of objects marked for destruction stay until then;
    // the walk's own checks skip them, as they skip hidden ones. A walk entered again from
    // inside itself takes a fresh list of its own.
    struct FrameWalk {
        unsigned call;
        std::vector<Component*> list;
        std::vector<Component*> joining;
        bool holes = false;  // a component left during the walk: its place is null
        bool walking = false;
    };
    template <class Visit>
    void Walk(FrameWalk& walk, Visit&& visit);
    void PrepareWalk(FrameWalk& walk);
    void ComponentJoined(Component& c);
    void ComponentLeaving(Component& c);

    // Every component of one type (or a subclass) in creation order, hidden and destroyed ones
    // included: made by the first lookup of the type and kept as components join and leave.
    struct TypeList {
        bool (*matches)(const Component&);
        std::vector<Component*> list;
        std::vector<Component*> joining;
    };
    template <class T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    const std::vector<Component*>& OfType(std::type_index type, bool (*matches)(const Component&)) const;
    static bool Skipped(const Component& c, bool includeInactive) {
        const GameObject& o = c.gameObject();
        return c.IsDestroyed() || o.MarkedForDestroy() || (!includeInactive && !o.ActiveInHierarchy());
    }
    void ResumeTask(Running& task);
    void DestroyTask(Running& task);
    uint64_t FrameNumber() const;

    Clock* clock_;
    Log* log_;
    App* app_;
    PhysicsWorld* physics_ = nullptr;
    glm::ivec2 screenSize_{640, 1136};
    uint64_t destroyMarks_ = 0;
    uint64_t sweptMarks_ = 0;  // destroyMarks_ when EndOfFrame last looked for marked objects
    FrameWalk updateWalk_{Component::kUpdateCall};
    FrameWalk guiWalk_{Component::kGuiCall};
    static constexpr unsigned kStartCall = 4;  // every component, until it has started
    FrameWalk startWalk_{kStartCall};
    mutable std::unordered_map<std::type_index, TypeList> types_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> order_;  // creation order; freed objects leave at the end of a frame
    std::vector<GameObject*> awakeQueue_;
    uint64_t nextSerial_ = 1;
    uint64_t nextOrder_ = 1;
    size_t liveCount_ = 0;
    int building_ = 0;
    bool closing_ = false;
    bool needsStart_ = false;
    std::vector<Delayed> delayed_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<Running> tasks_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : OfType(typeid(T), &IsA<T>))
        if (!Skipped(*c, includeInactive)) return dynamic_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : OfType(typeid(T), &IsA<T>))
        if (!Skipped(*c, includeInactive)) out.push_back(dynamic_cast<T*>(c));
    return out;
}

}  // namespace bt
