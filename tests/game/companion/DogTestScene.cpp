/*
 * Builds the small world that the companion tests share: a navigation floor with a block in the
 * middle, a player and, on request, a dog with its gifts and call button. SetUp must run first, as
 * MakeDog points the dog at the player. MakeDog then fills the dog, button and gift members that
 * the accessors and tests rely on, and RunUntil moves time forward frame by frame.
 */
#include "tests/game/companion/DogTestScene.h"

#include <string>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/ui/Button.h"

namespace CompanionTest {

namespace {
std::shared_ptr<engine::AnimatorControllerAsset> ContentController(const std::string& name) {
    return engine::AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/" + name + ".json");
}
}  // namespace

void DogScene::SetUp() {
    // Layers and the random seed are set outside the world object, so a new world alone would not
    // bring them back to a known state.
    engine::Layers::ResetToDefaults();
    engine::Random::InitState(5);
    world.MakeCurrent();
    engine::NavMeshGeometry floor;
    floor.AddBox(engine::Vector3(0, -0.5f, 0), engine::Vector3(30, 0.5f, 30), engine::Quaternion(1, 0, 0, 0), true);
    // AddBox takes a centre and half extents, so the block spans -3 to 3 in x and z and rises from
    // 0 to kBlockTop. The player at (12, 0, 12) stands clear of it.
    floor.AddBox(engine::Vector3(0, kBlockTop / 2, 0), engine::Vector3(3, kBlockTop / 2, 3), engine::Quaternion(1, 0, 0, 0),
                 false);
    ASSERT_TRUE(world.GetSystem<engine::NavigationSystem>().Build(floor));
    player = world.CreateGameObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(engine::Vector3(12, 0, 12));
}

// firstTime and laterTime are ranges in seconds; equal ends such as (5, 5) give an exact wait.
void DogScene::MakeDog(engine::Vector2 firstTime, engine::Vector2 laterTime, int giftCount, const engine::Vector3& at) {
    world.BeginCreationBatch();
    gifts = std::make_shared<DefaultNamespace::ObjectCollectionAsset>();
    engine::GameObject* prototypes = world.CreateGameObject("Prototipos");
    // The gift prototypes sit under an inactive parent, and their tag is the one Gifts() looks up.
    // A giftCount of 0 leaves the collection empty.
    prototypes->SetActive(false);
    for (int i = 0; i < giftCount; ++i) {
        engine::GameObject* gift = world.CreateGameObject("Gift" + std::to_string(i), prototypes);
        gift->SetTag("Gift");
        gifts->objectsData.emplace_back(gift);
    }

    engine::GameObject* root = world.CreateGameObject("Firulais");
    root->transform().SetPosition(at);
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->speed = 6.5f;
    agent->radius = 0.3f;
    agent->acceleration = 20;
    engine::GameObject* body = world.CreateGameObject("Model", root);
    auto* animator = body->AddComponent<engine::Animator>();
    animator->SetController(ContentController("Firulais"));
    auto* bark = root->AddComponent<engine::AudioSource>();
    bark->SetPlayOnAwake(false);
    dog = root->AddComponent<DefaultNamespace::Firulais>();
    dog->navigationAgent = agent;
    dog->player = &player->transform();
    dog->dogModel = body;
    dog->animator = animator;
    dog->audioSource = bark;
    dog->randomTimeToAppearFirstTime = firstTime;
    dog->randomTimeToAppear = laterTime;
    dog->SetPickupsCollection(gifts);
    // Called by hand once the fields are filled in, as nothing is loaded from a template here.
    dog->OnValidate();

    engine::GameObject* call = world.CreateGameObject("LlamarPerro");
    call->AddComponent<engine::Animator>()->SetController(ContentController("DogButton"));
    auto* clickable = call->AddComponent<engine::Button>();
    call->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    button = call->AddComponent<DefaultNamespace::CallDogButton>();
    button->firulais = dog;
    button->callButton = clickable;
    button->callDogButtonSource = call->GetComponent<engine::AudioSource>();
    clickable->onClick.Add(button, &DefaultNamespace::CallDogButton::CallDog);
    world.EndCreationBatch();
}

// Valid only after MakeDog, which sets dog.
engine::GameObject* DogScene::model() const { return dog->dogModel.Get(); }

std::vector<engine::GameObject*> DogScene::Gifts() const { return world.FindGameObjectsWithTag("Gift"); }

// 5 s gives at most 300 steps, with the condition tested before each one and again at the end.
bool DogScene::RunUntil(const std::function<bool()>& done, double seconds) {
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
        if (done()) return true;
        world.Step(kFrame);
    }
    return done();
}

double DogScene::Now() const { return world.time().time; }

}  // namespace CompanionTest
