/*
 * Owns the game objects, wakes and starts their behaviours, steps them frame by frame and tears
 * them down. New or reactivated objects pass through WakeComponents to Enable, which joins the
 * per-frame lists and queues Start; Step drains that queue before it runs fixed steps, updates,
 * resumptions and the systems' stages. A deferred Destroy only records a handle, which
 * ProcessDestruction resolves near the end of a frame. Callbacks can create, disable or destroy
 * objects at many of these points, so flags are set before the callback they guard, and targets
 * are held by Ref or handle and checked again afterwards.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <unordered_set>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
// Slack in seconds for rounding in summed times, so a fixed step or a due time that is short by a
// rounding error still counts in this frame.
constexpr double kTimeEpsilon = 1e-9;

// Exceptions never cross the frame: a failing callback logs one line naming the component, its
// method and its object, and the frame goes on.
template <class F>
void Guarded(Component& c, const char* callback, F&& f) {
    Guard(CallSite({}, c, callback), f);
}

// A system's stage, named "AnimatorSystem::OnAdvance" when it fails.
template <class F>
void GuardedStage(WorldSystem& s, const char* stage, F&& f) {
    Guard([&s, stage] { return ReadableTypeName(typeid(s)) + "::" + stage; }, f);
}
}  // namespace

// The newest world becomes current; Step makes its own world current again whenever it runs.
World::World() : runner_(time_) { currentWorld = this; }

World::~World() {
    tearingDown_ = true;
    // A copy, because DestroyNow takes dying objects out of roots_ itself.
    std::vector<GameObject*> all = roots_;
    DestroyNow(all);
    runner_.FlushGraveyard();
    // Systems go after the objects, so they still exist while OnDisable and OnDestroy callbacks
    // run.
    systems_.clear();
    systemIndex_.clear();
    // Another world may have become current since, and it must stay so.
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() { return currentWorld; }
void World::MakeCurrent() { currentWorld = this; }

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    systemIndex_[type] = system.get();
    systems_.push_back(std::move(system));
    // Systems with an equal order keep the sequence they were added in. Sorting moves only the
    // owning pointers, so the raw pointers in systemIndex_ stay valid.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

std::vector<WorldSystem*> World::Systems() const {
    // A copy: a hook may create a system (the first animator of a scene being loaded), which joins
    // from the next stage on.
    std::vector<WorldSystem*> out;
    out.reserve(systems_.size());
    for (auto& s : systems_) out.push_back(s.get());
    return out;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), activeScene_));
    GameObject* raw = object.get();
    // The object remembers its slot in objects_, which lets RemoveObject take it out without a
    // search.
    raw->index_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        raw->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(raw->transform_);
        raw->scene_ = parent->scene_;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        MakeRoot(*raw);
        raw->activeInHierarchy_ = true;
    }
    // The Transform is indexed here; components added later are indexed by OnComponentAdded.
    componentIndex_.Add(*raw->transform_);
    // Inside a batch the object stays unborn, so its components do not wake as they are added but
    // wait for EndCreationBatch. Outside one it is born at once.
    if (batchDepth_ > 0) batchRoots_.push_back(raw);
    else raw->born_ = true;
    return raw;
}

void World::MakeRoot(GameObject& object) {
    // Numbers only grow and roots are appended, so rootOrder_ rises along roots_ and Precedes can
    // compare two roots without searching the list.
    object.rootOrder_ = nextRootOrder_++;
    roots_.push_back(&object);
}

void World::BeginCreationBatch() { ++batchDepth_; }

void World::EndCreationBatch() {
    // An end without a begin is ignored, and of nested batches only the outermost end wakes the
    // objects.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<GameObject*> made;
    // Taken out before waking, so a batch opened by an Awake callback starts with an empty list of
    // its own.
    made.swap(batchRoots_);
    std::vector<GameObject*> roots;
    for (GameObject* o : made) {
        Transform* p = o->transform_->parent_;
        // Only the topmost new objects are passed on, because Wake collects what lies below them.
        // If A and its child B are both new, B's parent is unborn and only A is taken; a new
        // object under a born parent is taken itself.
        if (!o->born_ && (!p || p->gameObject().born_)) roots.push_back(o);
    }
    Wake(roots);
}

void World::CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (Transform* child : root.transform_->children_) CollectHierarchy(child->gameObject(), out);
}

void World::Wake(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) CollectHierarchy(*r, all);
    std::vector<Component*> toWake;
    for (GameObject* o : all) {
        // Marked even when inactive, so a later activation wakes the object. The marking is
        // finished for the whole set before the first Awake, so a component that a callback adds
        // to an active object here wakes immediately.
        o->born_ = true;
        if (o->activeInHierarchy_)
            for (auto& c : o->components_) toWake.push_back(c.get());
    }
    WakeComponents(toWake);
}

// Calls Awake and then Enable for one behaviour before moving to the next, so an early behaviour's
// OnEnable can run before a later one's Awake. The stable sort keeps the given order among equal
// execution orders.
void World::WakeComponents(const std::vector<Component*>& components) {
    std::vector<Ref<Behaviour>> behaviours;
    for (Component* c : components)
        if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours.emplace_back(b);
    std::stable_sort(behaviours.begin(), behaviours.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return a->Type().executionOrder < b->Type().executionOrder;
    });
    for (auto& ref : behaviours) {
        Behaviour* b = ref.Get();
        // Checked per behaviour, since a callback earlier in this loop may have destroyed it,
        // switched its object off or asked for its destruction.
        if (!b || !b->gameObject().activeInHierarchy_ || b->gameObject().destroying_) continue;
        if (!b->awakened_) {
            // Set before the call, so an Awake that switches its own object off and on again does
            // not run a second time through the nested wake.
            b->awakened_ = true;
            Guarded(*b, "Awake", [&] { b->Awake(); });
        }
        // Awake may have destroyed or disabled the behaviour, or a nested wake may already have
        // enabled it; in those cases there is nothing left to do.
        if (ref && b->enabled_ && b->gameObject().activeInHierarchy_ && !b->enableCalled_) Enable(*b);
    }
}

void World::ForEachList(Behaviour& b, bool join) {
    const ComponentType& type = b.Type();
    const PerFrameList<bool> has{{type.hasUpdate, type.hasFixedUpdate, type.hasLateUpdate}};
    for (FrameList list : kFrameLists) {
        // Only hooks the type reports take a place in a list, so a behaviour without an Update
        // costs nothing in that stage.
        if (!has[list]) continue;
        if (join) lists_[list].Join(&b);
        else lists_[list].Leave(&b);
    }
}

void World::Enable(Behaviour& b) {
    // Set before the callback, so a Disable made from inside OnEnable is not ignored. The test
    // after the callback then sees the flag cleared and joins no list.
    b.enableCalled_ = true;
    Ref<Behaviour> ref(&b);
    Guarded(b, "OnEnable", [&] { b.OnEnable(); });
    if (!ref || !b.enableCalled_) return;
    ForEachList(b, true);
    // A behaviour disabled before its Start keeps its place in the queue, so startQueued_ stops a
    // new enable from queueing it twice.
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
    }
}

void World::Disable(Behaviour& b) {
    // Pairs the callbacks: OnDisable runs only after an Enable that has not been undone yet.
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    // Leaves the lists before the callback; the other way round, a behaviour that enables itself
    // again in OnDisable would lose the places it had just taken.
    ForEachList(b, false);
    Guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::RefreshActive(GameObject& object, bool parentActive, std::vector<GameObject*>& woke,
                          std::vector<GameObject*>& slept) {
    // Active in the hierarchy means active itself and under active parents. Only objects whose
    // state flips are listed: when a parent is switched off, a child that was already off by its
    // own flag appears in neither list.
    bool now = parentActive && object.activeSelf_;
    if (now != object.activeInHierarchy_) {
        object.activeInHierarchy_ = now;
        (now ? woke : slept).push_back(&object);
    }
    for (Transform* child : object.transform_->children_) RefreshActive(child->gameObject(), now, woke, slept);
}

void World::OnActiveChanged(GameObject& object) {
    Transform* p = object.transform_->parent_;
    std::vector<GameObject*> woke, slept;
    RefreshActive(object, p ? p->gameObject().activeInHierarchy_ : true, woke, slept);
    // For an unborn object only the flags are updated; Wake reads them when the batch ends.
    if (!object.born_) return;
    for (GameObject* o : slept) {
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                Disable(*b);
                runner_.KillOwner(b->handle(), true);  // deactivation stops frame routines only
            }
        }
    }
    if (!woke.empty()) {
        std::vector<Component*> toWake;
        for (GameObject* o : woke)
            if (o->activeInHierarchy_)
                for (auto& c : o->components_) toWake.push_back(c.get());
        WakeComponents(toWake);
    }
}

void World::OnEnabledChanged(Behaviour& b) {
    GameObject& o = b.gameObject();
    // Before Awake only the enabled flag itself changes. WakeComponents reads it later, so a
    // behaviour disabled in a batch still gets Awake but no OnEnable.
    if (!o.born_ || !o.activeInHierarchy_ || !b.awakened_) return;
    if (b.enabled_) Enable(b);
    else Disable(b);
}

void World::OnComponentAdded(Component& component) {
    componentIndex_.Add(component);
    GameObject& o = component.gameObject();
    // On an unborn or inactive object the component waits for Wake or OnActiveChanged to pick it
    // up.
    if (o.born_ && o.activeInHierarchy_) WakeComponents({&component});
}

// Expects the caller to have ruled out a loop, as SetParent does. A null parent makes the object
// the last root, and it then keeps the scene it was in.
void World::Reparent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    Transform& t = *object.transform_;
    // World values are derived through the parent link, so they must be read before that link
    // changes.
    Vector3 wp = t.position();
    Quaternion wr = t.rotation();
    Vector3 ws = t.lossyScale();
    if (t.parent_) std::erase(t.parent_->children_, &t);
    else std::erase(roots_, &object);
    t.parent_ = parent ? parent->transform_ : nullptr;
    if (parent) {
        parent->transform_->children_.push_back(&t);
        std::vector<GameObject*> sub;
        CollectHierarchy(object, sub);
        for (GameObject* o : sub) o->scene_ = parent->scene_;
    } else {
        MakeRoot(object);
    }
    if (worldPositionStays) {
        t.SetPosition(wp);
        t.SetRotation(wr);
        Vector3 ps = parent ? parent->transform_->lossyScale() : Vector3(1);
        // Divides the old world scale by the new parent's per axis: 6 under a parent of 2 becomes
        // 3. An axis where the parent's scale is 0 keeps the world value instead of dividing by
        // zero.
        t.localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // A new parent counts as a change even if the local values stay equal, and localScale_ was
    // written above without its setter.
    t.MarkChanged();
    // The new parent may differ in active state, so the move itself can wake the object or put it
    // to sleep.
    OnActiveChanged(object);
}

// Counts only roots of the same scene: with roots A, B and C in scenes 1, 2 and 1, C has index 1.
// An object that is not a root gives -1.
int World::RootSiblingIndex(const GameObject& object) const {
    int i = 0;
    for (GameObject* r : roots_) {
        if (r == &object) return i;
        if (r->scene_ == object.scene_) ++i;
    }
    return -1;
}

std::vector<GameObject*> World::RootsOfScene(int scene) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (r->scene_ == scene) out.push_back(r);
    return out;
}

// Searches in objects_ order, which RemoveObject reshuffles, so among active objects sharing a
// name the one found is not tied to hierarchy or creation order. The same goes for the tag
// look-ups.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->name() == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- look-ups by type

namespace {
const GameObject* ParentOf(const GameObject* o) {
    const Transform* p = o->transform().parent();
    return p ? &p->gameObject() : nullptr;
}
int DepthOf(const GameObject* o) {
    int depth = 0;
    for (o = ParentOf(o); o; o = ParentOf(o)) ++depth;
    return depth;
}
size_t PlaceAmong(const std::vector<std::unique_ptr<Component>>& components, const Component& c) {
    return static_cast<size_t>(std::find_if(components.begin(), components.end(),
                                            [&](const auto& own) { return own.get() == &c; }) -
                               components.begin());
}
}  // namespace

std::vector<Component*> World::ObjectsOfType(std::type_index type, ComponentIndex::IsA isA, bool includeInactive) const {
    std::vector<Component*> found;
    componentIndex_.Collect(type, isA, found);
    if (!includeInactive)
        std::erase_if(found, [](const Component* c) { return !c->gameObject().activeInHierarchy_; });
    // Sorted into hierarchy order, so the result does not depend on the order in which the index
    // hands components out.
    std::sort(found.begin(), found.end(), [this](const Component* a, const Component* b) { return Precedes(*a, *b); });
    return found;
}

Component* World::FirstOfType(std::type_index type, ComponentIndex::IsA isA, bool includeInactive) const {
    std::vector<Component*> found;
    componentIndex_.Collect(type, isA, found);
    Component* first = nullptr;
    for (Component* c : found) {
        if (!includeInactive && !c->gameObject().activeInHierarchy_) continue;
        // Keeps the smallest in one pass, which gives the first element of ObjectsOfType without
        // sorting the rest.
        if (!first || Precedes(*c, *first)) first = c;
    }
    return first;
}

// Hierarchy order: roots in order, then depth first, an object's own components (in their order)
// before its children's.
bool World::Precedes(const Component& a, const Component& b) const {
    const GameObject* oa = &a.gameObject();
    const GameObject* ob = &b.gameObject();
    if (oa == ob) return PlaceAmong(oa->components_, a) < PlaceAmong(ob->components_, b);
    // Up to the same depth; when one object is the other's ancestor, the ancestor's own come first.
    int da = DepthOf(oa), db = DepthOf(ob);
    for (; da > db; --da) oa = ParentOf(oa);
    for (; db > da; --db) ob = ParentOf(ob);
    // Meeting here means one object is an ancestor of the other, and the one that did not climb is
    // the ancestor. If b sits two levels below a's object, ob climbs twice, oa stays put and the
    // answer is true.
    if (oa == ob) return &a.gameObject() == oa;
    // Up to the children of one parent (or to two roots).
    while (ParentOf(oa) != ParentOf(ob)) {
        oa = ParentOf(oa);
        ob = ParentOf(ob);
    }
    if (const GameObject* parent = ParentOf(oa)) {
        const auto& siblings = parent->transform_->children_;
        return std::find(siblings.begin(), siblings.end(), oa->transform_) <
               std::find(siblings.begin(), siblings.end(), ob->transform_);
    }
    return oa->rootOrder_ < ob->rootOrder_;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        // The delay runs on scaled time, so a time scale of 0 holds it back. destroying_ stays
        // unset, so a plain Destroy in the meantime still takes effect.
        delayedDestroy_.push_back({object->handle(), time_.time + delay, true});
        return;
    }
    // The object lives on until ProcessDestruction, but the flag turns repeated requests into
    // no-ops and keeps WakeComponents from waking it.
    object->destroying_ = true;
    pendingDestroy_.push_back(object->handle());
}

void World::Destroy(Component* component, float delay) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Warning("a Transform cannot be destroyed on its own (\"" + component->gameObject().name() + "\")");
        return;
    }
    // The same component may be queued twice; its handle no longer resolves after the first
    // removal.
    if (delay > 0) delayedDestroy_.push_back({component->handle(), time_.time + delay, false});
    else pendingComponentDestroy_.push_back(component->handle());
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyNow({object});
}

void World::DestroyImmediate(Component* component) {
    if (!component || dynamic_cast<Transform*>(component)) return;
    DestroyComponentNow(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform_->parent_) {
        Log::Warning("only root objects can be kept across scene loads; \"" + object->name() + "\" has a parent");
        return;
    }
    std::vector<GameObject*> sub;
    CollectHierarchy(*object, sub);
    // The whole subtree moves to the kept scene, so RootsOfScene no longer returns this root when
    // its former scene is unloaded.
    for (GameObject* o : sub) o->scene_ = kKeptScene;
}

void World::UnloadScene(int scene) {
    ++unloadDepth_;
    DestroyNow(RootsOfScene(scene));
    --unloadDepth_;
}

// Works in passes over the whole set: gather, mark as dying, OnDisable, OnDestroy, unhook from
// routines and lists, then free. The callbacks come while the set is still intact, so they can
// look at other objects that are going too.
void World::DestroyNow(const std::vector<GameObject*>& roots) {
    // An object asked for beside one of its parents goes with that parent's hierarchy, once.
    std::unordered_set<const GameObject*> asked;
    for (GameObject* r : roots)
        if (r && Object::IsAlive(r->handle())) asked.insert(r);
    std::unordered_set<const GameObject*> taken;  // the same object twice in the list goes once
    std::vector<GameObject*> all;
    for (GameObject* r : roots) {
        if (!r || !asked.count(r) || r->dying_ || !taken.insert(r).second) continue;
        bool underAnother = false;
        for (Transform* p = r->transform_->parent_; p && !underAnother; p = p->parent_)
            underAnother = asked.count(&p->gameObject()) > 0;
        if (!underAnother) CollectHierarchy(*r, all);
    }
    // A call made from a callback can gather a subtree that an outer call is already tearing down;
    // those objects are left to the outer call.
    std::erase_if(all, [](GameObject* o) { return o->dying_; });
    if (all.empty()) return;
    for (GameObject* o : all) {
        // The whole set is marked before the first callback, so a nested DestroyNow skips these
        // objects.
        o->dying_ = true;
        o->destroying_ = true;
    }
    // Every OnDisable of the hierarchy runs before any OnDestroy.
    for (GameObject* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) Disable(*b);
    // Walked by index, as the callbacks may add components and move the vector's storage.
    // OnDestroy goes only to behaviours that had their Awake, and destroyed_ keeps it to one call.
    for (GameObject* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()))
                if (b->awakened_ && !b->destroyed_) {
                    b->destroyed_ = true;
                    Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
                }
    for (GameObject* o : all)
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                runner_.KillOwner(b->handle(), false);
                // Disable already left the lists, but a callback may have enabled the behaviour
                // again since, and no list may keep a pointer to freed memory.
                for (auto& list : lists_) list.Leave(b);
            }
        }
    // Each list below is swept once, never once per object, so tearing down is linear in the size.
    std::erase_if(startQueue_, [](const Behaviour* b) { return b->gameObject().dying_; });
    runner_.FlushGraveyard();
    for (GameObject* r : all) {
        Transform* p = r->transform_->parent_;
        // Only a parent that survives needs its child list mended; links inside the dying set go
        // away with the objects.
        if (p && !p->gameObject().dying_) std::erase(p->children_, r->transform_);
    }
    std::erase_if(roots_, [](const GameObject* r) { return r->dying_; });
    // An object torn down inside an open batch (a failed load) must not be woken by its end.
    std::erase_if(batchRoots_, [](const GameObject* r) { return r->dying_; });
    // Children first, so no object outlives a parent it points at.
    for (auto it = all.rbegin(); it != all.rend(); ++it) RemoveObject(*it);
}

// Fills the gap with the last object instead of shifting the rest. Removing slot 1 of 4 moves the
// object from slot 3 into slot 1 and sets its index_ to 1.
void World::RemoveObject(GameObject* object) {
    for (auto& c : object->components_) componentIndex_.Remove(*c);
    size_t index = object->index_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->index_ = index;
    }
    objects_.pop_back();
    // Freed last, when objects_ and the moved object's index_ agree again.
    owned.reset();
}

void World::DestroyComponentNow(Component* component) {
    GameObject& o = component->gameObject();
    // OnDisable or OnDestroy may destroy this component or its whole object; the Ref shows that,
    // and the early return below then avoids touching either.
    Ref<Component> ref(component);
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        Disable(*b);
        if (ref && b->awakened_ && !b->destroyed_) {
            b->destroyed_ = true;
            Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
        if (!ref) return;
        runner_.KillOwner(b->handle(), false);
        for (auto& list : lists_) list.Leave(b);
        std::erase(startQueue_, b);
        runner_.FlushGraveyard();
    }
    // Looked up only now, because the callbacks may have added or removed components and shifted
    // its position.
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it != o.components_.end()) {
        componentIndex_.Remove(*component);
        o.components_.erase(it);
    }
}

void World::ProcessDestruction() {
    if (!delayedDestroy_.empty()) {
        std::vector<DelayedDestroy> keep;
        for (auto& d : delayedDestroy_) {
            Object* target = Object::Resolve(d.target);
            if (!target) continue;
            if (time_.time + kTimeEpsilon < d.due) {
                keep.push_back(d);
            } else if (d.isObject) {
                // Queues the object without a delay, so the loop below takes it in this same
                // frame.
                Destroy(static_cast<GameObject*>(target));
            } else {
                pendingComponentDestroy_.push_back(d.target);
            }
        }
        delayedDestroy_.swap(keep);
    }
    // Callbacks run here can ask for more destruction, so the loop goes on until both queues stay
    // empty. Within a round single components go before whole objects.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Handle> components;
        // Swapped out first, so requests made by the callbacks land in a fresh list for the next
        // round rather than in the one being walked.
        components.swap(pendingComponentDestroy_);
        for (Handle h : components)
            if (auto* c = static_cast<Component*>(Object::Resolve(h))) DestroyComponentNow(c);
        std::vector<Handle> objects;
        objects.swap(pendingDestroy_);
        std::vector<GameObject*> roots;
        for (Handle h : objects)
            if (auto* o = static_cast<GameObject*>(Object::Resolve(h))) roots.push_back(o);
        DestroyNow(roots);
    }
}

// ---------------------------------------------------------------- the frame

void World::RunStarts() {
    // A Start may create or enable further behaviours; they are queued anew and started by the
    // next round of this same call.
    while (!startQueue_.empty()) {
        std::vector<Behaviour*> queue;
        queue.swap(startQueue_);
        std::stable_sort(queue.begin(), queue.end(), [](const Behaviour* a, const Behaviour* b) {
            return a->Type().executionOrder < b->Type().executionOrder;
        });
        // The references are taken before the first Start runs, so a behaviour destroyed by an
        // earlier one reads as null.
        std::vector<Ref<Behaviour>> refs(queue.begin(), queue.end());
        for (auto& ref : refs) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            // Cleared even when Start is skipped below, so a behaviour that is disabled now can be
            // queued again by its next Enable.
            b->startQueued_ = false;
            if (b->started_ || !b->enableCalled_) continue;
            b->started_ = true;
            Guarded(*b, "Start", [&] { b->Start(); });
        }
    }
}

void World::EnableProfile(bool on) {
    // Turning profiling on twice keeps the existing profile; turning it off discards it.
    if (!on) profile_.reset();
    else if (!profile_) profile_ = std::make_unique<FrameProfile>();
}

void World::Step(float realDt) {
    if (inFrame_) {
        Log::Error("World::Step was called from inside frame " + std::to_string(time_.frameCount) +
                   " (from a callback, a routine or a system); the call is refused");
        return;
    }
    inFrame_ = true;
    // The destructor clears the flag however the function is left, so an exception cannot leave
    // later frames refused.
    struct FrameEnds {
        bool& inFrame;
        ~FrameEnds() { inFrame = false; }
    } frameEnds{inFrame_};
    MakeCurrent();
    // Written as a negated comparison so that NaN fails it along with negative values. The frame
    // still runs, with no time passing.
    if (!(realDt >= 0) || !std::isfinite(realDt)) realDt = 0;
    FrameProfile* profile = profile_.get();
    const FrameProfile::Clock::time_point frameStart = profile ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point{};
    FrameProfile::Lap lap(profile);

    // 1. Clocks, input for the frame, pending Starts, joins of the per-frame lists.
    time_.frameStartTime = time_.time;
    time_.frameStartUnscaledTime = time_.unscaledTime;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    // The cap applies before the scale: with a maximum of 1/3, a 0.5 second frame at scale 2
    // advances scaled time by about 0.667, while unscaled time advances by the full 0.5.
    time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
    time_.frameDeltaTime = time_.deltaTime;
    time_.time += time_.deltaTime;
    input_.BeginFrame();
    RunStarts();
    // Merged after the Starts, so behaviours they enabled can take part in this frame's updates.
    for (auto& list : lists_) list.MergePending();
    lap.Mark(FrameStage::Start);

    // 2. Fixed steps: FixedUpdate, then physics and its contact callbacks, then fixed-step waits.
    //    Inside a fixed step the frame time reads the fixed step.
    fixedAccumulator_ += time_.deltaTime;
    // Runs as many whole steps as fit and carries the rest over: at a step of 0.02, a frame of
    // 0.05 runs two and leaves 0.01, and the next such frame runs three. The time scale is tested
    // before each step, so a callback that sets it to 0 stops the remaining ones.
    while (time_.timeScale > 0 && fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        runner_.BeginFixedStep();
        BehaviourList& fixed = lists_[FrameList::FixedUpdate];
        // The size is read again on each pass and an entry may be null. A behaviour that is
        // enabled but not yet started is passed over.
        for (size_t i = 0; i < fixed.size(); ++i)
            if (Behaviour* b = fixed.at(i); b && b->started_) Guarded(*b, "FixedUpdate", [&] { b->FixedUpdate(); });
        for (WorldSystem* s : Systems()) GuardedStage(*s, "OnFixedStep", [&] { s->OnFixedStep(time_.fixedDeltaTime); });
        runner_.ResumeAfterFixedStep();
        time_.inFixedStep = false;
        // Code outside the fixed step must read the frame's own scaled time again.
        time_.deltaTime = time_.frameDeltaTime;
    }
    lap.Mark(FrameStage::FixedSteps);

    // 3. Update.
    BehaviourList& update = lists_[FrameList::Update];
    for (size_t i = 0; i < update.size(); ++i)
        if (Behaviour* b = update.at(i); b && b->started_) Guarded(*b, "Update", [&] { b->Update(); });
    lap.Mark(FrameStage::Update);

    // 4. Resumptions: frame routines, async tasks and timed calls that are due.
    runner_.ResumeDue();
    lap.Mark(FrameStage::Resumptions);

    // 5. Navigation agents, then animators (animation events fire here).
    for (WorldSystem* s : Systems()) GuardedStage(*s, "OnAdvance", [&] { s->OnAdvance(time_.deltaTime); });
    lap.Mark(FrameStage::Advance);

    // 6. LateUpdate.
    BehaviourList& late = lists_[FrameList::LateUpdate];
    for (size_t i = 0; i < late.size(); ++i)
        if (Behaviour* b = late.at(i); b && b->started_) Guarded(*b, "LateUpdate", [&] { b->LateUpdate(); });
    lap.Mark(FrameStage::LateUpdate);

    // 7. Draw (in the window program), then end-of-frame waits.
    for (WorldSystem* s : Systems()) GuardedStage(*s, "OnDraw", [&] { s->OnDraw(); });
    runner_.ResumeEndOfFrame();
    lap.Mark(FrameStage::DrawAndEndOfFrame);

    // 8. Deferred destruction, then queued scene loads.
    ProcessDestruction();
    // Compacted here, after the loops that walk these lists by index are done.
    for (auto& list : lists_) list.Compact();
    for (WorldSystem* s : Systems()) GuardedStage(*s, "OnFrameEnd", [&] { s->OnFrameEnd(); });
    lap.Mark(FrameStage::FrameEnd);
    if (profile) profile->EndFrame(std::chrono::duration<double>(FrameProfile::Clock::now() - frameStart).count());
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::RunFor(double seconds, float dt) {
    // Rounded rather than cut off: 1 second at 0.1f divides to slightly under 10, which would
    // otherwise lose a frame.
    int frames = static_cast<int>(std::llround(seconds / dt));
    StepFrames(frames, dt);
}

}  // namespace engine
