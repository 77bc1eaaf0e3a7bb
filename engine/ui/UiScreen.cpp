/*
 * Lays out the widgets under the enabled canvases and routes the pointer to buttons. DrawOrder
 * walks the world afresh on each call, gathers one layer per canvas and sorts the layers; Raycast
 * reads that list from its end, and ButtonAt climbs from the widget hit to a button. PointFor and
 * the pointer methods build on ButtonAt. Besides the screen size, the only state kept between
 * calls is the pressed button, which PointerDown sets and PointerUp consumes.
 */
#include "engine/ui/UiScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

namespace {

Canvas* EnabledCanvasOn(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled()) return canvas;
    return nullptr;
}

// One enabled component that wants the pointer is enough: an image that is no raycast target does
// not cancel a button on the same object.
bool TakesPointer(const GameObject& object) {
    bool target = false;
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(b)) target = target || image->raycastTarget();
        else if (dynamic_cast<Button*>(b) || dynamic_cast<Slider*>(b) || dynamic_cast<VirtualJoystick*>(b)) target = true;
    }
    return target && CanvasGroup::BlocksRaycastsAt(object);
}

struct Layer {
    int sortOrder;
    size_t hierarchyIndex;
    std::vector<UiScreen::Widget> widgets;
};

// Walks one canvas's objects depth first; a nested canvas starts a layer of its own.
void CollectCanvas(const GameObject& object, const ScreenRect& parentRect, Layer& layer, std::vector<Layer>& layers,
                   size_t& counter) {
    for (Transform* childTransform : object.transform().children()) {
        GameObject& child = childTransform->gameObject();
        // Skipping an inactive child also skips everything below it, since the walk never
        // descends.
        if (!child.activeInHierarchy()) continue;
        auto* rect = child.GetComponent<UiRect>();
        const ScreenRect r = rect ? rect->Place(parentRect) : parentRect;
        if (Canvas* nested = EnabledCanvasOn(child)) {
            // The index is taken before descending, because the inner canvases are pushed to
            // `layers` first. If canvas A holds canvas B with an equal sort order, A gets 0 and B
            // gets 1; B is stored first, yet the sort puts A beneath B.
            Layer inner{nested->sortOrder(), counter++, {}};
            inner.widgets.push_back({&child, r, TakesPointer(child)});
            CollectCanvas(child, r, inner, layers, counter);
            layers.push_back(std::move(inner));
            continue;
        }
        layer.widgets.push_back({&child, r, TakesPointer(child)});
        CollectCanvas(child, r, layer, layers, counter);
    }
}

void FindCanvases(const GameObject& object, const ScreenRect& screen, std::vector<Layer>& layers, size_t& counter) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = EnabledCanvasOn(object)) {
        Layer layer{canvas->sortOrder(), counter++, {}};
        // A canvas found from the roots covers the whole screen, so its widgets are placed against
        // the screen rectangle.
        layer.widgets.push_back({const_cast<GameObject*>(&object), screen, TakesPointer(object)});
        CollectCanvas(object, screen, layer, layers, counter);
        layers.push_back(std::move(layer));
        return;
    }
    for (Transform* child : object.transform().children()) FindCanvases(child->gameObject(), screen, layers, counter);
}

}  // namespace

void UiScreen::SetScreenSize(float width, float height) {
    // Written as `>=` so that NaN fails the test as well and becomes 1.
    width_ = width >= 1.0f ? width : 1.0f;
    height_ = height >= 1.0f ? height : 1.0f;
}

std::vector<UiScreen::Widget> UiScreen::DrawOrder() const {
    std::vector<Layer> layers;
    size_t counter = 0;
    for (GameObject* root : world_.roots()) FindCanvases(*root, screen(), layers, counter);
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.hierarchyIndex < b.hierarchyIndex;
    });
    std::vector<Widget> out;
    for (Layer& layer : layers)
        for (Widget& w : layer.widgets) out.push_back(w);
    return out;
}

ScreenRect UiScreen::RectOf(const GameObject& object) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o;) {
        if (EnabledCanvasOn(*o)) break;
        chain.push_back(o);
        Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    ScreenRect r = screen();
    // The chain was gathered from the object upwards. It is walked backwards because each
    // rectangle needs its parent's to be placed first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* rect = (*it)->GetComponent<UiRect>()) r = rect->Place(r);
    return r;
}

GameObject* UiScreen::Raycast(Vector2 point) const {
    const std::vector<Widget> widgets = DrawOrder();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->takesPointer && it->rect.Contains(point)) return it->object;
    return nullptr;
}

Button* UiScreen::ButtonAt(Vector2 point) const {
    GameObject* hit = Raycast(point);
    if (!hit) return nullptr;
    // The nearest button decides alone: if it is not reachable the answer is null, and no button
    // further up is tried.
    Button* button = hit->GetComponentInParent<Button>();
    return button && button->IsReachable() ? button : nullptr;
}

std::optional<Vector2> UiScreen::PointFor(const Button& button) const {
    if (!button.IsReachable()) return std::nullopt;
    const Vector2 centre = RectOf(button.gameObject()).center();
    // Uses the same lookup as a real press, so an overlay or another button lying over the centre
    // gives no point.
    if (ButtonAt(centre) != &button) return std::nullopt;
    return centre;
}

Button* UiScreen::PointerDown(Vector2 point) {
    Button* button = ButtonAt(point);
    if (!button || !button->PointerDown()) return nullptr;
    pressed_ = Ref<Button>(button);
    return button;
}

Button* UiScreen::PointerUp(Vector2 point) {
    Button* button = pressed_.Get();
    // Cleared before the button's own code runs, so each release ends the press, even one that
    // clicks nothing.
    pressed_ = Ref<Button>();
    if (!button) return nullptr;
    Ref<Button> held(button);
    button->PointerUp();
    // PointerUp may destroy the button, so `held` is tested before it is used again. A release
    // away from the button lets it up without a click.
    if (held && ButtonAt(point) == button && button->Click()) return button;
    return nullptr;
}

Button* UiScreen::Tap(Vector2 point) {
    // A press that takes no button stops here, so the release cannot click a button held from an
    // earlier press.
    if (!PointerDown(point)) return nullptr;
    return PointerUp(point);
}

}  // namespace engine
