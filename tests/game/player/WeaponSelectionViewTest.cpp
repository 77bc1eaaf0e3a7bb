/*
 * Checks the weapon panel from click to picture: a button changes the weapon in the selection, and
 * the view shows the sprite of the new one. The view also fades the picture while its canvas group
 * is not interactable. The panel is wired by hand on top of a full combat scene, so the real
 * selection answers the clicks.
 */
#include "game/player/WeaponSelectionView.h"

#include <gtest/gtest.h>

#include "CombatTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

using combattest::CombatScene;
using combattest::kDt;
using namespace engine;
using DefaultNamespace::WeaponSelectionView;

namespace {
// The fields are plain pointers to components that belong to the scene's world, so they are valid
// as long as the scene is.
struct Panel {
    CombatScene s;
    Button* right = nullptr;
    Button* left = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    Panel() {
        // The sprite names differ so that a test can tell from the image which weapon is shown.
        s.pistol->weaponSprite = std::make_shared<Sprite>("Pistola", Vector2(64, 64));
        s.rifle->weaponSprite = std::make_shared<Sprite>("Rifle", Vector2(64, 64));
        s.bat->weaponSprite = std::make_shared<Sprite>("Bate", Vector2(64, 64));
        // The batch holds back waking until the view has its selection, buttons, image and group.
        s.world.BeginCreationBatch();
        GameObject* controls = s.world.CreateGameObject("Controles");
        group = controls->AddComponent<CanvasGroup>();
        right = s.world.CreateGameObject("Derecha", controls)->AddComponent<Button>();
        left = s.world.CreateGameObject("Izquierda", controls)->AddComponent<Button>();
        image = s.world.CreateGameObject("Imagen", controls)->AddComponent<Image>();
        auto* view = s.world.CreateGameObject("Arma")->AddComponent<WeaponSelectionView>();
        view->weaponSelection = s.selection;
        view->rightButton = right;
        view->leftButton = left;
        view->weaponImage = image;
        view->canvasGroup = group;
        s.world.EndCreationBatch();
    }
};
}  // namespace

TEST(WeaponSelectionView, TheButtonsChangeTheWeaponAndThePictureFollows) {
    Panel p;
    p.right->Click();
    EXPECT_EQ(p.s.selection->currentWeapon.Get(), static_cast<DefaultNamespace::WeaponBase*>(p.s.rifle));
    ASSERT_NE(p.image->sprite(), nullptr);
    EXPECT_EQ(p.image->sprite()->name(), "Rifle");
    p.left->Click();
    // The first click goes back from the rifle to the pistol, the second wraps round to the bat at
    // the end of the list.
    p.left->Click();
    EXPECT_EQ(p.s.selection->currentWeapon.Get(), static_cast<DefaultNamespace::WeaponBase*>(p.s.bat));
    EXPECT_EQ(p.image->sprite()->name(), "Bate");
}

TEST(WeaponSelectionView, ThePictureDimsWhileItsPanelTakesNoInput) {
    Panel p;
    p.s.world.Step(kDt);
    EXPECT_EQ(p.image->color(), (Color{1, 1, 1, 1}));
    p.group->SetInteractable(false);
    // The colour is checked after a step, which gives the view a frame to notice the group's new
    // state.
    p.s.world.Step(kDt);
    EXPECT_EQ(p.image->color(), (Color{1, 1, 1, 0.34f}));
    p.group->SetInteractable(true);
    p.s.world.Step(kDt);
    EXPECT_EQ(p.image->color(), (Color{1, 1, 1, 1}));
}
