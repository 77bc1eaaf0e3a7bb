/*
 * Spawns enemies in batches and waits between batches as the respawn mode asks. Validation first
 * turns down bad number pairs and templates whose copies would spawn copies; Start then launches
 * SpawnRoutine, which fills the placement table and loops: draw a batch size, call SpawnOne until
 * the count reaches it, wait, repeat. SpawnOne copies a random template, subscribes to its death
 * and places it. A counted death comes back through Result_OnDeath, which lowers
 * currentEnemiesSpawned_, the number that the batch loop and two of the waits read. The subscribed
 * copies sit in counted_ so that OnDestroy can take the handlers off them.
 */
#include "game/enemies/EnemySpawner.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateFile.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Wait.h"
#include "game/combat/Health.h"
#include "game/core/Helper.h"
#include "game/enemies/Enemy.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(EnemySpawner)

using engine::Vector3;

namespace {

// An enemy warps its own agent; any other copy is put there directly.
template <class E>
void WarpEnemy(E& enemy, const Vector3& point) {
    // The choice is made at compile time and needs the template: in an ordinary function a missing
    // SetPosition would be a compile error instead of selecting the other branch.
    if constexpr (requires { enemy.SetPosition(point); })
        enemy.SetPosition(point);
    else
        enemy.transform().SetPosition(point);
}

void PutAt(engine::GameObject& copy, const Vector3& point) {
    if (auto* enemy = copy.GetComponent<Enemies::Enemy>()) {
        WarpEnemy(*enemy, point);
        return;
    }
    // A failed Warp falls through to the plain transform move, so the copy is still put at the
    // point.
    if (auto* agent = copy.GetComponent<engine::NavMeshAgent>(); agent && agent->Warp(point)) return;
    copy.transform().SetPosition(point);
}

void Place(engine::GameObject& copy, const Vector3& point) {
    PutAt(copy, point);
    // A copy is put at its spawn point, not moved there: its body must not carry the jump as velocity.
    if (auto* body = copy.GetComponent<engine::Rigidbody>()) body->Teleported();
}

// The death event that counts a copy down: its enemy's, else (a copy without an enemy) its health's.
template <class E>
void Subscribe(E& publisher, const std::string& key, std::function<void()> fn, const engine::Object* receiver) {
    // The handler swallows whatever arguments the event passes, so one plain function serves both
    // the enemy's and the health's event.
    publisher.OnDeath.Add(key, [fn](auto&&...) { fn(); }, receiver);
}

// The enemy is asked first, so a copy that has both an enemy and a health is subscribed once and
// its death counts once.
engine::Component* Counted(engine::GameObject& copy) {
    if (auto* enemy = copy.GetComponent<Enemies::Enemy>()) return enemy;
    return copy.GetComponent<Health>();
}

bool SubscribeDeath(engine::Component& counted, const std::string& key, std::function<void()> fn,
                    const engine::Object* receiver) {
    if (auto* enemy = dynamic_cast<Enemies::Enemy*>(&counted)) {
        Subscribe(*enemy, key, std::move(fn), receiver);
        return true;
    }
    if (auto* health = dynamic_cast<Health*>(&counted)) {
        Subscribe(*health, key, std::move(fn), receiver);
        return true;
    }
    return false;
}

// The key must be the one given to SubscribeDeath, which is why both sides take it from
// HandlerKey.
void UnsubscribeDeath(engine::Component& counted, const std::string& key) {
    if (auto* enemy = dynamic_cast<Enemies::Enemy*>(&counted)) {
        enemy->OnDeath.Remove(key);
        return;
    }
    if (auto* health = dynamic_cast<Health*>(&counted)) health->OnDeath.Remove(key);
}

// Where a template stands by itself: a prototype's own pose, or the root pose written in the file.
void TemplatePose(const engine::TemplateRef& t, Vector3& position, engine::Quaternion& rotation) {
    position = {0, 0, 0};
    rotation = engine::Quaternion(1, 0, 0, 0);
    if (engine::GameObject* p = t.prototype()) {
        position = p->transform().position();
        rotation = p->transform().rotation();
        return;
    }
    if (!t.file()) return;
    const auto& o = t.file()->object();
    // Accepts just an array of three numbers; anything else leaves the output untouched, so a
    // missing or malformed position keeps the zero default set above.
    auto read = [&](const char* name, Vector3& out) {
        auto it = o.find(name);
        if (it == o.end() || !it->is_array() || it->size() != 3) return false;
        for (int i = 0; i < 3; ++i)
            if (!(*it)[i].is_number()) return false;
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    };
    read("position", position);
    Vector3 euler;
    if (read("rotation", euler)) rotation = engine::Rotation::Euler(euler);
}

// A template as a node of the graph of what spawns what: its file's path, or its prototype.
std::string NodeKey(const engine::TemplateRef& t) {
    // The prefixes keep a path from ever equaling an object key, and the generation tells apart
    // two objects that used the same index at different times.
    if (t.file()) return "file:" + t.file()->path();
    if (engine::GameObject* p = t.prototype()) return "object:" + std::to_string(p->handle().index) + "." + std::to_string(p->handle().generation);
    return {};
}

std::string NodeName(const engine::TemplateRef& t) {
    if (t.file()) return t.file()->path();
    if (engine::GameObject* p = t.prototype()) return "'" + p->name() + "'";
    return "none";
}

// Walks from the inner object up through its parents. An object holds itself, and a null inner is
// held by nothing.
bool Holds(const engine::GameObject& outer, const engine::GameObject* inner) {
    for (const engine::Transform* t = inner ? &inner->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &outer) return true;
    return false;
}

// The templates named by the spawners in a template file's object tree (nested templates
// included); `self` is set when one names an object of the file that holds it.
void SpawnedByFile(const engine::Json& object, std::vector<std::string>& holders, std::vector<engine::TemplateRef>& out,
                   bool& self, int depth) {
    // The depth limit ends the recursion for files that nest each other in a circle.
    if (!object.is_object() || depth > 32) return;
    if (auto it = object.find("template"); it != object.end() && it->is_string()) {
        if (auto nested = engine::TemplateFile::Open(it->get<std::string>())) SpawnedByFile(nested->object(), holders, out, self, depth + 1);
    }
    const bool hasId = object.contains("id") && object["id"].is_string();
    // The holders list is a stack of the ids from the root down to this object. It is pushed
    // before the spawners are read and popped after the children, so a sibling's id never counts
    // as a holder.
    if (hasId) holders.push_back(object["id"].get<std::string>());
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        for (const auto& c : *components) {
            if (!c.is_object() || c.value("type", std::string()) != "EnemySpawner") continue;
            auto list = c.find("toBeRespawn");
            if (list == c.end() || !list->is_array()) continue;
            for (const auto& entry : *list) {
                if (!entry.is_object()) continue;
                if (auto path = entry.find("template"); path != entry.end() && path->is_string()) {
                    if (auto file = engine::TemplateFile::Open(path->get<std::string>())) out.emplace_back(file);
                } else if (auto ref = entry.find("ref"); ref != entry.end() && ref->is_string()) {
                    // A ref counts as self-spawning only if it names this object or one above it;
                    // a ref to another object is not followed.
                    if (std::find(holders.begin(), holders.end(), ref->get<std::string>()) != holders.end()) self = true;
                }
            }
        }
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const auto& child : *children) SpawnedByFile(child, holders, out, self, depth + 1);
    if (hasId) holders.pop_back();
}

