/*
 * Builds the chase out of separate pieces in code and then plays it frame by frame. SetUp lays the
 * floor, the camera rig and a switched-off template chicken; the Make functions add the rest and,
 * apart from MakeChicken, keep what they build in the fixture's members. Later pieces are wired
 * from those members, so the farmer comes first, then the points, then the house; a piece not yet
 * made is left unwired. RunUntil advances the world up to a time limit, and WalkTo steers the
 * farmer on top of it through the input axes.
 */
#include "tests/game/bonus/ChaseTestScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/Player.h"

namespace ChaseTest {

using engine::Vector3;

namespace {
// Takes the bare name of an animator file: "Chicken" loads assets/animators/Chicken.json below the
// content folder.
std::shared_ptr<engine::AnimatorControllerAsset> ContentController(const std::string& name) {
    return engine::AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/" + name + ".json");
}
// Works only while the game's layer names are applied, which the fixture's `content` member sees
// to before SetUp runs.
int Layer(const char* name) { return engine::Layers::NameToLayer(name); }
}  // namespace

void ChaseScene::SetUp() {
    engine::Random::InitState(11);
    world.MakeCurrent();
    world.BeginCreationBatch();
    engine::GameObject* ground = world.CreateGameObject("Suelo");
    ground->SetLayer(Layer("Ground"));
    // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, the height at which the
    // tests place the farmer and the chickens.
    ground->transform().SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(80, 1, 80));
    rig = world.CreateGameObject("CameraRig");
    // The rig is turned a quarter circle about y, so pushing the stick up does not mean walking
    // toward +z. WalkTo has to convert its direction for this reason.
    rig->transform().SetRotation(engine::Rotation::Euler(28, -90, 0));
    engine::GameObject* prototypes = world.CreateGameObject("Prototipos");
    // Switched off before the template chicken is put below it, so the template itself never joins
    // the chase.
    prototypes->SetActive(false);
    world.EndCreationBatch();
    // Called after the batch above is closed, because MakeChicken opens and closes one of its own.
    prototype = &MakeChicken(Vector3(0, 0, 0), prototypes)->gameObject();
}

BonusLevel::PlayerBL* ChaseScene::MakeFarmer(const Vector3& at) {
    world.BeginCreationBatch();
    engine::GameObject* root = world.CreateGameObject("Granjero");
    root->SetTag("Player");
    root->SetLayer(Layer("Player"));
    root->transform().SetPosition(at);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(70);
    // Keeps the capsule from tipping over while leaving it free to turn about y.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    // Half the height, which puts the bottom of the capsule at the object's origin, the farmer's
    // feet.
    capsule->SetCenter(Vector3(0, 0.9f, 0));
    root->AddComponent<engine::Animator>()->SetController(ContentController("PlayerBL"));
    farmer = root->AddComponent<BonusLevel::PlayerBL>();
    // Matches the layer of a chicken's model, not the Sensor layer that carries its wide sphere.
    farmer->layerMask = engine::LayerMask::Of(Layer("Chicken"));
    farmer->cameraTransform = &rig->transform();
    farmer->movementVelocity = 5.5f;
    farmer->rotationVelocity = 10;
    farmer->grabRadius = 1.0f;
    engine::GameObject* arms = world.CreateGameObject("GallinaEnBrazos", root);
    arms->SetActive(false);
    farmer->chickenGrabbed = arms;
    engine::GameObject* confetti = world.CreateGameObject("Confeti", root);
    confetti->SetActive(false);
    farmer->confetti = confetti;
    world.EndCreationBatch();
    return farmer;
}

BonusLevel::ChickensPointsBL* ChaseScene::MakePoints(const std::vector<Vector3>& at) {
    world.BeginCreationBatch();
    engine::GameObject* root = world.CreateGameObject("Puntos");
    // The children are created in the order of `at`, and tests rely on that order when they index
    // points().
    for (size_t i = 0; i < at.size(); ++i)
        world.CreateGameObject("Punto" + std::to_string(i), root)->transform().SetPosition(at[i]);
    points = root->AddComponent<BonusLevel::ChickensPointsBL>();
    points->pointParent = &root->transform();
    // Without an earlier MakeFarmer the points get no player.
    if (farmer) points->player = &farmer->transform();
    world.EndCreationBatch();
    return points;
}

// A chicken is two objects. The root carries the logic and a 3 m trigger sphere on the Sensor
// layer; the child carries the model's small capsule on the Chicken layer. Hiding the child
// therefore takes away what can be seen and grabbed while the root goes on running.
BonusLevel::ChickenBL* ChaseScene::MakeChicken(const Vector3& at, engine::GameObject* parent) {
    world.BeginCreationBatch();
    engine::GameObject* root = world.CreateGameObject("Gallina", parent);
    root->SetLayer(Layer("Sensor"));
    root->transform().SetPosition(at);
    // Kinematic, so the chicken is moved by its own code and not by gravity or pushes.
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* sense = root->AddComponent<engine::SphereCollider>();
    sense->SetIsTrigger(true);
    sense->SetRadius(3);
    root->AddComponent<engine::Animator>()->SetController(ContentController("Chicken"));
    root->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    auto* chicken = root->AddComponent<BonusLevel::ChickenBL>();
    chicken->audioSource = root->GetComponent<engine::AudioSource>();
    chicken->velocity = 3.2f;
    chicken->rotVelocity = 2.2f;
    engine::GameObject* model = world.CreateGameObject("Modelo", root);
    model->SetLayer(Layer("Chicken"));
    auto* grab = model->AddComponent<engine::CapsuleCollider>();
    grab->SetRadius(0.3f);
    grab->SetHeight(0.6f);
    grab->SetCenter(Vector3(0, 0.3f, 0));
    chicken->objectsToDeactivate.emplace_back(model);
    world.EndCreationBatch();
    return chicken;
}

