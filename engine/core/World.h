#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/FrameList.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"
#include "engine/routines/CoroutineRunner.h"

namespace engine {

// The scene that objects kept across scene loads belong to.
constexpr int kKeptScene = -1;

// Owns every game object and runs the frame. One frame is World::Step; its stages, in order, are
// the engine's whole timing model.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static helpers (Time, Input, Instantiate) use: the last one made or stepped.
    static World* Current();
    void MakeCurrent();

    // ---- objects
    // Outside a creation batch the object wakes at once (it has only its Transform so far).
    GameObject* CreateGameObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Objects made while a batch is open stay asleep until EndCreationBatch, which wakes them all
    // (Awake, OnEnable) in start-up priority order, then hierarchy order. Batches nest.
    void BeginCreationBatch();
    void EndCreationBatch();
    // Wakes the given roots now (used by loaders that made objects inside an open batch).
    void Wake(const std::vector<GameObject*>& roots);

    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Root objects only; on a child it warns and does nothing.
    void DontDestroyOnLoad(GameObject* object);

    GameObject* Find(std::string_view name) const;  // first active object with that name
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The components that are a T (a class or an interface) on active objects, or on every object
    // with `includeInactive`, in hierarchy order: roots in order, each object's own components
    // before its children's, depth first. They come from the index of live components, so a
    // look-up costs what it finds (and the inactive ones of its type it skips), not a walk over
    // every object.
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        return dynamic_cast<T*>(FirstOfType(typeid(T), &ComponentIndex::Is<T>, includeInactive));
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Component*> found = ObjectsOfType(typeid(T), &ComponentIndex::Is<T>, includeInactive);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::vector<GameObject*> RootsOfScene(int scene) const;
    size_t objectCount() const { return objects_.size(); }

    // ---- scenes (the scene manager builds on these)
    int activeScene() const { return activeScene_; }
    void SetActiveScene(int scene) { activeScene_ = scene; }
    // Tears a scene down completely: OnDisable of all its objects, then OnDestroy, then removal.
    void UnloadScene(int scene);
    // True while a scene is being unloaded or the world torn down: destruction that is not gameplay.
    bool isUnloading() const { return unloadDepth_ > 0 || tearingDown_; }

    // ---- the frame
    // One frame. A call from inside a frame (a script stepping its own world) is refused with an
    // error: the stages would run inside one of their own.
    void Step(float realDt);
    bool inFrame() const { return inFrame_; }
    // The frame profile (FrameProfile.h): off by default; while on, every frame records its stages.
    void EnableProfile(bool on);
    FrameProfile* profile() { return profile_.get(); }
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    void RunFor(double seconds, float dt = 1.0f / 60.0f);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Input& input() { return input_; }
    CoroutineRunner& runner() { return runner_; }

    // Engine services (physics, navigation, animation, scenes) live in the world as systems.
    template <class S>
    S& GetSystem() {
        auto it = systemIndex_.find(typeid(S));
        if (it != systemIndex_.end()) return static_cast<S&>(*it->second);
        auto system = std::make_unique<S>(*this);
        S& ref = *system;
        AddSystem(typeid(S), std::move(system));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systemIndex_.find(typeid(S));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // ---- used by GameObject, Behaviour and Transform
    void Reparent(GameObject& object, GameObject* parent, bool worldPositionStays);
    int RootSiblingIndex(const GameObject& object) const;
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Behaviour& behaviour);
    void OnComponentAdded(Component& component);

private:
    struct DelayedDestroy {
        Handle target;
        double due;
        bool isObject;
    };
    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
    std::vector<Component*> ObjectsOfType(std::type_index type, ComponentIndex::IsA isA, bool includeInactive) const;
    Component* FirstOfType(std::type_index type, ComponentIndex::IsA isA, bool includeInactive) const;
    bool Precedes(const Component& a, const Component& b) const;
    void MakeRoot(GameObject& object);
    std::vector<WorldSystem*> Systems() const;
    void RefreshActive(GameObject& object, bool parentActive, std::vector<GameObject*>& woke,
                       std::vector<GameObject*>& slept);
    void WakeComponents(const std::vector<Component*>& components);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) const;
    void RunStarts();
    void ProcessDestruction();
    void DestroyNow(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Component* component);
    void RemoveObject(GameObject* object);
    void ForEachList(Behaviour& b, bool join);

    TimeState time_;
    Input input_;
    CoroutineRunner runner_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    uint64_t nextRootOrder_ = 0;  // roots_ is in the order of GameObject::rootOrder_
    ComponentIndex componentIndex_;
    int activeScene_ = 0;
    int batchDepth_ = 0;
    std::vector<GameObject*> batchRoots_;

    PerFrameList<BehaviourList> lists_{
        {BehaviourList(FrameList::Update), BehaviourList(FrameList::FixedUpdate), BehaviourList(FrameList::LateUpdate)}};
    std::vector<Behaviour*> startQueue_;
    std::vector<Handle> pendingDestroy_;
    std::vector<Handle> pendingComponentDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;
    bool tearingDown_ = false;
    int unloadDepth_ = 0;
    bool inFrame_ = false;
    std::unique_ptr<FrameProfile> profile_;
};

}  // namespace engine
