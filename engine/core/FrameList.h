#pragma once

#include <array>
#include <cstddef>

namespace engine {

// The per-frame callbacks a behaviour takes part in, each with its own list (BehaviourList): a
// type joins only the lists of the callbacks it overrides.
enum class FrameList { Update, FixedUpdate, LateUpdate };

inline constexpr FrameList kFrameLists[] = {FrameList::Update, FrameList::FixedUpdate, FrameList::LateUpdate};

// One value per list, indexed by the list's name.
template <class T>
struct PerFrameList {
    std::array<T, std::size(kFrameLists)> values;

    T& operator[](FrameList list) { return values[static_cast<size_t>(list)]; }
    const T& operator[](FrameList list) const { return values[static_cast<size_t>(list)]; }
    auto begin() { return values.begin(); }
    auto end() { return values.end(); }
};

}  // namespace engine