// `minutes` goes unchanged into timeRemaining, which counts seconds: three minutes are passed as
// 180. Call it after MakeFarmer and MakePoints, whose results it hands to the end and the house.
ChickenHouse* ChaseScene::MakeHouse(const Vector3& at, int nests, float minutes, int toWin) {
    world.BeginCreationBatch();
    engine::GameObject* hud = world.CreateGameObject("HUD");
    engine::GameObject* controlsObject = world.CreateGameObject("Controles", hud);
    controls = controlsObject->AddComponent<engine::CanvasGroup>();
    timerLabel = world.CreateGameObject("Tiempo", hud)->AddComponent<engine::Text>();
    counterLabel = world.CreateGameObject("Contador", hud)->AddComponent<engine::Text>();
    counterLabel->SetText("0/" + std::to_string(toWin));
    winScreen = world.CreateGameObject("Ganaste", hud)->AddComponent<engine::CanvasGroup>();
    loseScreen = world.CreateGameObject("Perdiste", hud)->AddComponent<engine::CanvasGroup>();
    // Both end screens start invisible and let input through, so neither covers the controls
    // before there is a result.
    for (engine::CanvasGroup* screen : {winScreen, loseScreen}) {
        screen->SetAlpha(0);
        screen->SetInteractable(false);
        screen->SetBlocksRaycasts(false);
    }

    engine::GameObject* finalObject = world.CreateGameObject("Final");
    end = finalObject->AddComponent<EndGame>();
    end->playerBL = farmer;
    end->winCanvasGroup = winScreen;
    end->loseCanvasGroup = loseScreen;
    end->generalCanvas = controls;

    engine::GameObject* coop = world.CreateGameObject("Gallinero");
    coop->SetLayer(Layer("Sensor"));
    coop->transform().SetPosition(at);
    auto* door = coop->AddComponent<engine::BoxCollider>();
    door->SetIsTrigger(true);
    door->SetSize(Vector3(3, 2, 4));
    // Raised by half its height, so the trigger stands on the floor and reaches 1.5 m to each side
    // in x and 2 m in z.
    door->SetCenter(Vector3(0, 1, 0));
    engine::GameObject* nestParent = world.CreateGameObject("Nidos");
    // Two columns, 4 and 6 m to the -x side and clear of the trigger, with rows 2 m apart. Nest 3
    // has 3 % 2 = 1 and 3 / 2 = 1, which puts it at x -6 and z 0 from the coop.
    for (int i = 0; i < nests; ++i)
        world.CreateGameObject("Nido" + std::to_string(i), nestParent)
            ->transform()
            .SetPosition(at + Vector3(-4.0f - static_cast<float>(i % 2) * 2, 0, -2.0f + static_cast<float>(i / 2) * 2));
    house = coop->AddComponent<ChickenHouse>();
    house->timer = timerLabel;
    house->chickenCounter = counterLabel;
    house->chickensPointsBL = points;
    house->chickenBL = engine::TemplateRef(prototype);
    house->endGame = end;
    house->dentPointsParent = &nestParent->transform();
    house->timeRemaining = minutes;
    house->grabbedChickenToWin = toWin;
    world.EndCreationBatch();
    return house;
}

bool ChaseScene::RunUntil(const std::function<bool()>& done, double seconds) {
    // The limit is counted in whole frames, so 0.5 seconds allow 30 steps. The condition is tested
    // before each step; if it already holds, the world does not move.
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
        if (done()) return true;
        world.Step(kFrame);
    }
    // Looks once more, since the last step may have been the one that met the condition.
    return done();
}

void ChaseScene::Stick(float h, float v) {
    world.input().SetAxis("Horizontal", h);
    world.input().SetAxis("Vertical", v);
}

bool ChaseScene::WalkTo(const Vector3& target, float reach, double seconds) {
    bool ok = RunUntil(
        [&] {
            // Worked out afresh every frame, as the farmer's position changes under way. Arrival
            // is judged on the horizontal distance, so a difference in height does not matter.
            Vector3 to = target - farmer->transform().position();
            if (engine::Vec3::HorizontalDistance(target, farmer->transform().position()) < reach) return true;
            // Turns the world direction into stick axes as seen from the camera rig.
            engine::Vector2 s = Script::Player::StickToward(rig->transform(), to);
            Stick(s.x, s.y);
            return false;
        },
        seconds);
    // Lets go of the stick on arrival and on timeout alike, so the farmer is not still being
    // pushed when the caller steps on.
    Stick(0, 0);
    return ok;
}

std::vector<BonusLevel::ChickenBL*> ChaseScene::LooseChickens() const {
    std::vector<BonusLevel::ChickenBL*> out;
    // Leaves out chickens in the farmer's arms and those already in a nest.
    for (BonusLevel::ChickenBL* c : world.FindObjectsOfType<BonusLevel::ChickenBL>())
        if (!c->isDelivered() && !c->isGrabbed()) out.push_back(c);
    return out;
}

}  // namespace ChaseTest
