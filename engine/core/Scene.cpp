// Scene: object store, lifecycle driver and scheduler. Sections follow Scene.h.
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace bt {

// Owns objects in generation-checked slots, drives component callbacks and runs delayed calls and
// coroutine tasks. A new object is stored, its components join the frame walks and type lists, and
// the awake queue wakes and enables them; Start, Update and OnGUI then follow creation order.
// Destroying only marks or queues, and EndOfFrame delivers OnDisable and OnDestroy before freeing.
// Because callbacks can add, hide or destroy things, the loops that run them use copies,
// swapped-out queues or lists with null places, or look entries up again.
GameObject* ObjectRef::Get() const { return scene ? scene->Get(*this) : nullptr; }

Scene::Scene(Clock& clock, Log& log, App* app) : clock_(&clock), log_(&log), app_(app) {}

Scene::~Scene() {
    // Destroying a suspended coroutine runs the destructors of its locals, so this happens while
    // the objects still exist.
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    tasks_.clear();
    // Objects are freed without callbacks: the scene is going away with the app.
    order_.clear();
    types_.clear();
    slots_.clear();
}

App& Scene::app() const {
    assert(app_ && "this scene was built without an app");
    return *app_;
}

double Scene::Time() const { return clock_->Time(); }
uint64_t Scene::FrameNumber() const { return clock_->FrameCount(); }

// ---- Objects and lookups ----------------------------------------------------------------

GameObject& Scene::Store(std::unique_ptr<GameObject> object) {
    // The last freed slot is reused before the table grows. Its generation went up when it was
    // freed, so a handle made with generation 3 no longer matches once the slot holds generation
    // 4.
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    object->self_ = ObjectRef{this, slot, slots_[slot].generation};
    // Serials keep rising while slots are reused, so creation order is judged by serial and not by
    // slot.
    object->serial_ = nextSerial_++;
    GameObject& ref = *object;
    slots_[slot].object = std::move(object);
    order_.push_back(&ref);
    ++liveCount_;
    return ref;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = Store(std::make_unique<GameObject>(*this, std::move(name)));
    if (parent) o.SetParent(parent, false);
    return o;
}

// Copies a parent before its children, so serials rise down the tree and, within one batch, the
// parent wakes first. Parent links are set directly because the local transform is copied as it
// stands and nothing should be refreshed halfway. Components and children already on their way out
// are left behind.
GameObject& Scene::CopyTree(const GameObject& original, GameObject* parent) {
    GameObject& copy = Store(std::make_unique<GameObject>(*this, original.name));
    copy.tag = original.tag;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition = original.transform_.localPosition;
    copy.transform_.localRotation = original.transform_.localRotation;
    copy.transform_.localScale = original.transform_.localScale;
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    for (const auto& c : original.components_) {
        if (c->IsDestroyed()) continue;
        std::unique_ptr<Component> clone = c->Clone();
        clone->owner_ = &copy;
        copy.components_.push_back(std::move(clone));
        ComponentJoined(*copy.components_.back());
    }
    for (const GameObject* child : original.children_)
        if (!child->markedForDestroy_) CopyTree(*child, &copy);
    awakeQueue_.push_back(&copy);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    assert(!original.MarkedForDestroy() && "copying an object that is being destroyed");
    GameObject& copy = CopyTree(original, nullptr);
    if (parent) copy.SetParent(parent, false);
    copy.transform_.SetPosition(position);
    copy.transform_.SetRotation(rotation);
    if (!Building()) AwakePending();
    return copy;
}

// Each mark raises a count that EndOfFrame compares with the count at its last sweep, to skip the
// search when nothing new was marked. A child marked earlier is counted again, which costs at most
// one extra search.
void Scene::MarkTree(GameObject& object) {
    object.markedForDestroy_ = true;
    ++destroyMarks_;
    for (GameObject* child : object.children_) MarkTree(*child);
}

// A marked object still resolves through its ObjectRef until EndOfFrame frees it, but the name and
// tag lookups pass over it at once.
void Scene::Destroy(GameObject& object) {
    if (object.markedForDestroy_) return;
    MarkTree(object);
}

void Scene::Destroy(Component& component) {
    // Components go at the end of the frame, like objects; OnDisable/OnDestroy run then.
    if (component.destroyed_) return;
    // Held as a Ref, so a component queued twice resolves to null the second time and gets
    // OnDestroy once.
    pendingComponentDestroys_.push_back(Ref<Component>(&component));
}

GameObject* Scene::Get(const ObjectRef& ref) const {
    if (ref.scene != this || ref.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.slot];
    return s.generation == ref.generation ? s.object.get() : nullptr;
}

// With several matches the earliest created wins, since order_ is appended to on creation and
// removals keep the order.
GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* o : order_)
        if (!o->markedForDestroy_ && o->name == name && o->ActiveInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (GameObject* o : order_)
        if (!o->markedForDestroy_ && o->name == name && (includeInactive || o->ActiveInHierarchy())) out.push_back(o);
    return out;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : order_)
        if (!o->markedForDestroy_ && o->tag == tag && o->ActiveInHierarchy()) out.push_back(o);
    return out;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(order_.size());
    for (GameObject* o : order_)
        if (!o->markedForDestroy_) out.push_back(o);
    return out;
}

