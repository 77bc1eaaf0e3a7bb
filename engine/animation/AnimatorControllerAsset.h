#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/data/Asset.h"

namespace engine {

// An animator controller as a data asset, so that an Animator's "controller" field can name its file:
//   {"controller": {"asset": "assets/anim/Player.json"}}
// The file is the controller format of AnimatorController.h; a "type": "AnimatorControllerAsset" key
// at the top is allowed and ignored. Every Animator that names the file shares the one controller.
class AnimatorControllerAsset : public Asset {
    PB_ASSET(AnimatorControllerAsset)
public:
    AnimatorControllerAsset() = default;
    explicit AnimatorControllerAsset(std::shared_ptr<const AnimatorController> controller);

    // Parses the document; throws FieldError naming the file (path(), when set) and the field.
    void Load(const Json& document, LoadContext& ctx) override;
    // Reads, parses and loads `path` without a scene loader (tools and tests); throws FieldError.
    static std::shared_ptr<AnimatorControllerAsset> LoadFile(const std::string& path);

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void SetController(std::shared_ptr<const AnimatorController> controller) { controller_ = std::move(controller); }

private:
    void Parse(const Json& document);

    std::shared_ptr<const AnimatorController> controller_;
};

}  // namespace engine
