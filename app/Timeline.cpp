#include "app/Timeline.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/Health.h"
#include "game/player/Player.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"

namespace app {

using DefaultNamespace::Health;

namespace {
uint64_t Key(const engine::Object& o) { return (uint64_t(o.handle().index) << 32) | o.handle().generation; }
}  // namespace

Timeline::Timeline(engine::World& world, Sink sink) : world_(world), sink_(std::move(sink)) {}

void Timeline::Say(const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.2f  ", world_.time().time);
    sink_(stamp + text);
    ++lines_;
}

void Timeline::Discover() {
    for (Health* h : world_.FindObjectsOfType<Health>()) {
        uint64_t key = Key(*h);
        if (fighters_.count(key)) continue;
        fighters_[key] = Fighter{engine::Ref<Health>(h), h->gameObject().name(), h->life, h->IsDead()};
        order_.push_back(key);
    }
}

void Timeline::WatchPlayer() {
    auto* player = world_.FindFirstObjectOfType<Script::Player>();
    if (player && player->playerDataAsset && player->playerDataAsset != playerData_) {
        playerData_ = player->playerDataAsset;
        bullets_ = playerData_->currentBullets;
        grenades_ = playerData_->currentGranades;
    }
    if (playerData_) {
        if (playerData_->currentBullets != bullets_) {
            int d = playerData_->currentBullets - bullets_;
            if (d > 0) Say("player picked up " + std::to_string(d) + " bullets (" + std::to_string(playerData_->currentBullets) + ")");
            bullets_ = playerData_->currentBullets;
        }
        if (playerData_->currentGranades != grenades_) {
            int d = playerData_->currentGranades - grenades_;
            Say(d > 0 ? "player picked up " + std::to_string(d) + " grenades (" + std::to_string(playerData_->currentGranades) + ")"
                      : "player threw a grenade (" + std::to_string(playerData_->currentGranades) + " left)");
            grenades_ = playerData_->currentGranades;
        }
    }
    auto* targeting = world_.FindFirstObjectOfType<DefaultNamespace::TargetSelection>();
    if (targeting && targeting != targeting_.Get()) {
        targeting_ = engine::Ref<DefaultNamespace::TargetSelection>(targeting);
        targeting->OnTargetChange.Add(
            "timeline",
            [this](DefaultNamespace::TargetData, DefaultNamespace::TargetData now) {
                Say(now.IsLive() ? "target: " + now.transform->gameObject().name() : std::string("target lost"));
            },
            targeting);
    }
}

void Timeline::AfterFrame() {
    if (auto* scenes = world_.FindSystem<engine::SceneManager>(); scenes && scenes->activeSceneName() != scene_) {
        scene_ = scenes->activeSceneName();
        if (!scene_.empty()) Say("scene " + scene_ + " loaded");
    }
    Discover();
    WatchPlayer();
    std::vector<uint64_t> keep;
    for (uint64_t key : order_) {
        Fighter& f = fighters_[key];
        Health* h = f.health.Get();
        if (!h) {
            if (!f.dead) Say(f.name + " removed");
            fighters_.erase(key);
            continue;
        }
        keep.push_back(key);
        if (h->life < f.life) Say(f.name + " took " + engine::Format::F0(f.life - h->life) + " damage (" + engine::Format::F0(h->life) + " left)");
        else if (h->life > f.life) Say(f.name + " healed " + engine::Format::F0(h->life - f.life) + " (" + engine::Format::F0(h->life) + ")");
        f.life = h->life;
        if (h->IsDead() && !f.dead) {
            f.dead = true;
            Say(f.name + " died");
        }
    }
    order_.swap(keep);
}

}  // namespace app