// The templates the copies of `t` would spawn; `self` is set when one of its spawners names an
// object that holds that spawner.
void SpawnedBy(const engine::TemplateRef& t, std::vector<engine::TemplateRef>& out, bool& self) {
    if (engine::GameObject* p = t.prototype()) {
        for (EnemySpawner* s : p->GetComponentsInChildren<EnemySpawner>(true))
            for (const auto& e : s->toBeRespawn) {
                // An entry that holds the spawner goes into the flag and not into the list, so the
                // caller can stop at once; empty entries are skipped.
                if (engine::GameObject* q = e.prototype(); q && Holds(*q, &s->gameObject())) self = true;
                else if (e) out.push_back(e);
            }
    } else if (t.file()) {
        std::vector<std::string> holders;
        SpawnedByFile(t.file()->object(), holders, out, self, 0);
    }
}

std::string RangeText(const EnemySpawner::IntPair& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
}

}  // namespace

// SpawnedByFile looks up "toBeRespawn" in the raw template data by this same name, so renaming the
// field here means renaming it there, or the self-spawn check finds nothing in files.
void EnemySpawner::Describe(engine::Fields& f) {
    f.Field("toBeRespawn", toBeRespawn);
    f.Field("randomEnemiesToBeSpawned", randomEnemiesToBeSpawned);
    f.Field("autoRespawn", autoRespawn);
    f.Field("timeToRespawnAgain", timeToRespawnAgain);
    f.Field("spawnMethodType", spawnMethodType);
    f.Field("respawnMethodType", respawnMethodType);
    f.Field("respawnAfterTime", respawnAfterTime);
    f.Field("respawnIfThereAreLessThan", respawnIfThereAreLessThan);
    f.Field("stages", stages);
}

