#pragma once

#include "engine/core/Event.h"
#include "engine/data/Asset.h"

namespace DefaultNamespace {

// The coin-collected event shared by every scene. The asset lives for the whole run, so listeners
// remove themselves when their object is destroyed.
class BtcEventAsset : public engine::Asset {
    PB_ASSET(BtcEventAsset)
public:
    BtcEventAsset();

    engine::Event<> OnGrabBTC;

    // A listener is a receiver and one of its methods; the same pair removes it again.
    template <class T>
    void AddListener(T* receiver, void (T::*grabListener)()) {
        OnGrabBTC.Add(receiver, grabListener);
    }
    template <class T>
    void RemoveListener(T* receiver, void (T::*grabListener)()) {
        OnGrabBTC.Remove(receiver, grabListener);
    }
    void Invoke();
};

}  // namespace DefaultNamespace
