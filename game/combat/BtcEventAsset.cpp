/*
 * Gives the coin event a do-nothing handler on construction; Invoke raises it for the listeners.
 */
#include "game/combat/BtcEventAsset.h"

namespace DefaultNamespace {

PB_REGISTER_ASSET(BtcEventAsset)

BtcEventAsset::BtcEventAsset() {
    OnGrabBTC.Add("idle", [] {});
}

void BtcEventAsset::Invoke() { OnGrabBTC.Invoke(); }

}  // namespace DefaultNamespace