// ---- Lifecycle driver -------------------------------------------------------------------

void Scene::LogCallbackError(const Component& c, std::string_view callback, std::string_view what) {
    log_->Error(c.TypeName() + "." + std::string(callback) + ": " + std::string(what));
}

void Scene::SetEnabledState(Component& c, bool on) {
    // After DisableAll, OnDisable still goes out, but a handler that switches something on no
    // longer brings an OnEnable.
    if (on && closing_) return;
    // Recorded before the callback runs: an OnEnable that disables its own component then sees a
    // delivered state of true and gets the matching OnDisable, instead of a mismatch going
    // unnoticed.
    c.enabledNotified_ = on;
    if (on)
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    else
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::EndBuild() {
    assert(building_ > 0);
    // Builds may nest; only the outermost end wakes what was queued.
    if (--building_ == 0) AwakePending();
}

void Scene::AwakePending() {
    // Handlers can queue further objects, so fresh batches are taken until none is left.
    while (!awakeQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(awakeQueue_);
        std::sort(batch.begin(), batch.end(),
                  [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
        // Attach queues the object once per component, so one given three components during a
        // build is listed three times and visited once. The sort by serial puts the repeats side
        // by side for unique.
        batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
        for (GameObject* o : batch) {
            if (o->markedForDestroy_ || !o->ActiveInHierarchy()) continue;  // wakes when first shown
            std::vector<Component*> comps;
            for (auto& c : o->components_) comps.push_back(c.get());
            for (Component* c : comps) {
                if (c->awoken_ || c->destroyed_) continue;
                // Set before the call, because an Awake that adds a component runs AwakePending
                // again from inside and must not wake this one twice.
                c->awoken_ = true;
                Guard(*c, "Awake", [&] { c->Awake(); });
                // Awake may have disabled the component, or a refresh set off inside it may
                // already have delivered OnEnable, so both are tested afresh.
                if (c->IsActiveAndEnabled() && !c->enabledNotified_) SetEnabledState(*c, true);
            }
        }
        needsStart_ = true;
    }
}

void Scene::RefreshEnabled(GameObject& root) {
    if (Building()) return;  // the end of the build wakes and enables everything at once
    // The subtree is listed level by level before any callback runs, since handlers may move
    // objects to other parents meanwhile.
    std::vector<GameObject*> tree{&root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* child : tree[i]->children_) tree.push_back(child);
    for (GameObject* o : tree) {
        if (o->markedForDestroy_) continue;
        bool shown = o->ActiveInHierarchy();
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            if (!c->awoken_) {
                // A component that was never awake is left to AwakePending below, so Awake comes
                // before its first OnEnable.
                if (shown) awakeQueue_.push_back(o);
                continue;
            }
            bool want = c->IsActiveAndEnabled();
            if (want != c->enabledNotified_) SetEnabledState(*c, want);
            if (want && !c->started_) needsStart_ = true;  // hidden before its first frame: start it now
            // Hidden objects stop their timed sequences; delayed calls still run (a pop-up's
            // scheduled close must happen even when something hid it first).
            if (!shown) StopTasks(*c);
        }
    }
    AwakePending();
}

std::vector<Component*> Scene::ComponentSnapshot(unsigned calls) const {
    std::vector<Component*> out;
    // All bits set means every component, whatever calls it declared; otherwise one shared bit is
    // enough to be included.
    if (calls == ~0u) out.reserve(order_.size() * 2);
    for (GameObject* o : order_) {
        if (o->markedForDestroy_) continue;
        for (auto& c : o->components_)
            if (calls == ~0u || (c->frameCalls_ & calls)) out.push_back(c.get());
    }
    return out;
}

namespace {

// Where a component stands in creation order: its object's serial, then its place on the object.
std::pair<uint64_t, size_t> CreationKey(const Component& c) {
    // The third component of the object with serial 7 gets {7, 2}, which sorts before {8, 0}, the
    // first component of the next object.
    const GameObject& o = c.gameObject();
    size_t i = 0;
    while (i < o.Components().size() && o.Components()[i].get() != &c) ++i;
    return {o.Serial(), i};
}

// Components that joined since `list` was last in order take their places in it.
void MergeInCreationOrder(std::vector<Component*>& list, std::vector<Component*>& joining) {
    // A late joiner can belong in the middle: one added now to object 3 goes ahead of those on
    // object 9. Only the newcomers are sorted, as the list is already in order, and neither list
    // may hold a null because the keys are read through the pointers.
    auto earlier = [](const Component* a, const Component* b) { return CreationKey(*a) < CreationKey(*b); };
    std::sort(joining.begin(), joining.end(), earlier);
    std::vector<Component*> merged;
    merged.reserve(list.size() + joining.size());
    std::merge(list.begin(), list.end(), joining.begin(), joining.end(), std::back_inserter(merged), earlier);
    list.swap(merged);
    joining.clear();
}

}  // namespace

void Scene::ComponentJoined(Component& c) {
    // FrameCalls is asked once and the answer kept, so it must not change during a component's
    // life. The start bit is added for every component, since none can opt out of Start.
    c.frameCalls_ = static_cast<unsigned char>(c.FrameCalls() | kStartCall);
    // Newcomers wait in joining rather than entering the list, which may be in the middle of a
    // walk.
    for (FrameWalk* walk : {&updateWalk_, &guiWalk_, &startWalk_})
        if (c.frameCalls_ & walk->call) walk->joining.push_back(&c);
    for (auto& [type, of] : types_)
        if (of.matches(c)) of.joining.push_back(&c);
}

// Runs just before an object is freed, because these lists hold bare pointers. A component
// destroyed on its own stays listed, with destroyed_ set, until its object goes.
void Scene::ComponentLeaving(Component& c) {
    for (auto& [type, of] : types_) {
        std::erase(of.list, &c);
        std::erase(of.joining, &c);
    }
    for (FrameWalk* walk : {&updateWalk_, &guiWalk_, &startWalk_}) {
        if (!(c.frameCalls_ & walk->call)) continue;
        std::erase(walk->joining, &c);
        auto it = std::find(walk->list.begin(), walk->list.end(), &c);
        if (it == walk->list.end()) continue;
        // Erasing during a walk would shift later entries down, and the loop would skip the one
        // that moved into the current place. A null keeps every index where it was.
        if (walk->walking) {
            *it = nullptr;
            walk->holes = true;
        } else {
            walk->list.erase(it);
        }
    }
}

// The first request for a type scans all objects; from then on ComponentJoined feeds its list and
// the newcomers are merged on the next request. The result is the live list, not a copy, and still
// holds components destroyed since they joined until their object is freed.
const std::vector<Component*>& Scene::OfType(std::type_index type, bool (*matches)(const Component&)) const {
    auto [it, made] = types_.try_emplace(type, TypeList{matches, {}, {}});
    TypeList& of = it->second;
    if (made) {
        for (GameObject* o : order_)
            for (auto& c : o->components_)
                if (matches(*c)) of.list.push_back(c.get());
    } else if (!of.joining.empty()) {
        MergeInCreationOrder(of.list, of.joining);
    }
    return of.list;
}

void Scene::PrepareWalk(FrameWalk& walk) {
    // Null places go first, because the merge reads every entry to compare its place in creation
    // order.
    if (walk.holes) {
        std::erase(walk.list, nullptr);
        walk.holes = false;
    }
    if (!walk.joining.empty()) MergeInCreationOrder(walk.list, walk.joining);
}

template <class Visit>
void Scene::Walk(FrameWalk& walk, Visit&& visit) {
    // A callback that starts the same walk again gets a copy, since the shared list must not be
    // reordered while the outer loop counts through it.
    if (walk.walking) {
        for (Component* c : ComponentSnapshot(walk.call)) visit(*c);
        return;
    }
    PrepareWalk(walk);
    walk.walking = true;
    // The destructor lowers the flag even when a visit throws; left raised, it would send every
    // later walk down the copying path.
    struct Done {
        bool& walking;
        ~Done() { walking = false; }
    } done{walk.walking};
    // Components joining meanwhile wait for the next walk; those leaving leave a null place.
    for (size_t i = 0; i < walk.list.size(); ++i)
        if (Component* c = walk.list[i]) visit(*c);
}

void Scene::StartPending() {
    if (!needsStart_) return;
    // Lowered before the walk, so a Start that wakes or shows something raises it again for the
    // next call.
    needsStart_ = false;
    Walk(startWalk_, [&](Component& c) {
        if (c.started_ || !c.awoken_ || !c.IsActiveAndEnabled()) return;
        c.started_ = true;
        Guard(c, "Start", [&] { c.Start(); });
    });
    // Started components leave the list for good, while hidden or disabled ones stay until they
    // can start. In a nested call the outer walk is still using the list, so trimming is left to
    // that one.
    if (!startWalk_.walking) std::erase_if(startWalk_.list, [](const Component* c) { return c && c->started_; });
}

void Scene::Update() {
    Walk(updateWalk_, [&](Component& c) {
        // Tested at each visit, because an earlier component's Update may have hidden or disabled
        // this one. The started_ test keeps Update from coming before Start.
        if (c.started_ && c.IsActiveAndEnabled()) Guard(c, "Update", [&] { c.Update(); });
    });
}

void Scene::GuiPass() {
    Walk(guiWalk_, [&](Component& c) {
        if (c.started_ && c.IsActiveAndEnabled()) Guard(c, "OnGUI", [&] { c.OnGUI(); });
    });
}

void Scene::DeliverCollision(GameObject& self, const Collision& collision) {
    std::vector<Component*> comps;
    for (auto& c : self.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (self.markedForDestroy_) return;  // a destroyed object hears nothing more
        // Being awake is enough here, so a collision can arrive before the component's Start.
        if (c->awoken_ && c->IsActiveAndEnabled())
            Guard(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
}

void Scene::ApplicationPause(bool paused) {
    for (Component* c : ComponentSnapshot())
        if (c->awoken_ && c->IsActiveAndEnabled())
            Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Scene::ApplicationQuit() {
    for (Component* c : ComponentSnapshot())
        if (c->awoken_ && c->IsActiveAndEnabled()) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// Components leave the lists while they can still be compared, and the generation rises before the
// slot is offered for reuse, so old handles to it read as null from here on.
void Scene::FreeObject(GameObject& object) {
    for (auto& c : object.components_) ComponentLeaving(*c);
    // Copied out because self_ is destroyed along with the object.
    uint32_t slot = object.self_.slot;
    slots_[slot].object.reset();
    slots_[slot].generation++;
    freeSlots_.push_back(slot);
    --liveCount_;
}

void Scene::EndOfFrame() {
    // Handlers may destroy more objects or components, so turns repeat until one finds neither.
    // Components destroyed singly are finished first, and the teardown of their object then skips
    // them.
    for (;;) {
        std::vector<Ref<Component>> compDestroys;
        compDestroys.swap(pendingComponentDestroys_);
        for (auto& ref : compDestroys) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->enabledNotified_) SetEnabledState(*c, false);
            // Tasks and delayed calls are matched through the owner's Ref, which reads as null
            // once destroyed_ is set, so both must be dropped before that.
            StopTasks(*c);
            CancelInvoke(*c);
            if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->destroyed_ = true;
        }

        // Every object marked before a sweep is freed by it: with no mark since, none is left.
        std::vector<GameObject*> dying;
        if (destroyMarks_ != sweptMarks_) {
            // Taken before the callbacks run, so their marks count as new. If this sweep covers
            // count 3 and an OnDestroy marks one more object, the count is 4 and the next turn
            // searches again.
            sweptMarks_ = destroyMarks_;
            for (GameObject* o : order_)
                if (o->markedForDestroy_) dying.push_back(o);
        }
        if (dying.empty() && pendingComponentDestroys_.empty()) break;

        // Callbacks for the whole batch finish before any of it is freed, so an OnDestroy can
        // still reach its parent or children.
        for (GameObject* o : dying) {
            std::vector<Component*> comps;
            for (auto& c : o->components_) comps.push_back(c.get());
            for (Component* c : comps) {
                if (c->destroyed_) continue;
                if (c->enabledNotified_) SetEnabledState(*c, false);
                StopTasks(*c);
                CancelInvoke(*c);
                if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
                // Set after OnDestroy, so a Ref to the component still resolves inside its own
                // handler.
                c->destroyed_ = true;
            }
        }
        // Detach from surviving parents, then free. Callbacks above may have marked more objects;
        // those are freed on the next turn of the loop.
        for (GameObject* o : dying) {
            GameObject* p = o->parent_;
            // Under a parent that is marked as well there is no need to unlink, as its child list
            // goes with it.
            if (p && !p->markedForDestroy_) {
                auto& siblings = p->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            }
        }
        order_.erase(
            std::remove_if(order_.begin(), order_.end(),
                           [&](GameObject* o) { return std::find(dying.begin(), dying.end(), o) != dying.end(); }),
            order_.end());
        for (GameObject* o : dying) FreeObject(*o);
    }
}

void Scene::DisableAll() {
    closing_ = true;
    for (Component* c : ComponentSnapshot())
        if (c->enabledNotified_) SetEnabledState(*c, false);
}

void Scene::Clear(bool keepSurvivors) {
    for (GameObject* o : order_) {
        if (o->parent_) continue;  // roots decide for their trees
        // The survival flag counts only on a root: a flagged child under an unflagged root goes
        // with the rest of its tree.
        if (!(keepSurvivors && o->dontDestroyOnLoad)) MarkTree(*o);
    }
    EndOfFrame();
}

// ---- Scheduler --------------------------------------------------------------------------

void Scene::Invoke(Component& owner, std::string name, double delay) {
    // A negative delay counts as zero, so at time 10 a delay of -2 is due at 10. The order number
    // settles ties between calls due at the same moment.
    delayed_.push_back({Ref<Component>(&owner), std::move(name), Time() + std::max(0.0, delay), nextOrder_++});
}

void Scene::CancelInvoke(Component& owner, std::string_view name) {
    delayed_.erase(
        std::remove_if(delayed_.begin(), delayed_.end(),
                       [&](const Delayed& d) { return d.owner.Get() == &owner && (name.empty() || d.name == name); }),
        delayed_.end());
}

bool Scene::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const Delayed& d) { return d.owner.Get() == &owner && (name.empty() || d.name == name); });
}

void Scene::StartTask(Component& owner, Task task) {
    // From here the scene owns the coroutine frame and has to destroy it on every path, the
    // refusal below included.
    Task::Handle h = task.Release();
    if (!h) return;
    if (!owner.gameObject().ActiveInHierarchy() || owner.gameObject().MarkedForDestroy()) {
        log_->Error("Coroutine couldn't be started because the game object '" + owner.gameObject().name +
                    "' is inactive!");
        h.destroy();
        return;
    }
    uint64_t order = nextOrder_++;
    // Listed before its first run, so tasks it starts get later entries and the list stays sorted
    // by order, which the binary searches depend on.
    tasks_.push_back({Ref<Component>(&owner), h, 0, 0, false, order});
    // Runs at once up to its first wait, as a sequence started mid-frame would.
    h.resume();
    // It may have started others meanwhile, so look it up rather than take the last entry.
    auto at =
        std::lower_bound(tasks_.begin(), tasks_.end(), order, [](const Running& r, uint64_t o) { return r.order < o; });
    if (at != tasks_.end() && at->order == order) ResumeTask(*at);
}

size_t Scene::RunningTasks() const {
    // Stopped entries keep their place (the list is walked by start order) until the next run.
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Running& r) { return r.handle; }));
}

