/*
 * Copies the current bullet and grenade counts into the HUD texts each frame. Whether the grenade
 * objects are shown is decided once, in Awake.
 */
#include "game/player/AmmoView.h"

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(AmmoView)

void AmmoView::Describe(engine::Fields& f) {
    f.Field("ammoTxt", ammoTxt);
    f.Field("granadesTxt", granadesTxt);
    f.Field("dataToDeactivate", dataToDeactivate);
    f.Field("playerData", playerData);
}

void AmmoView::Awake() {
    // The starting count decides, not the current one: a player who throws the last grenade sees
    // 0, not a hidden display.
    if (!playerData || playerData->startGranades != 0) return;
    for (auto& object : dataToDeactivate)
        if (auto* o = object.Get()) o->SetActive(false);
}

void AmmoView::Update() {
    if (!playerData) return;
    if (auto* t = ammoTxt.Get()) t->SetText(std::to_string(playerData->currentBullets));
    if (auto* t = granadesTxt.Get()) t->SetText(std::to_string(playerData->currentGranades));
}

}  // namespace DefaultNamespace
