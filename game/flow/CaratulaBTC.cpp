/*
 * Counts coin pickups announced by a shared event asset and shows the count on the HUD. CanvasWin
 * later reads the same number.
 */
#include "game/flow/CaratulaBTC.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/StateHasher.h"
#include "engine/ui/Text.h"
#include "game/combat/BtcEventAsset.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(CaratulaBTC)

void CaratulaBTC::Describe(engine::Fields& f) {
    f.Field("btcs", btcs);
    f.Field("btcTxt", btcTxt);
    f.Field("eyesBTC", eyesBTC);
    f.Field("btc", btc);
    f.Field("btcEventAsset", btcEventAsset);
}

void CaratulaBTC::Awake() {
    if (btcEventAsset) btcEventAsset->AddListener(this, &CaratulaBTC::OnBTCGrabbed);
}

void CaratulaBTC::OnDestroy() {
    // The asset is shared and can outlive this component, so the listener must be taken off before
    // the object is gone.
    if (btcEventAsset) btcEventAsset->RemoveListener(this, &CaratulaBTC::OnBTCGrabbed);
}

void CaratulaBTC::HashState(engine::StateHasher& h) const { h.Add(static_cast<int64_t>(btcs)); }

void CaratulaBTC::OnBTCGrabbed() {
    if (auto* eyes = eyesBTC.Get()) eyes->Play("Lazer");
    if (auto* coin = btc.Get()) coin->Play("Rotar");
    // The count rises even if the animators or the label are not set, and it rises before the text
    // is written so that the label shows the new total.
    btcs += 1;
    if (auto* text = btcTxt.Get()) text->SetText(std::to_string(btcs));
}

}  // namespace DefaultNamespace