void Scene::ResumeTask(Running& task) {
    // Called after the handle was resumed: finish it or record its next wake-up.
    auto& promise = task.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            // The owner may be gone by the time the exception is reported, hence the placeholder
            // name.
            Component* c = task.owner.Get();
            log_->Error((c ? c->TypeName() : std::string("?")) + ".coroutine: " + e.what());
        } catch (...) {
            log_->Error("coroutine: unknown exception");
        }
        task.handle.destroy();
        task.handle = {};
        return;
    }
    if (task.handle.done()) {
        task.handle.destroy();
        task.handle = {};
        return;
    }
    // Any wait other than a timed one means a later frame, including a promise whose wait was
    // never set.
    task.frameWait = promise.wait.kind != TaskWait::Kind::Seconds;
    // Counted from the current frame's time, not from the previous deadline. A wait of 0.06 begun
    // at 2.00 ends at 2.06, which at 60 frames a second is met by the fourth frame, at about
    // 2.067.
    task.wakeAt = Time() + promise.wait.seconds;
    task.wakeFrame = FrameNumber();
}

void Scene::DestroyTask(Running& task) {
    if (task.handle) task.handle.destroy();
    task.handle = {};
}

void Scene::StopTasks(Component& owner) {
    for (auto& t : tasks_)
        if (t.handle && t.owner.Get() == &owner) DestroyTask(t);
}

