#pragma once
// Random picks from lists, with the current world's random numbers (integer
// ranges exclude the upper bound, float ranges include both bounds). An empty
// list gives the type's empty value.
//
//   Spawner* s = ArrayExtension::GetRandomElement(spawners);
#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/core/Services.hpp"

namespace game {

class ArrayExtension {
public:
    template <class T> static T GetRandomElement(const std::vector<T>& array) {
        if (array.empty()) return T{};
        return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
    }

    template <class T, size_t N> static T GetRandomElement(const T (&array)[N]) {
        if constexpr (N == 0)
            return T{};
        else
            return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))];
    }

    // By weight: an element of weight 0 (or less) is never picked. Missing
    // weights count as 0.
    template <class T>
    static T GetRandomElement(const std::vector<T>& array, const std::vector<float>& weightArray) {
        if (array.empty()) return T{};
        float total = 0;
        for (size_t i = 0; i < array.size() && i < weightArray.size(); ++i)
            total += std::max(0.0f, weightArray[i]);
        if (total <= 0) return T{};
        const float r = engine::Random::Range(0.0f, total);
        float running = 0;
        for (size_t i = 0; i < array.size() && i < weightArray.size(); ++i) {
            if (weightArray[i] <= 0) continue;
            running += weightArray[i];
            if (r <= running) return array[i];
        }
        return T{};
    }

    // `count` distinct elements in the order drawn (each draw uniform over the
    // list's places whose element is not drawn yet); the whole list when it
    // holds fewer than `count` elements, and every distinct element when it
    // holds fewer than `count` distinct ones.
    template <class T>
    static std::vector<T> GetRandomNotDuplicateElement(const std::vector<T>& array, int count) {
        if (array.empty()) return {};
        if (static_cast<int>(array.size()) < count) return array;
        std::vector<T> picked;
        std::vector<size_t> open(array.size());
        std::iota(open.begin(), open.end(), size_t{0});
        while (static_cast<int>(picked.size()) < count && !open.empty()) {
            const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())));
            const T value = array[open[k]];
            picked.push_back(value);
            std::erase_if(open, [&](size_t i) { return array[i] == value; });
        }
        return picked;
    }
};

} // namespace game
