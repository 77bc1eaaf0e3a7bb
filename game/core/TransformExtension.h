#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Wait.h"

namespace TransformExtension {

// The T components under a transform, down to `depth` levels, made one at a time as they are asked
// for: first the direct children's (the first T of each, in hierarchy order), then, child by child,
// the same walk one level shallower. Depth 0 and 1 both give the direct children only. Children are
// held weakly, so one destroyed during the walk is skipped.
template <class T>
class ChildComponents {
public:
    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        iterator(engine::Transform* root, int depth) {
            if (root) stack_.push_back(Level::Of(*root, depth));
            Advance();
        }

        T* operator*() const { return current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.current_ == nullptr; }

    private:
        struct Level {
            std::vector<engine::Ref<engine::Transform>> children;  // remembered when the level starts
            size_t next = 0;
            bool descending = false;
            int depth = 0;
            static Level Of(engine::Transform& t, int depth) {
                Level level;
                level.depth = depth;
                for (engine::Transform* child : t.children()) level.children.emplace_back(child);
                return level;
            }
        };

        void Advance() {
            current_ = nullptr;
            while (!stack_.empty()) {
                Level& level = stack_.back();
                if (!level.descending) {
                    while (level.next < level.children.size()) {
                        engine::Transform* child = level.children[level.next++].Get();
                        if (!child) continue;
                        if (T* found = child->gameObject().template GetComponent<T>()) {
                            current_ = found;
                            return;
                        }
                    }
                    level.descending = true;
                    level.next = 0;
                    if (level.depth - 1 <= 0) {
                        stack_.pop_back();
                        continue;
                    }
                }
                if (level.next < level.children.size()) {
                    engine::Transform* child = level.children[level.next++].Get();
                    int depth = level.depth - 1;
                    if (child) stack_.push_back(Level::Of(*child, depth));  // `level` is not used after this
                    continue;
                }
                stack_.pop_back();
            }
        }

        std::vector<Level> stack_;
        T* current_ = nullptr;
    };

    ChildComponents(engine::Transform& root, int depth) : root_(&root), depth_(depth) {}
    // Every begin walks again from the start, so the sequence can be read more than once.
    iterator begin() const { return iterator(root_.Get(), depth_); }
    std::default_sentinel_t end() const { return {}; }
    // The whole walk at once.
    std::vector<T*> ToList() const {
        std::vector<T*> out;
        for (T* t : *this) out.push_back(t);
        return out;
    }

private:
    engine::Ref<engine::Transform> root_;
    int depth_;
};

template <class T>
ChildComponents<T> GetChilds(engine::Transform& transform, int depth) {
    return ChildComponents<T>(transform, depth);
}

namespace detail {

template <class T>
engine::Routine WalkChildren(engine::Ref<engine::Transform> node, float timePerItem, int depth,
                             std::vector<engine::Ref<T>>* results) {
    std::vector<engine::Ref<engine::Transform>> remembered;
    if (engine::Transform* t = node.Get())
        for (engine::Transform* child : t->children()) remembered.emplace_back(child);
    for (const auto& ref : remembered) {
        engine::Transform* child = ref.Get();
        if (!child) continue;
        if (T* found = child->gameObject().template GetComponent<T>()) results->emplace_back(found);
        co_await engine::Seconds(timePerItem);
    }
    depth -= 1;
    if (depth <= 0) co_return;
    for (const auto& ref : remembered) {
        if (!ref) continue;
        co_await WalkChildren<T>(ref, timePerItem, depth, results);
    }
}

template <class T>
engine::Routine GetChildsRoutine(engine::Ref<engine::Transform> node, float timePerItem, int depth,
                                 std::function<void(std::vector<engine::Ref<T>>)> resultBack) {
    std::vector<engine::Ref<T>> results;
    co_await WalkChildren<T>(node, timePerItem, depth, &results);
    if (resultBack) resultBack(std::move(results));
}

}  // namespace detail

// The same walk spread over frames, one child per `timePerItem` seconds of scaled time, as a frame
// routine of the first script on `transform`'s object, so it ends with that script's object
// (destroyed or deactivated) and never calls `resultBack` then. The list holds weak references:
// a component destroyed meanwhile reads as none. With no script to run on, it logs a warning,
// gives no handle and never calls back.
template <class T>
engine::RoutineHandle GetChilds(engine::Transform& transform, float timePerItem, int depth,
                                std::function<void(std::vector<engine::Ref<T>>)> resultBack) {
    auto* owner = transform.gameObject().template GetComponent<engine::Behaviour>();
    if (!owner) {
        engine::Log::Warning("GetChilds on \"" + transform.gameObject().name() +
                             "\": the object has no script to run the timed walk on");
        return {};
    }
    return owner->StartRoutine(
        detail::GetChildsRoutine<T>(engine::Ref<engine::Transform>(&transform), timePerItem, depth, std::move(resultBack)));
}

}  // namespace TransformExtension
