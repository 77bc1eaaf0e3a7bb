// The arena played in a window, as a person would: keys and fingers pushed into SDL's event queue,
// pictures of frames written and read back. Run under Xvfb, or offscreen where there is no display.

#include "app/WindowPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/PlaySession.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/flow/FakeLoading.h"
#include "game/player/PlayerCombat.h"
#include "tests/game/GameContent.h"

namespace {

using engine::Picture;

// Every test has its own directory for pictures, recordings and saved data. The tests open a
// window, then play a run through it, pushing SDL events from a callback that runs once a frame.
class WindowPlayerTest : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    std::string dir = ::testing::TempDir() + "pocketbrawl-window-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The seed is fixed at 3 and no bot is set, so input comes from the events a test pushes;
    // tests that want the bot turn it on themselves.
    app::PlayOptions Arena(double seconds) const {
        app::PlayOptions o;
        o.scene = "Arena";
        o.seed = 3;
        o.quiet = true;
        o.dataDir = dir;
        o.seconds = seconds;
        return o;
    }

    // A missing window is a non-fatal failure here because gtest's fatal checks need a function
    // returning void. Callers must therefore assert the pointer before using it.
    std::unique_ptr<app::WindowPlayer> Open(std::optional<std::string> screenshot = {}, double at = 0) {
        app::WindowPlayOptions o;
        o.window.offscreen = !engine::Window::DisplayPresent();
        o.paced = false;
        o.screenshot = screenshot;
        o.at = at;
        std::string error;
        auto w = app::WindowPlayer::Open(o, error);
        EXPECT_TRUE(w) << error;
        return w;
    }

    // Runs the arena in `window`, calling `each` with the world before every frame's input is read.
    app::PlayResult Play(app::WindowPlayer& window, app::PlayOptions options,
                         std::function<void(engine::World&, uint64_t frame)> each) {
        app::PlayHooks hooks;
        window.Attach(hooks);
        // Attach has filled in the window's own input hook. It is copied before being replaced and
        // captured by value, so the wrapper calls the window's hook and not itself.
        auto person = hooks.person;
        uint64_t frame = 0;
        hooks.person = [&, person](engine::World& world, app::InputFrame& input) {
            // Running the test's step before the window reads input means that events pushed at
            // frame N count for frame N already.
            if (each) each(world, frame);
            ++frame;
            person(world, input);
        };
        return app::Play(options, hooks);
    }
};

void PushKey(Uint32 type, SDL_Keycode key) {
    // SDL_PushEvent copies the event, so a local one is enough; fields not set stay zero.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID id, engine::Vector2 topLeftPixels, const engine::UiScreen& screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, not pixels: on a 1280 wide screen,
    // pixel 640 becomes 0.5.
    e.tfinger.x = topLeftPixels.x / screen.width();
    e.tfinger.y = topLeftPixels.y / screen.height();
    SDL_PushEvent(&e);
}

void PushMouseButton(Uint32 type, engine::Vector2 topLeftPixels) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // Mouse events, unlike finger events, carry whole window pixels.
    e.button.x = static_cast<Sint32>(topLeftPixels.x);
    e.button.y = static_cast<Sint32>(topLeftPixels.y);
    SDL_PushEvent(&e);
}

engine::Button* ButtonNamed(engine::World& world, const std::string& name) {
    for (auto* b : world.FindObjectsOfType<engine::Button>())
        if (b->gameObject().name() == name) return b;
    // Scenes without the button are normal here, for example while a run is still in the menu, so
    // callers check for null.
    return nullptr;
}