void Scene::RunScheduled() {
    double now = Time();
    uint64_t frame = FrameNumber();

    // Delayed calls that are due, earliest first; each runs once.
    std::vector<Delayed> due;
    // Due calls are moved out before any of them runs, so a handler that invokes itself with no
    // delay is called again on the next run instead of looping here.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Delayed& a, const Delayed& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& d : due) {
        Component* c = d.owner.Get();
        // Calls to a freed or marked owner are dropped silently; a merely hidden or disabled one
        // still gets them.
        if (!c || c->gameObject().MarkedForDestroy()) continue;
        bool handled = false;
        Guard(*c, d.name, [&] { handled = c->OnMessage(d.name); });
        if (!handled) log_->Error("Trying to Invoke method: " + c->TypeName() + "." + d.name + " couldn't be called.");
    }

    // Timed sequences whose wait is over, in the order they were started.
    std::vector<uint64_t> ready;
    for (auto& t : tasks_) {
        if (!t.handle) continue;
        // A frame wait begun in frame 12 is over from frame 13 on, even if this runs again within
        // frame 12. A timed wait compares only the time.
        if (t.frameWait ? frame > t.wakeFrame : now >= t.wakeAt) ready.push_back(t.order);
    }
    // Order numbers are kept instead of iterators, because a resumed task may start others and
    // make tasks_ reallocate.
    for (uint64_t order : ready) {
        // Tasks stay sorted by start order (appended, removed in place), so a lookup is a search.
        auto find = [&] {
            auto at = std::lower_bound(tasks_.begin(), tasks_.end(), order,
                                       [](const Running& r, uint64_t o) { return r.order < o; });
            return at != tasks_.end() && at->order == order ? at : tasks_.end();
        };
        auto it = find();
        // A task resumed earlier in this loop may have stopped this one, leaving its entry without
        // a handle.
        if (it == tasks_.end() || !it->handle) continue;
        Component* c = it->owner.Get();
        if (!c || c->gameObject().MarkedForDestroy() || !c->gameObject().ActiveInHierarchy()) {
            DestroyTask(*it);
            continue;
        }
        Task::Handle h = it->handle;
        h.resume();  // may start new tasks, so look the entry up again afterwards
        it = find();
        if (it != tasks_.end()) ResumeTask(*it);
    }
    // Finished and stopped entries are swept out together at the end, so positions hold still
    // while the loops above run.
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Running& r) { return !r.handle; }),
                 tasks_.end());
}

}  // namespace bt
