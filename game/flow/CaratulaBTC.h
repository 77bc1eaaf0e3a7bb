#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace DefaultNamespace {

class BtcEventAsset;

// The level's coin counter on the HUD: every coin picked up in this level counts one, flashes the
// coin's eyes and spins it.
class CaratulaBTC : public engine::Behaviour {
    PB_COMPONENT(CaratulaBTC)
public:
    int btcs = 0;
    engine::Ref<engine::Text> btcTxt;
    engine::Ref<engine::Animator> eyesBTC;
    engine::Ref<engine::Animator> btc;
    std::shared_ptr<BtcEventAsset> btcEventAsset;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void HashState(engine::StateHasher& h) const override;

    void OnBTCGrabbed();
};

}  // namespace DefaultNamespace
