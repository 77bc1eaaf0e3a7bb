#pragma once

#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace EnumerableExtension {

namespace detail {
template <class R>
using Element = std::remove_cvref_t<decltype(*std::begin(std::declval<R&>()))>;

// The sequence gathered once, so a walk that can be read only once is counted and indexed too.
// (A plain loop rather than the standard library's range views, which clang 14 cannot compile.)
template <class R>
std::vector<Element<R>> Gather(R& sequence) {
    std::vector<Element<R>> items;
    for (auto&& item : sequence) items.push_back(item);
    return items;
}
}  // namespace detail

// The element at a uniformly random index in [0, count). An empty sequence is an index error.
template <class R>
detail::Element<R> RandomElement(R&& sequence) {
    auto items = detail::Gather(sequence);
    const int count = static_cast<int>(items.size());
    if (count == 0) throw std::out_of_range("RandomElement: the sequence is empty");
    int i = engine::Random::Range(0, count);
    return items[static_cast<size_t>(i)];
}

// A random element that avoids the index passed in, which becomes the index given: a draw that
// hits it moves to a neighbour (up or down on a coin flip; from the last index to 0, from 0 to the
// last). One element always comes back; two alternate.
template <class R>
detail::Element<R> RandomElement(R&& sequence, int& indexToSkip) {
    auto items = detail::Gather(sequence);
    const int n = static_cast<int>(items.size());
    if (n == 0) throw std::out_of_range("You're trying to get a random element from an empty enumeration.");
    int i = engine::Random::Range(0, n);
    float r = engine::Random::Range(0.0f, 1.0f);  // drawn every time, so the draws stay in step
    if (i == indexToSkip) {
        int m = n - 1;
        if (i >= m) i = 0;
        else if (i <= 0) i = m;
        else if (r > 0.5f) i = i + 1;
        else i = i - 1;
    }
    indexToSkip = i;
    return items[static_cast<size_t>(i)];
}

}  // namespace EnumerableExtension
