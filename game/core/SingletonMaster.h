#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace Save {

// The base of a component of which one instance may exist at a time; T is the subclass itself
// (class SaveGame : public SingletonMaster<SaveGame>). The subclass registers itself with
// PB_COMPONENT / PB_REGISTER_COMPONENT and, if it describes fields, calls this Describe first.
template <class T>
class SingletonMaster : public engine::Behaviour {
public:
    // Weak, so a destroyed instance reads as none and the next one to wake takes its place.
    static inline engine::Ref<T> Instance;

    // Authored: the instance survives scene loads (root objects only; the world warns on a child).
    bool dontDestroyOnLoad = true;

    // A subclass that overrides it calls the base first. A duplicate's object is destroyed at the
    // end of the frame, so the subclass's own steps still run for it.
    void Awake() override {
        if (Instance) {
            world().Destroy(&gameObject());
            return;
        }
        Instance = engine::Ref<T>(static_cast<T*>(this));
        if (dontDestroyOnLoad) world().DontDestroyOnLoad(&gameObject());
    }

    void Describe(engine::Fields& f) override { f.Field("dontDestroyOnLoad", dontDestroyOnLoad); }
};

}  // namespace Save