std::vector<std::string> EnemySpawner::Problems() const {
    std::vector<std::string> out;
    const IntPair& n = randomEnemiesToBeSpawned;
    if (n.x > n.y) out.push_back("field 'randomEnemiesToBeSpawned' " + RangeText(n) + " is reversed (x > y)");
    // The upper end is exclusive unless both ends are equal: (3, 6) gives at most 5, (3, 3) gives
    // 3, and (0, 1) gives 0, so an empty template list is accepted with it.
    const int32_t most = n.y > n.x ? n.y - 1 : n.x;  // the largest batch a draw can give
    const bool anyTemplate = std::any_of(toBeRespawn.begin(), toBeRespawn.end(), [](auto& t) { return !t.IsNull(); });
    if (most > 0 && !anyTemplate)
        out.push_back("field 'toBeRespawn' is empty but 'randomEnemiesToBeSpawned' " + RangeText(n) + " asks for enemies");
    else if (most > 0 && anyTemplate &&
             std::any_of(toBeRespawn.begin(), toBeRespawn.end(), [](auto& t) { return t.IsNull(); }))
        out.push_back("field 'toBeRespawn' has an entry that names no template");
    // The pair is checked only in the one mode that draws from it, and only when a second batch
    // can come.
    if (respawnMethodType == RespawnMethodType::AfterAGivenTime && autoRespawn) {
        const IntPair& t = respawnAfterTime;
        if (t.x > t.y) out.push_back("field 'respawnAfterTime' " + RangeText(t) + " is reversed (x > y)");
        else if (t.x < 1) out.push_back("field 'respawnAfterTime' " + RangeText(t) + " must be at least 1");
    }
    return out;
}

// Answers with the reason as text, or with none. It looks first for a prototype above this spawner
// in the scene, then walks the graph of templates that the copies would spawn in turn.
std::optional<std::string> EnemySpawner::SelfSpawn(const engine::TemplateRef& t) const {
    if (!t) return std::nullopt;
    if (engine::GameObject* p = t.prototype(); p && Holds(*p, &gameObject()))
        return NodeName(t) + " holds the spawner itself, so every copy would spawn copies";
    // Follow what the copies would spawn; coming back to `t` means copies spawning copies without end.
    const std::string start = NodeKey(t);
    // Each template is queued once, so one reached by two routes is not walked twice and a loop
    // among other templates cannot hold the walk; the size limit bounds it further.
    std::set<std::string> seen{start};
    std::vector<engine::TemplateRef> todo{t};
    while (!todo.empty() && seen.size() < 1000) {
        engine::TemplateRef node = todo.back();
        todo.pop_back();
        std::vector<engine::TemplateRef> next;
        bool self = false;
        SpawnedBy(node, next, self);
        if (self) return NodeName(t) + " holds a spawner that copies its own object, so copies would spawn copies";
        for (const auto& n : next) {
            const std::string key = NodeKey(n);
            if (key == start) return NodeName(t) + " spawns copies of itself through its own spawners";
            if (seen.insert(key).second) todo.push_back(n);
        }
    }
    return std::nullopt;
}

// Reports the first offending entry, by its index from 0.
std::optional<std::string> EnemySpawner::SelfSpawnProblem() const {
    for (size_t i = 0; i < toBeRespawn.size(); ++i)
        if (auto why = SelfSpawn(toBeRespawn[i]))
            return "field \"toBeRespawn\" item " + std::to_string(i) + ": the template " + *why;
    return std::nullopt;
}

