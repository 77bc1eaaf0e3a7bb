/*
 * Compares the boss objects in the world with what was remembered from the frame before and sends
 * a line to say_ for each change it finds. Each watcher first enrols objects it has not met, then
 * walks its own map, dropping entries whose object is gone and updating the rest. Since the state
 * is sampled once per AfterFrame, a change that reverts between two calls is not told.
 */
#include "app/BossTimeline.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"
#include "engine/physics/BoxCollider.h"
#include "game/bosses/BossArea.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/BossBattle.h"
#include "game/enemies/Enemy.h"

namespace app {

namespace {

// Index in the high half, generation in the low: index 3, generation 2 gives 0x300000002. An index
// reused with a new generation thus gets a fresh entry. The cast comes first so that the shift by
// 32 has 64 bits to work in.
uint64_t Key(const engine::Object& o) { return (uint64_t(o.handle().index) << 32) | o.handle().generation; }

std::string Place(const engine::GameObject& o) {
    const engine::Vector3 p = o.transform().position();
    return "(" + engine::Format::Fixed(p.x, 1) + ", " + engine::Format::Fixed(p.z, 1) + ")";
}

}  // namespace

void BossTimeline::WatchAreas() {
    // try_emplace leaves a known area's flags alone. A new one starts with them all false, so an
    // arena already started when first met is still told.
    for (auto* a : world_.FindObjectsOfType<DefaultNamespace::BossArea>()) areas_.try_emplace(Key(*a)).first->second.area = engine::Ref<DefaultNamespace::BossArea>(a);
    for (auto it = areas_.begin(); it != areas_.end();) {
        Area& w = it->second;
        DefaultNamespace::BossArea* a = w.area.Get();
        if (!a) {
            // erase returns the next entry, so this path must skip the increment below.
            it = areas_.erase(it);
            continue;
        }
        ++it;
        if (a->started() && !w.started) {
            w.started = true;
            const auto* block = a->siteBlock.Get();
            say_("arena entered at " + Place(a->gameObject()) + (block && block->enabled() ? ": the gate closed behind the player" : ""));
            engine::Animator* animator = a->bossAnimation.Get();
            engine::Transform* figure = animator ? animator->transform().parent() : nullptr;
            if (a->jumpAnimations || !figure) {
                say_("arena pause without a cinematic");
            } else {
                float length = 0;
                // Empty slots are skipped; clips of 1.5 s and 2.25 s are told as 3.75 s.
                for (const auto& clip : a->clips)
                    if (clip) length += clip->length();
                w.figure = engine::Ref<engine::GameObject>(&figure->gameObject());
                w.figureSeen = true;
                say_("cinematic: " + figure->gameObject().name() + " for " + engine::Format::Fixed(length, 2) + " s of clips");
            }
        }
        // figureSeen tells a figure that has gone from one that never played.
        if (w.figureSeen && !w.figure.Get()) {
            w.figureSeen = false;
            say_("cinematic over: the figure ran off");
        }
        if (a->finished() && !w.finished) {
            w.finished = true;
            say_("arena fight begins");
        }
    }
}

void BossTimeline::WatchBosses() {
    for (auto* b : world_.FindObjectsOfType<DefaultNamespace::BossBase>()) {
        auto [it, fresh] = bosses_.try_emplace(Key(*b));
        // Starting from the current state means a boss met in mid-heal gives no "starts healing"
        // line.
        if (fresh) it->second = Boss{engine::Ref<DefaultNamespace::BossBase>(b), b->isHealing};
    }
    for (auto it = bosses_.begin(); it != bosses_.end();) {
        DefaultNamespace::BossBase* b = it->second.boss.Get();
        if (!b) {
            it = bosses_.erase(it);
            continue;
        }
        if (b->isHealing != it->second.healing)
            say_(b->gameObject().name() + (b->isHealing ? " starts healing" : " stops healing"));
        it->second.healing = b->isHealing;
        ++it;
    }
}

void BossTimeline::WatchBattles() {
    for (auto* b : world_.FindObjectsOfType<DefaultNamespace::BossBattle>()) {
        auto [it, fresh] = battles_.try_emplace(Key(*b));
        // A battle already over when first met is marked finished here, so its end is not told.
        if (fresh) it->second = Battle{engine::Ref<DefaultNamespace::BossBattle>(b), {}, b->levelFinished()};
    }
    for (auto it = battles_.begin(); it != battles_.end();) {
        Battle& w = it->second;
        DefaultNamespace::BossBattle* b = w.battle.Get();
        if (!b) {
            it = battles_.erase(it);
            continue;
        }
        ++it;
        // The whole list is read again each frame; told lets each enemy through once.
        for (const auto& ref : b->reinforcements())
            if (Enemies::Enemy* e = ref.Get(); e && w.told.insert(Key(*e)).second)
                say_("reinforcement " + e->gameObject().name() + " sent in at " + Place(e->gameObject()));
        if (b->levelFinished() && !w.finished) {
            w.finished = true;
            say_("boss battle over: the level is finished");
        }
    }
}

void BossTimeline::AfterFrame() {
    // This order is also the order of lines that fall in the same frame.
    WatchAreas();
    WatchBosses();
    WatchBattles();
}

}  // namespace app
