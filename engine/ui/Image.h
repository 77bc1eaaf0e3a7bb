#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Sprite.h"

namespace engine {

// A UI picture: a sprite tinted by a colour (its alpha fades it), drawn filled up to fillAmount.
// Authored fields: "sprite" (asset), "color" (default white), "fillAmount" (0..1, default 1),
// "raycastTarget" (default true: the image takes the pointer and covers what lies beneath it).
class Image : public Behaviour {
    PB_COMPONENT(Image)
public:
    void Describe(Fields& f) override;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float fillAmount() const;       // clamped to 0..1, NaN reads as 0
    void SetFillAmount(float fill);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_;
    float fillAmount_ = 1.0f;
    bool raycastTarget_ = true;
};

}  // namespace engine