void EnemySpawner::OnValidate() {
    // A template that spawns itself is an authoring error the load refuses, naming file and object.
    if (auto why = SelfSpawnProblem()) {
        misconfigured_ = true;
        throw engine::FieldError(*why);
    }
    auto problems = Problems();
    misconfigured_ = !problems.empty();
    // The flag above is refreshed on each call, but the messages are logged once. A pass without
    // problems leaves reported_ false, so a later mistake is still logged.
    if (reported_) return;
    reported_ = misconfigured_;
    for (const auto& p : problems)
        engine::Log::Error("EnemySpawner on '" + gameObject().name() + "': " + p + "; the spawner does nothing");
}

void EnemySpawner::Awake() {
    // The box volume is the spawning area, so a spawner always has one.
    if (!GetComponent<engine::BoxCollider>()) gameObject().AddComponent<engine::BoxCollider>();
}

void EnemySpawner::Start() {
    // Objects built in code never went through the loader.
    if (auto why = SelfSpawnProblem()) {
        misconfigured_ = true;
        engine::Log::Error("EnemySpawner on '" + gameObject().name() + "': " + *why + "; the spawner does nothing");
        return;
    }
    // The self-spawn check has to come before this call, because OnValidate throws for that
    // problem; what is left for it here is to log the other problems and set the flag.
    OnValidate();
    if (misconfigured_) return;
    StartRoutine(SpawnRoutine());
}

void EnemySpawner::OnDestroy() {
    // Copies outlive their spawner; their death must not call into it.
    const std::string key = HandlerKey();
    // A copy that is already gone reads as null and needs no unsubscribing.
    for (auto& c : counted_)
        if (engine::Component* counted = c.Get()) UnsubscribeDeath(*counted, key);
    counted_.clear();
}

// Index and generation make the key this spawner's own and give the same text on each call, so the
// removal finds the handler that was added.
std::string EnemySpawner::HandlerKey() const {
    return "EnemySpawner.Result_OnDeath#" + std::to_string(handle().index) + "." + std::to_string(handle().generation);
}

// Drops a point to the ground below it, starting at the spawner's height. With the spawner at y 5,
// ground at y 0 gives 0; ground at y -7 is 12 down, beyond the ray's 10, so the point stays at 5.
// It also stays there when no "Ground" layer exists.
Vector3 EnemySpawner::GroundPoint(const Vector3& point) const {
    const Vector3 origin(point.x, transform().position().y, point.z);
    const int ground = engine::Layers::NameToLayer("Ground");
    if (ground < 0) return origin;
    auto hit = engine::Physics::Raycast(origin, {0, -1, 0}, kGroundRayLength, engine::LayerMask::Of(ground),
                                        engine::QueryTriggers::Ignore);
    return hit ? hit->point : origin;
}

bool EnemySpawner::SpawnOne() {
    engine::BoxCollider* box = boxCollider.Get();
    if (!box) return false;
    engine::Bounds b = box->bounds();
    const Vector3 p = Helper::RandomPointInsideABox(BoxBounds{b.center, b.extents});

    // The upper end is exclusive, so three entries give index 0, 1 or 2. The list must not be
    // empty, which Problems checks before the routine starts.
    const engine::TemplateRef& chosen = toBeRespawn[engine::Random::Range(0, static_cast<int>(toBeRespawn.size()))];
    Vector3 position;
    engine::Quaternion rotation;
    // Never a copy that holds this spawner or spawns itself again (the scene may have changed since
    // the spawner started).
    if (auto why = SelfSpawn(chosen)) {
        engine::Log::Error("EnemySpawner on '" + gameObject().name() + "': the template " + *why + "; the spawner stops");
        misconfigured_ = true;
        return false;
    }
    // Instantiate gets the template's own pose; the spawn point is applied afterwards by the
    // placement function.
    TemplatePose(chosen, position, rotation);
    engine::GameObject* copy = chosen ? engine::Instantiate(world(), chosen, position, rotation) : nullptr;
    if (!copy) {
        engine::Log::Error("EnemySpawner on '" + gameObject().name() + "': field 'toBeRespawn' gave no copy; the spawner stops");
        return false;
    }
    if (engine::Component* counted = Counted(*copy)) {
        // The handler captures the handle, not the component pointer, and Result_OnDeath uses it
        // to find the entry in counted_.
        const engine::Handle h = counted->handle();
        if (SubscribeDeath(*counted, HandlerKey(), [this, h] { Result_OnDeath(h); }, this)) counted_.emplace_back(counted);
    }
    // Counted even when no death event was found: the batch loop in SpawnRoutine ends only when
    // this number reaches the draw.
    currentEnemiesSpawned_ += 1;
    // The random height inside the box is dropped; the placement functions receive the spawner's
    // height with the random x and z.
    enemyDict[spawnMethodType](*copy, Vector3(p.x, transform().position().y, p.z));
    return true;
}

