#include "app/WindowPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <thread>

#include "app/PlaySession.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/platform/FrameDraw.h"
#include "engine/platform/FramePacer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "app/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/flow/GameEnding.h"
#include "game/flow/PauseMenu.h"

namespace app {

namespace {

// How far a stick's handle travels: half its rectangle's shorter side, at most 90 pixels (a
// movable stick's rectangle is the whole region where a thumb may come down).
float StickRadius(const engine::ScreenRect& r) { return std::min(90.0f, 0.5f * std::min(r.width, r.height)); }

}  // namespace

std::unique_ptr<WindowPlayer> WindowPlayer::Open(const WindowPlayOptions& options, std::string& error) {
    std::unique_ptr<WindowPlayer> p(new WindowPlayer());
    p->options_ = options;
    p->window_ = engine::Window::Open(options.window, error);
    if (!p->window_) return nullptr;
    if (!p->scene_.Init(error)) return nullptr;
    if (!p->ui_.Init(PB_FONT_FILE, error)) return nullptr;
    if (options.sound) {
        std::string reason;
        if (!p->sound_.Open(reason)) engine::Log::Info("sound: no audio device opens (" + reason + "); playing silent");
    }
    return p;
}

void WindowPlayer::Attach(PlayHooks& hooks) {
    hooks.run = [this](engine::World& world, const RunSettings& settings, const RunHooks& run) {
        return Run(world, settings, run);
    };
    hooks.person = [this](engine::World& world, InputFrame& frame) { AddPersonInput(world, frame); };
}

void WindowPlayer::TogglePause(engine::World& world) {
    if (pausedTimeScale_) {
        world.time().timeScale = *pausedTimeScale_;
        pausedTimeScale_.reset();
    } else {
        pausedTimeScale_ = world.time().timeScale;
        world.time().timeScale = 0.0f;
    }
}

void WindowPlayer::AddPersonInput(engine::World& world, InputFrame& frame) {
    for (const std::string& key : input_.keys()) frame.keys.insert(key);
    for (const std::string& key : input_.TakePresses()) {
        if (key == "escape") {
            leave_ = true;
        } else if (key == "p") {
            // A level's pause menu reads the key itself; elsewhere the window stops the clock.
            if (!world.FindFirstObjectOfType<DefaultNamespace::PauseMenu>()) TogglePause(world);
        } else if (key == "g") {
            frame.buttons.insert(InputDriver::kGrenade);
        }
        // A tap that began and ended between two frames still counts for one frame.
        frame.keys.insert(key);
    }
    frame.keys.erase("escape");
    world.GetSystem<engine::UiScreen>().SetScreenSize(static_cast<float>(window_->width()),
                                                      static_cast<float>(window_->height()));
    for (const engine::WindowInput::PointerEvent& e : input_.TakePointerEvents()) HandlePointer(world, e);
    for (const auto& [id, finger] : fingers_) {
        if (finger.fire) frame.buttons.insert(InputDriver::kFire);
        if (!finger.stick.IsNull()) {
            frame.axes[InputDriver::kStickX] = finger.value.x;
            frame.axes[InputDriver::kStickY] = finger.value.y;
        }
    }
    // The cursor as the game wants it (a free camera locks it for mouse looks).
    const engine::Input& in = world.input();
    if (in.cursorLocked() != cursorLocked_) {
        cursorLocked_ = in.cursorLocked();
        window_->SetRelativeMouse(cursorLocked_);
    }
    if (in.cursorVisible() != cursorVisible_) {
        cursorVisible_ = in.cursorVisible();
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
    const engine::Vector2 motion = input_.TakeMouseMotion();
    // A mouse look reads about one unit per ten pixels, as a stick pushed fully reads one.
    if (motion.x != 0.0f) frame.axes["Mouse X"] = motion.x * 0.1f;
    if (motion.y != 0.0f) frame.axes["Mouse Y"] = motion.y * 0.1f;
}

void WindowPlayer::HandlePointer(engine::World& world, const engine::WindowInput::PointerEvent& e) {
    using Kind = engine::WindowInput::PointerEvent::Kind;
    auto& screen = world.GetSystem<engine::UiScreen>();
    const engine::Vector2 at(e.position.x, screen.height() - e.position.y);  // the UI counts y down
    if (e.kind == Kind::Down) {
        Finger f;
        engine::GameObject* hit = screen.Raycast(at);
        engine::VirtualJoystick* stick = hit ? hit->GetComponentInParent<engine::VirtualJoystick>() : nullptr;
        if (stick && stick->isActiveAndEnabled()) {
            const engine::ScreenRect r = screen.RectOf(stick->gameObject());
            f.stick = engine::Ref<engine::GameObject>(&stick->gameObject());
            f.radius = std::max(1.0f, StickRadius(r));
            // A movable stick comes to the finger; the others stay where they are drawn.
            f.origin = stick->variant() == engine::VirtualJoystick::Variant::Movable ? at : r.center();
        } else if (engine::Button* b = screen.ButtonAt(at)) {
            b->PointerDown();
            f.button = engine::Ref<engine::Button>(b);
        } else if (!hit && e.id == engine::WindowInput::kMouseFinger) {
            f.fire = true;
        }
        fingers_[e.id] = f;
    }
    auto it = fingers_.find(e.id);
    if (it == fingers_.end()) return;
    Finger& f = it->second;
    if (!f.stick.IsNull()) {
        const engine::Vector2 d = (at - f.origin) / f.radius;
        f.value = engine::Vector2(d.x, -d.y);
        if (glm::length(f.value) > 1.0f) f.value = glm::normalize(f.value);
    }
    if (e.kind == Kind::Up) {
        if (engine::Button* b = f.button.Get()) {
            const bool taken = b->isPressed();
            b->PointerUp();
            if (taken && screen.ButtonAt(at) == b) b->Click();
        }
        fingers_.erase(it);
    }
}

void WindowPlayer::Draw(engine::World& world) {
    const int w = window_->width(), h = window_->height();
    engine::DrawList list = engine::DrawList::Collect(world);
    engine::SceneView view;
    if (engine::Camera* camera = engine::DrawingCamera(world))
        view = engine::SceneView::FromCamera(*camera, h > 0 ? static_cast<float>(w) / h : 1.0f);
    scene_.Draw(list, view, w, h);

    auto& screen = world.GetSystem<engine::UiScreen>();
    screen.SetScreenSize(static_cast<float>(w), static_cast<float>(h));
    engine::UiDrawList::Sources sources;
    sources.atlas = &ui_.atlas();
    sources.hasPicture = [this](const std::string& sprite) { return ui_.HasPicture(sprite); };
    for (const auto& [id, finger] : fingers_)
        if (engine::GameObject* stick = finger.stick.Get()) sources.stickBase[stick] = finger.origin;
    ui_.Draw(engine::UiDrawList::Collect(screen, sources), w, h);
}

RunSummary WindowPlayer::Run(engine::World& world, const RunSettings& given, const RunHooks& hooks) {
    RunSettings settings = given;
    const int fps = settings.fps;
    std::optional<uint64_t> shotFrame;
    if (options_.screenshot) {
        // The frame whose end is `at` seconds into the run (the first frame for 0).
        const uint64_t n = static_cast<uint64_t>(std::llround(options_.at * fps));
        shotFrame = n > 0 ? n - 1 : 0;
        if (!settings.seconds || *settings.seconds * fps < static_cast<double>(*shotFrame + 1))
            settings.seconds = static_cast<double>(*shotFrame + 1) / fps;
    }
    const double limit = settings.seconds.value_or(settings.defaultLimit);
    // A person plays until they leave; runs for pictures and tests keep the headless limit.
    const bool person = options_.paced && !settings.seconds;
    const uint64_t maxFrames = person ? UINT64_MAX : static_cast<uint64_t>(limit * fps + 0.5);
    // Once the outcome is decided, a person still sees its panel for a few seconds.
    const uint64_t linger = options_.paced ? static_cast<uint64_t>(3 * fps) : 0;
    std::optional<uint64_t> endAt;
    const float dt = 1.0f / static_cast<float>(fps);

    uint64_t frame = 0;
    auto& draw = world.GetSystem<engine::FrameDraw>();
    draw.draw = [&] {
        Draw(world);
        if (shotFrame && frame == *shotFrame && !screenshotTaken_) {
            engine::Picture picture = window_->ReadPixels();
            if (picture.SavePng(*options_.screenshot, &error_)) screenshotTaken_ = true;
            else engine::Log::Error("screenshot: " + error_);
        }
    };

    engine::Application::ClearQuitRequest();
    engine::FramePacer pacer(1.0 / fps);
    const double wallStart = WallSeconds();
    RunSummary summary;
    for (; frame < maxFrames; ++frame) {
        for (const SDL_Event& e : window_->PollEvents()) input_.Handle(e, window_->width(), window_->height());
        // Closing the window, or the game's own way out (the menu's exit button).
        if (input_.quitRequested() || engine::Application::quitRequested()) leave_ = true;
        if (hooks.beforeFrame) hooks.beforeFrame(frame);
        if (leave_) {
            if (summary.outcome.empty()) summary.outcome = "left";
            break;
        }
        world.Step(dt);
        window_->Swap();
        if (sound_.isOpen()) sound_.Update(world);
        if (hooks.outcome && !endAt) {
            const std::optional<std::string> o = hooks.outcome();
            if (o && summary.outcome.empty()) {
                summary.outcome = *o;
                // A story level ends on its own panels, whose buttons lead on (the next level, a
                // retry, the menu): there a person plays on until they leave.
                if (!(person && world.FindFirstObjectOfType<DefaultNamespace::GameEnding>(true))) endAt = frame + linger;
            }
        }
        // A run for a picture goes on to the frame asked for, however the game ended before it.
        if (endAt && frame >= *endAt && (!shotFrame || screenshotTaken_)) {
            ++frame;
            break;
        }
        if (options_.paced) {
            const double wait = pacer.Next(WallSeconds());
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    draw.draw = nullptr;
    if (summary.outcome.empty()) summary.outcome = "timeout";
    summary.frames = frame;
    summary.simSeconds = world.time().unscaledTime;
    summary.wallSeconds = WallSeconds() - wallStart;
    summary.hash = engine::StateHasher::HashWorld(world);
    return summary;
}

}  // namespace app