std::array<int, 3> Rgb(const Picture& p, int x, int y) {
    const uint8_t* px = p.At(x, y);
    return {px[0], px[1], px[2]};
}

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(WindowPlayerTest, AfterTwoSecondsOfWalkingThePictureShowsTheGroundTheCharacterAndTheHud) {
    const std::string shot = dir + "/arena.png";
    auto window = Open(shot, 2.0);
    ASSERT_TRUE(window);
    engine::Vector3 start{0.0f}, end{0.0f}, onScreen{0.0f};
    engine::ScreenRect fire;
    // A failed ASSERT_TRUE in this callback returns from the callback, not from the test, so the
    // run goes on with the failure recorded.
    app::PlayResult r = Play(*window, Arena(2.0), [&](engine::World& world, uint64_t frame) {
        engine::GameObject* player = world.FindWithTag("Player");
        ASSERT_TRUE(player);
        if (frame == 0) {
            start = player->transform().position();
            // No key up follows, so W stays held for the whole run.
            PushKey(SDL_KEYDOWN, SDLK_w);  // walk away from the camera, which follows
        }
        // These are overwritten on each frame, so after the run they describe the last frame, the
        // one nearest to the picture taken at 2.0 seconds.
        end = player->transform().position();
        auto& screen = world.GetSystem<engine::UiScreen>();
        onScreen = engine::DrawingCamera(world)->WorldToScreenPoint(end + engine::Vector3(0, 0.9f, 0), screen.width(),
                                                                    screen.height());
        if (auto* b = ButtonNamed(world, "Fire")) fire = screen.RectOf(b->gameObject());
    });
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(window->screenshotTaken()) << window->error();
    EXPECT_GT(glm::distance(start, end), 4.0f) << "two seconds of walking";

    Picture p;
    std::string error;
    ASSERT_TRUE(Picture::LoadPng(shot, p, &error)) << error;
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // The ground: green below the horizon, left of the buttons.
    auto ground = Rgb(p, 640, 650);
    EXPECT_GT(ground[1], ground[0] + 20) << "the ground is green";
    EXPECT_GT(ground[1], ground[2] + 20);
    // The character: its white body where the camera sees it (screen y up, picture y down).
    const int cx = static_cast<int>(onScreen.x), cy = p.height - static_cast<int>(onScreen.y);
    ASSERT_TRUE(cx > 0 && cx < p.width && cy > 0 && cy < p.height);
    int white = 0;  // its lit side, at least
    for (int y = cy - 12; y <= cy + 12; ++y)
        for (int x = cx - 12; x <= cx + 12; ++x) {
            auto c = Rgb(p, x, y);
            // The weakest channel must exceed 180, which excludes strong colours such as the green
            // ground. The box is 25 by 25, and more than 30 of its 625 pixels must pass.
            white += std::min({c[0], c[1], c[2]}) > 180;
        }
    EXPECT_GT(white, 30) << "the white character at " << cx << ", " << cy;
    // The HUD: the red fire button in its corner.
    auto button = Rgb(p, static_cast<int>(fire.x + 10), static_cast<int>(fire.y + 10));
    // The sample lies 10 pixels in from the corner of the button's rectangle; strong red with weak
    // green and blue tells the button from the scene behind.
    EXPECT_GT(button[0], 150);
    EXPECT_LT(button[1], 90);
    EXPECT_LT(button[2], 90);
}