// Takes the handler off before lowering the count, so a copy that reports its death again is not
// counted down twice.
void EnemySpawner::Result_OnDeath(engine::Handle enemy) {
    auto it = std::find_if(counted_.begin(), counted_.end(), [&](auto& c) { return c.handle() == enemy; });
    if (it != counted_.end()) {
        if (engine::Component* counted = it->Get()) UnsubscribeDeath(*counted, HandlerKey());
        counted_.erase(it);
    }
    currentEnemiesSpawned_ -= 1;
}

engine::Routine EnemySpawner::SpawnRoutine() {
    // Stages needs repeated batches, so it overrides an authored false, which would end the
    // routine after the first batch.
    if (respawnMethodType == RespawnMethodType::Stages) autoRespawn = true;

    // The table must hold an entry for each SpawnMethodType before the first SpawnOne, since
    // calling an empty std::function throws.
    enemyDict[SpawnMethodType::SpawnerYPos] = [this](engine::GameObject& copy, const Vector3& point) {
        Place(copy, Vector3(point.x, transform().position().y, point.z));
    };
    enemyDict[SpawnMethodType::GroundRaycast] = [this](engine::GameObject& copy, const Vector3& point) {
        Place(copy, GroundPoint(point));
    };
    enemyDict[SpawnMethodType::RandomInsideSpawner] = [](engine::GameObject& copy, const Vector3& point) {
        Place(copy, point);
    };
    boxCollider = GetComponent<engine::BoxCollider>();

    while (true) {
        currentStage_ += 1;
        const int32_t count = engine::Random::Range(randomEnemiesToBeSpawned.x, randomEnemiesToBeSpawned.y);
        // Living copies count toward the draw: in the timed mode, 4 alive and a draw of 5 add one,
        // and a draw of 3 adds none. A failed SpawnOne ends the routine for good.
        while (currentEnemiesSpawned_ < count)
            if (!SpawnOne()) co_return;

        if (!autoRespawn) co_return;

        switch (respawnMethodType) {
            case RespawnMethodType::AfterAGivenTime:
                // The draw is in whole seconds: (2, 5) waits 2, 3 or 4, and the common pause below
                // comes on top.
                co_await engine::Seconds(engine::Random::Range(respawnAfterTime.x, respawnAfterTime.y));
                break;
            case RespawnMethodType::EnemiesLeft:
                co_await engine::Until([this] { return currentEnemiesSpawned_ < respawnIfThereAreLessThan; });
                // Survivors are dropped from the count so that they do not shrink the next batch:
                // with 1 left and a draw of 4, 4 are added and not 3.
                currentEnemiesSpawned_ = 0;
                break;
            case RespawnMethodType::Stages:
                co_await engine::Until([this] { return currentEnemiesSpawned_ <= 0; });
                currentEnemiesSpawned_ = 0;
                // currentStage_ already includes the batch just cleared, so with stages at 3 the
                // routine ends after the third batch has died.
                if (currentStage_ >= stages) co_return;
                break;
        }
        co_await engine::Seconds(timeToRespawnAgain);
    }
}

void EnemySpawner::HashState(engine::StateHasher& h) const {
    h.Add(static_cast<int64_t>(currentEnemiesSpawned_));
    h.Add(static_cast<int64_t>(currentStage_));
}

}  // namespace DefaultNamespace

