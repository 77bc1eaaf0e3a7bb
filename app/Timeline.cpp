/*
 * Turns changes in the world into timed text lines. Some come from events it subscribes to when it
 * first finds an object; the others come from comparing the world after a frame with the values
 * kept from the frame before. AfterFrame drives both: it handles a scene change first, then runs
 * the watchers, then the flow and boss timelines. All lines go through Say, which stamps, sends
 * and counts them. The stored values are shared between events and watchers, so a change told by
 * one must be stored before the other looks.
 */
#include "app/Timeline.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/scene/SceneManager.h"
#include "game/bonus/ChickenBL.h"
#include "game/bonus/ChickenHouse.h"
#include "game/bonus/PlayerBL.h"
#include "game/combat/GrenadeWeapon.h"
#include "game/companion/Firulais.h"
#include "game/combat/Health.h"
#include "game/combat/Pickable.h"
#include "game/combat/WeaponBase.h"
#include "game/player/IPlayerCharacter.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"
#include "game/player/WeaponSelection.h"

namespace app {

using DefaultNamespace::Health;

namespace {

// The index fills the high half and the generation the low one, so a reused index still gives a
// new key: index 5, generation 2 is 0x0000000500000002.
uint64_t Key(const engine::Object& o) { return (uint64_t(o.handle().index) << 32) | o.handle().generation; }

std::string Place(const engine::GameObject& o) {
    const engine::Vector3 p = o.transform().position();
    return "(" + engine::Format::Fixed(p.x, 1) + ", " + engine::Format::Fixed(p.z, 1) + ")";
}

}  // namespace

// The two sub-timelines write through Say, so their lines are stamped and counted like the rest.
// These lambdas and the later subscriptions hold `this`, so a Timeline must stay where it was
// built; Play constructs it in place.
Timeline::Timeline(engine::World& world, Sink sink)
    : world_(world),
      sink_(std::move(sink)),
      flow_(world, [this](const std::string& line) { Say(line); }),
      bosses_(world, [this](const std::string& line) { Say(line); }) {}

std::string Timeline::CauserName(const engine::GameObject* causer) {
    if (!causer) return "nothing";
    if (causer->GetComponent<DefaultNamespace::WeaponBase>()) {
        // The search starts at the parent and climbs to the first object with a character on it. A
        // weapon with no such holder goes by its own name.
        for (engine::Transform* t = causer->transform().parent(); t; t = t->parent())
            if (t->gameObject().GetComponent<DefaultNamespace::IPlayerCharacter>()) return t->gameObject().name() + "'s " + causer->name();
    }
    return causer->name();
}

void Timeline::Say(const std::string& text) {
    char stamp[32];
    // The time is padded to eight characters and followed by two spaces, which keeps the texts
    // lined up below 100000 seconds.
    std::snprintf(stamp, sizeof stamp, "%8.2f  ", world_.time().time);
    sink_(stamp + text);
    ++lines_;
}

void Timeline::DiscoverFighters() {
    for (Health* h : world_.FindObjectsOfType<Health>()) {
        uint64_t key = Key(*h);
        if (fighters_.count(key)) continue;
        // Life and death are taken as they stand now, so earlier damage is not told, and a fighter
        // already dead when found gets no line about dying.
        fighters_[key] = Fighter{engine::Ref<Health>(h), h->gameObject().name(), h->life, h->IsDead()};
        // The map has no dependable order; this list makes WatchFighters report in the order of
        // discovery.
        order_.push_back(key);
        // Each hit is told as it lands, so two hits in one frame from two causers stay two lines.
        h->OnDamageTaken.Add(
            "timeline",
            [this, key](float) {
                // Looked up by key at each hit, because the entry may have been erased by a scene
                // change since the subscription.
                auto it = fighters_.find(key);
                if (it == fighters_.end()) return;
                Health* health = it->second.health.Get();
                if (!health) return;
                // The amount is the drop in life since the last stored value, not the event's
                // argument. Storing the new life at once gives each hit its own share and stops
                // WatchFighters from telling it again: 100 to 70 to 55 reads as 30, then 15.
                float dealt = it->second.life - health->life;
                it->second.life = health->life;
                if (dealt <= 0) return;
                Say(it->second.name + " took " + engine::Format::F0(dealt) + " damage from " +
                    CauserName(health->lastDamageCauser.Get()) + " (" + engine::Format::F0(health->life) + " left)");
            },
            h);
    }
}

void Timeline::WatchFighters() {
    std::vector<uint64_t> keep;
    for (uint64_t key : order_) {
        Fighter& f = fighters_[key];
        Health* h = f.health.Get();
        if (!h) {
            // A fighter whose death was told leaves without another line. The name must be used
            // before the erase, since f refers into the map.
            if (!f.dead) Say(f.name + " removed");
            fighters_.erase(key);
            continue;
        }
        keep.push_back(key);
        // Hits told by the event have already updated f.life, so a drop seen here is one that no
        // event reported.
        if (h->life < f.life) Say(f.name + " lost " + engine::Format::F0(f.life - h->life) + " (" + engine::Format::F0(h->life) + " left)");
        else if (h->life > f.life) Say(f.name + " healed " + engine::Format::F0(h->life - f.life) + " (" + engine::Format::F0(h->life) + ")");
        f.life = h->life;
        if (h->IsDead() && !f.dead) {
            f.dead = true;
            Say(f.name + " died");
        }
    }
    order_.swap(keep);
}

void Timeline::WatchPlayer() {
    auto* character = DefaultNamespace::IPlayerCharacter::In(world_);
    // New player data sets the starting counts, so the ammunition a character begins with is not
    // told as picked up.
    if (character && character->CharacterData() && character->CharacterData() != playerData_) {
        playerData_ = character->CharacterData();
        bullets_ = playerData_->currentBullets;
        grenadeCount_ = playerData_->currentGranades;
    }
    if (playerData_) {
        if (playerData_->currentBullets > bullets_)
            Say("player picked up " + std::to_string(playerData_->currentBullets - bullets_) + " bullets (" +
                std::to_string(playerData_->currentBullets) + ")");
        // Stored when the count falls too: after firing from 30 down to 24, a rise to 34 is told
        // as 10 bullets. Shots and a pickup within one frame show only as their net change.
        bullets_ = playerData_->currentBullets;
        if (playerData_->currentGranades > grenadeCount_)
            Say("player picked up " + std::to_string(playerData_->currentGranades - grenadeCount_) + " grenades (" +
                std::to_string(playerData_->currentGranades) + ")");
        grenadeCount_ = playerData_->currentGranades;
    }
    auto* targeting = world_.FindFirstObjectOfType<DefaultNamespace::TargetSelection>();
    // Comparing with the remembered object subscribes once to each one, and again when a new scene
    // brings another.
    if (targeting && targeting != targeting_.Get()) {
        targeting_ = engine::Ref<DefaultNamespace::TargetSelection>(targeting);
        targeting->OnTargetChange.Add(
            "timeline",
            [this](DefaultNamespace::TargetData, DefaultNamespace::TargetData now) {
                Say(now.IsLive() ? "target: " + now.transform->gameObject().name() : std::string("target lost"));
            },
            targeting);
    }
    auto* weapons = world_.FindFirstObjectOfType<DefaultNamespace::WeaponSelection>();
    if (weapons && weapons != weapons_.Get()) {
        weapons_ = engine::Ref<DefaultNamespace::WeaponSelection>(weapons);
        weapons->OnWeaponChange.Add(
            "timeline",
            [this](DefaultNamespace::WeaponBase* w) { Say("player took the " + (w ? w->gameObject().name() : std::string("empty hand"))); },
            weapons);
    }
}

// Objects of a kind that appeared since the last look are told by `appeared`, those gone or
// deactivated by `gone`, with the name and the last place they had.
template <class T, class Appeared, class Gone>
void Timeline::Watch(std::unordered_map<uint64_t, Watched>& known, Appeared appeared, Gone gone) {
    for (T* c : world_.FindObjectsOfType<T>()) {
        engine::GameObject& o = c->gameObject();
        // try_emplace finds the entry or makes an empty one, and `fresh` tells which, so an object
        // is announced once while it stays known.
        auto [it, fresh] = known.try_emplace(Key(o));
        if (fresh) {
            it->second = Watched{engine::Ref<engine::GameObject>(&o), o.name(), ""};
            // The place is still empty at this point, so `appeared` has to ask the object itself
            // for it.
            appeared(*c, it->second);
        }
        // Refreshed at each look, because a destroyed object can no longer be asked where it was.
        it->second.place = Place(o);
    }
    for (auto it = known.begin(); it != known.end();) {
        engine::GameObject* o = it->second.object.Get();
        if (o && o->activeInHierarchy()) {
            ++it;
            continue;
        }
        gone(it->second);
        // erase returns the next entry, so the loop does not advance by itself here. Once
        // forgotten, an object that is found again counts as new.
        it = known.erase(it);
    }
}

void Timeline::WatchPickups() {
    Watch<Pickable>(
        pickups_,
        [this](Pickable& p, const Watched& w) {
            if (started_) Say("dropped " + w.name + " at " + Place(p.gameObject()));
        },
        [this](const Watched& w) { Say("picked up " + w.name + " at " + w.place); });
}

void Timeline::WatchGrenades() {
    Watch<DefaultNamespace::GrenadeWeapon>(
        grenades_,
        [this](DefaultNamespace::GrenadeWeapon& g, const Watched&) {
            Say(CauserName(g.causer().Get()) + " threw a grenade from " + Place(g.gameObject()));
        },
        [this](const Watched& w) { Say("grenade exploded at " + w.place); });
}

void Timeline::AfterFrame() {
    // scene_ starts out empty, so the first named scene is announced at the first look as well.
    if (auto* scenes = world_.FindSystem<engine::SceneManager>(); scenes && scenes->activeSceneName() != scene_) {
        scene_ = scenes->activeSceneName();
        if (!scene_.empty()) Say("scene " + scene_ + " loaded");
        // What the old scene held went with it: nobody was removed and nothing was picked up, and
        // what the new scene shows at its first look was placed there.
        fighters_.clear();
        order_.clear();
        pickups_.clear();
        grenades_.clear();
        started_ = false;
    }
    DiscoverFighters();
    WatchPlayer();
    WatchFighters();
    WatchGrenades();
    WatchPickups();
    WatchChase();
    WatchDog();
    flow_.AfterFrame();
    bosses_.AfterFrame();
    // Set after the watchers have had their first look at the scene; from the next frame on, a new
    // pickup counts as dropped.
    started_ = true;
}

void Timeline::WatchDog() {
    if (!dog_) {
        auto* dog = world_.FindFirstObjectOfType<DefaultNamespace::Firulais>();
        if (!dog) return;
        dog_ = &dog->gameObject();
        // The phase it is found in becomes the baseline, so only later changes give a line.
        dogPhase_ = static_cast<int>(dog->phase());
        dog->OnFirulaisAppears.Add("timeline", [this, dog] { Say(dog->gameObject().name() + " shows up at " + Place(dog->gameObject())); });
    }
    auto* dog = dog_->GetComponent<DefaultNamespace::Firulais>();
    if (!dog) return;
    using Phase = DefaultNamespace::Firulais::Phase;
    const Phase phase = dog->phase();
    if (static_cast<int>(phase) == dogPhase_) return;
    // Stored for phases without a line of their own too, so that the next change is measured from
    // the right one.
    dogPhase_ = static_cast<int>(phase);
    // The run starts when it was called; the leaving after the gifts ends the visit.
    if (phase == Phase::Running) Say(dog_->name() + " called, runs from " + Place(*dog_));
    else if (phase == Phase::Leaving) Say(dog_->name() + " leaves from " + Place(*dog_));
}

void Timeline::WatchChase() {
    // The farmer and the coop are looked for separately, as either may turn up first; once one is
    // held, its events are not subscribed to again.
    if (!farmer_)
        if (auto* farmer = world_.FindFirstObjectOfType<BonusLevel::PlayerBL>()) {
            farmer_ = &farmer->gameObject();
            farmer->OnCatch.Add("timeline", [this, farmer](BonusLevel::ChickenBL* chicken) {
                // The event also fires for a miss, with a null chicken, and then the farmer's own
                // place is given.
                if (chicken) Say(farmer->gameObject().name() + " catches a chicken at " + Place(chicken->gameObject()));
                else Say(farmer->gameObject().name() + " misses at " + Place(farmer->gameObject()));
            });
        }
    if (!coop_)
        if (auto* house = world_.FindFirstObjectOfType<ChickenHouse>()) {
            coop_ = &house->gameObject();
            house->OnChickenDelivered.Add("timeline", [this, house](BonusLevel::ChickenBL*) {
                // The count and the time are read from the house when the event fires, not when it
                // was subscribed to.
                Say("chicken delivered: " + std::to_string(house->grabbedChickenCount) + "/" +
                    std::to_string(house->grabbedChickenToWin) + " with " + ChickenHouse::FormatTime(house->timeRemaining) +
                    " left");
            });
            house->OnChickenReplaced.Add("timeline", [this](BonusLevel::ChickenBL* chicken) {
                if (chicken) Say("new chicken at " + Place(chicken->gameObject()));
                else Say("no new chicken: the coop has no start point or template");
            });
            house->OnResult.Add("timeline", [this, house](bool won) {
                Say(std::string("time up: ") + (won ? "won" : "lost") + " with " + std::to_string(house->grabbedChickenCount) +
                    " chickens");
            });
        }
}

}  // namespace app
