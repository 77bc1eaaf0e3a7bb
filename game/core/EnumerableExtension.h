#pragma once

#include <iterator>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "engine/math/Random.h"

namespace EnumerableExtension {

namespace detail {
// A sequence that can only be read once is gathered first, so it is counted and indexed once.
template <std::ranges::input_range R>
auto Gather(R&& sequence) {
    if constexpr (std::ranges::forward_range<R>) {
        return std::ranges::ref_view(sequence);
    } else {
        std::vector<std::ranges::range_value_t<R>> items;
        for (auto&& item : sequence) items.push_back(item);
        return items;
    }
}
}  // namespace detail

// The element at a uniformly random index in [0, count). An empty sequence is an index error.
template <std::ranges::input_range R>
std::ranges::range_value_t<R> RandomElement(R&& sequence) {
    auto items = detail::Gather(sequence);
    auto count = static_cast<int>(std::ranges::distance(items));
    if (count == 0) throw std::out_of_range("RandomElement: the sequence is empty");
    int i = engine::Random::Range(0, count);
    return *std::ranges::next(std::ranges::begin(items), i);
}

// A random element that avoids the index passed in, which becomes the index given: a draw that
// hits it moves to a neighbour (up or down on a coin flip; from the last index to 0, from 0 to the
// last). One element always comes back; two alternate.
template <std::ranges::input_range R>
std::ranges::range_value_t<R> RandomElement(R&& sequence, int& indexToSkip) {
    auto items = detail::Gather(sequence);
    auto n = static_cast<int>(std::ranges::distance(items));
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
    return *std::ranges::next(std::ranges::begin(items), i);
}

}  // namespace EnumerableExtension