TEST_F(WindowPlayerTest, ThePauseKeyStopsTheSceneAndAgainGoesOn) {
    auto window = Open();
    ASSERT_TRUE(window);
    double pausedAt = 0, pausedLater = 0, resumedLater = 0;
    engine::Vector3 pausedWhere{0.0f}, stillThere{0.0f};
    app::PlayResult r = Play(*window, Arena(3.0), [&](engine::World& world, uint64_t frame) {
        engine::GameObject* player = world.FindWithTag("Player");
        // W is held from the start and not released, so the character would move during the pause
        // if input still acted on it.
        if (frame == 0) PushKey(SDL_KEYDOWN, SDLK_w);
        if (frame == 30) {
            PushKey(SDL_KEYDOWN, SDLK_p);
            PushKey(SDL_KEYUP, SDLK_p);
        }
        // The sample is taken two frames after the press, when the pause has to be in effect.
        if (frame == 32) {
            pausedAt = world.time().time;
            pausedWhere = player->transform().position();
        }
        if (frame == 90) {
            pausedLater = world.time().time;
            stillThere = player->transform().position();
            PushKey(SDL_KEYDOWN, SDLK_p);
            PushKey(SDL_KEYUP, SDLK_p);
        }
        if (frame == 150) resumedLater = world.time().time;
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(pausedAt, 0.0);
    EXPECT_EQ(pausedLater, pausedAt) << "scaled time stands still";
    EXPECT_EQ(stillThere, pausedWhere) << "held W moves nobody while paused";
    // Frames 90 to 150 are 60 frames, or one second; the margin of 0.05 allows for about three
    // frames in which the pause is still being lifted.
    EXPECT_NEAR(resumedLater - pausedLater, 1.0, 0.05) << "a second press goes on";
}

TEST_F(WindowPlayerTest, AFingerOnTheFireButtonFiresWhileItStaysDown) {
    auto window = Open();
    ASSERT_TRUE(window);
    // firingAfterLift starts as true and the others as false, so a run that ends before the frames
    // that set them fails the test.
    bool firingWhileDown = false, firingAfterLift = true, pressed = false;
    app::PlayResult r = Play(*window, Arena(2.0), [&](engine::World& world, uint64_t frame) {
        auto& screen = world.GetSystem<engine::UiScreen>();
        engine::Button* fire = ButtonNamed(world, "Fire");
        ASSERT_TRUE(fire);
        const engine::Vector2 centre = screen.RectOf(fire->gameObject()).center();
        auto* combat = world.FindFirstObjectOfType<DefaultNamespace::PlayerCombat>();
        // The same finger id, 4, is used for down and up, so that both events belong to one touch.
        if (frame == 10) PushFinger(SDL_FINGERDOWN, 4, centre, screen);
        if (frame == 60) {
            pressed = fire->isPressed();
            firingWhileDown = combat->routineIsWorking();
            PushFinger(SDL_FINGERUP, 4, centre, screen);
        }
        // Ten frames are left after the lift for the firing routine to finish.
        if (frame == 70) firingAfterLift = combat->routineIsWorking();
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(firingWhileDown);
    EXPECT_FALSE(firingAfterLift);
}

TEST_F(WindowPlayerTest, AFingerOnTheStickWalksTheCharacter) {
    auto window = Open();
    ASSERT_TRUE(window);
    engine::Vector3 start{0.0f}, end{0.0f};
    float stickX = 0;
    app::PlayResult r = Play(*window, Arena(1.5), [&](engine::World& world, uint64_t frame) {
        auto& screen = world.GetSystem<engine::UiScreen>();
        engine::GameObject* player = world.FindWithTag("Player");
        // Pixels here count down from the top, so this is 150 from the left and 150 up from the
        // bottom edge.
        const engine::Vector2 thumb(150, screen.height() - 150);
        if (frame == 5) {
            start = player->transform().position();
            PushFinger(SDL_FINGERDOWN, 9, thumb, screen);
        }
        // The finger lands first and moves a frame later; the 60 pixels to the right are what
        // deflects the stick.
        if (frame == 6) PushFinger(SDL_FINGERMOTION, 9, thumb + engine::Vector2(60, 0), screen);
        if (frame == 60) {
            end = player->transform().position();
            // The largest value over all joysticks is taken, so the test need not know which one
            // the thumb caught.
            for (auto* s : world.FindObjectsOfType<engine::VirtualJoystick>()) stickX = std::max(stickX, s->horizontal());
        }
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(stickX, 0.5f) << "the thumb pushed the shown stick to the right";
    EXPECT_GT(glm::distance(start, end), 2.0f);
}

TEST_F(WindowPlayerTest, TwoPicturesOfOneSeedAndFrameAreTheSameByteForByte) {
    std::string files[2] = {dir + "/a.png", dir + "/b.png"};
    for (const std::string& file : files) {
        // A new window is opened for each picture and closed at the end of the pass, so the second
        // run inherits nothing from the first window.
        auto window = Open(file, 1.5);
        ASSERT_TRUE(window);
        app::PlayOptions o = Arena(1.5);
        o.bot = true;
        ASSERT_TRUE(Play(*window, o, nullptr).ok);
        ASSERT_TRUE(window->screenshotTaken());
    }
    const std::string a = Bytes(files[0]), b = Bytes(files[1]);
    // Bytes returns an empty string for a file it cannot open, and two of those would be equal;
    // the size check rules that out.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b);
}

TEST_F(WindowPlayerTest, AReplayInTheWindowEndsWhereTheRecordedRunEnded) {
    const std::string recording = dir + "/run.json";
    app::PlayOptions o = Arena(3.0);
    o.bot = true;
    o.record = recording;
    // This run has no window, so an equal hash below shows that playing it back in one leaves the
    // game state untouched.
    app::PlayResult recorded = app::Play(o);
    ASSERT_TRUE(recorded.ok) << recorded.error;

    auto window = Open();
    ASSERT_TRUE(window);
    app::PlayOptions replay;
    replay.replay = recording;
    replay.quiet = true;
    replay.dataDir = dir;
    app::PlayResult watched = Play(*window, replay, nullptr);
    ASSERT_TRUE(watched.ok) << watched.error;
    EXPECT_EQ(watched.summary.frames, recorded.summary.frames);
    EXPECT_EQ(watched.summary.hash, recorded.summary.hash);
}

TEST_F(WindowPlayerTest, EscapeLeavesTheRun) {
    auto window = Open();
    ASSERT_TRUE(window);
    app::PlayResult r = Play(*window, Arena(10.0), [&](engine::World&, uint64_t frame) {
        if (frame == 20) PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.summary.outcome, "left");
    // Out of 600 possible frames in 10 seconds, the run must end within ten frames of the key at
    // frame 20.
    EXPECT_LT(r.summary.frames, 30u);
}


TEST_F(WindowPlayerTest, TheMenuShowsItsButtonsWithTheirLabels) {
    const std::string shot = dir + "/menu.png";
    auto window = Open(shot, 1.0);
    ASSERT_TRUE(window);
    app::PlayOptions o = Arena(1.0);
    o.scene = "Menu";
    std::vector<engine::ScreenRect> buttons;  // picture pixels, y down, as the UI lays them out
    app::PlayResult r = Play(*window, o, [&](engine::World& world, uint64_t) {
        auto& screen = world.GetSystem<engine::UiScreen>();
        // Cleared on each frame so that the last frame's rectangles are what remains; otherwise
        // the list would keep growing and the count of 3 after the run would fail.
        buttons.clear();
        for (const char* name : {"Jugar", "Niveles", "Salir"})
            if (engine::Button* b = ButtonNamed(world, name)) buttons.push_back(screen.RectOf(b->gameObject()));
    });
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(window->screenshotTaken()) << window->error();
    ASSERT_EQ(buttons.size(), 3u);
    Picture p;
    std::string error;
    ASSERT_TRUE(Picture::LoadPng(shot, p, &error)) << error;
    for (const engine::ScreenRect& b : buttons) {
        ASSERT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= p.width && b.y + b.height <= p.height)
            << "every button of the menu is on the picture";
        // A dark face, and its light label across the middle.
        auto face = Rgb(p, static_cast<int>(b.x + 4), static_cast<int>(b.y + 4));
        EXPECT_LT(face[0], 100);
        EXPECT_LT(face[1], 100);
        int light = 0;
        const int y = static_cast<int>(b.y + 0.5f * b.height);
        // Red above 200 marks a label pixel: the face checked above stays under 100, so more than
        // 5 along the middle row means text.
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.width); ++x) light += Rgb(p, x, y)[0] > 200;
        EXPECT_GT(light, 5) << "the label across the button";
    }
}

TEST_F(WindowPlayerTest, AClickOnJugarAtTheMenuLeadsIntoTheFirstLevelWithItsHud) {
    const std::string shot = dir + "/level.png";
    auto window = Open(shot, 12.0);
    ASSERT_TRUE(window);
    app::PlayOptions o = Arena(12.0);
    o.scene = "Menu";
    engine::ScreenRect fire;
    std::string scene;
    app::PlayResult r = Play(*window, o, [&](engine::World& world, uint64_t frame) {
        auto& screen = world.GetSystem<engine::UiScreen>();
        if (frame == 30) {
            engine::Button* jugar = ButtonNamed(world, "Jugar");
            ASSERT_TRUE(jugar);
            const engine::ScreenRect b = screen.RectOf(jugar->gameObject());
            const engine::Vector2 centre(b.x + 0.5f * b.width, b.y + 0.5f * b.height);
            // A click is a press and a release at the same point, both pushed in this frame.
            PushMouseButton(SDL_MOUSEBUTTONDOWN, centre);
            PushMouseButton(SDL_MOUSEBUTTONUP, centre);
        }
        scene = world.GetSystem<engine::SceneManager>().activeSceneName();
        if (engine::Button* b = ButtonNamed(world, "Fire")) fire = screen.RectOf(b->gameObject());
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(scene, "Level_1");
    ASSERT_TRUE(window->screenshotTaken()) << window->error();
    ASSERT_GT(fire.width, 0.0f);
    Picture p;
    std::string error;
    ASSERT_TRUE(Picture::LoadPng(shot, p, &error)) << error;
    // The HUD over the street: the red fire button, and the street's grey in the middle below.
    auto button = Rgb(p, static_cast<int>(fire.x + 10), static_cast<int>(fire.y + 10));
    EXPECT_GT(button[0], 150);
    EXPECT_LT(button[1], 90);
    auto street = Rgb(p, p.width / 2, p.height - 30);
    // Grey has nearly equal channels, so red and blue may differ by less than 40; the limit of 140
    // on red then keeps it a dark grey.
    EXPECT_LT(std::abs(street[0] - street[2]), 40) << "grey";
    EXPECT_LT(street[0], 140);
}

TEST_F(WindowPlayerTest, TheLoadingScreenShowsOneOfItsPictures) {
    const std::string shot = dir + "/loading.png";
    auto window = Open(shot, 2.3);
    ASSERT_TRUE(window);
    app::PlayOptions o = Arena(2.3);
    o.scene = "Menu";
    o.bot = true;
    o.presses = {"Jugar"};  // the menu waits a second, then the loading screen covers the load
    bool loading = false;
    // The flag is overwritten on each frame and so holds the state at the end of the run, about
    // when the picture is taken.
    app::PlayResult r = Play(*window, o, [&](engine::World&, uint64_t) { loading = DefaultNamespace::FakeLoading::IsBusy(); });
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(loading) << "the picture is taken under the loading screen";
    ASSERT_TRUE(window->screenshotTaken()) << window->error();
    Picture p;
    std::string error;
    ASSERT_TRUE(Picture::LoadPng(shot, p, &error)) << error;
    // Every picture is a dark sky over a darker street, where the image alone would be white.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{p.width / 2, 10}, std::pair{5, p.height - 5}}) {
        // Three points are sampled, two at the top and one at the bottom left, and even the
        // brightest channel must stay below 140, which a plain white image would fail.
        auto c = Rgb(p, x, y);
        EXPECT_LT(std::max({c[0], c[1], c[2]}), 140) << x << ", " << y;
    }
}

TEST_F(WindowPlayerTest, AClickOnTheMenusExitButtonClosesTheWindowsRun) {
    auto window = Open();
    ASSERT_TRUE(window);
    app::PlayOptions o = Arena(30.0);
    o.scene = "Menu";
    app::PlayResult r = Play(*window, o, [&](engine::World& world, uint64_t frame) {
        if (frame != 10) return;
        engine::Button* salir = ButtonNamed(world, "Salir");
        ASSERT_TRUE(salir);
        const engine::Vector2 centre = world.GetSystem<engine::UiScreen>().RectOf(salir->gameObject()).center();
        PushMouseButton(SDL_MOUSEBUTTONDOWN, centre);
        PushMouseButton(SDL_MOUSEBUTTONUP, centre);
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary.outcome, "left");
    // Play was allowed 30 seconds, so ending under 5 shows that the click on Salir stopped the
    // run.
    EXPECT_LT(r.summary.simSeconds, 5.0);
}

}  // namespace
