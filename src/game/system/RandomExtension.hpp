#pragma once
// Random numbers usable from any thread: each thread draws from a generator
// of its own, seeded once from a shared generator (under a lock). The shared
// one is seeded from the clock; Seed gives the calling thread a fixed
// sequence (tests).
//
//   int i = RandomExtension::Next(0, 10);
//   auto& x = RandomExtension::Random(items);
//   RandomExtension::Shuffle(list);   // uniform (Fisher-Yates)
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

class RandomExtension {
public:
    // The calling thread's generator.
    static std::mt19937& Generator();
    static void Seed(uint32_t seed);

    // Non-negative 31-bit integer.
    static int Next();
    // [0, max) and [min, max); min when the range is empty.
    static int Next(int max) { return Next(0, max); }
    static int Next(int min, int max);
    // (max - min) * u + min with u uniform in [0, 1).
    static float Next(float max) { return Next(0.0f, max); }
    static float Next(float min, float max);

    // A uniformly chosen element; the empty value for an empty list.
    template <class T> static T Random(const std::vector<T>& target) {
        if (target.empty()) return T{};
        return target[static_cast<size_t>(Next(0, static_cast<int>(target.size())))];
    }

    // A uniformly chosen element among those that pass the filter.
    template <class T, class Filter>
    requires std::predicate<Filter, const T&>
    static T Random(const std::vector<T>& target, Filter filter) {
        std::vector<const T*> passing;
        for (const T& t : target)
            if (filter(t)) passing.push_back(&t);
        if (passing.empty()) return T{};
        return *passing[static_cast<size_t>(Next(0, static_cast<int>(passing.size())))];
    }

    // By the weight of (element, index), integer or float: an element of
    // weight 0 (or less) is never chosen; nothing when every weight is 0.
    template <class T, class Weight>
    requires std::invocable<Weight, const T&, int>
    static T Random(const std::vector<T>& target, Weight weight) {
        using W = std::invoke_result_t<Weight, const T&, int>;
        std::vector<double> weights(target.size());
        double total = 0;
        for (size_t i = 0; i < target.size(); ++i) {
            weights[i] = std::max(0.0, static_cast<double>(weight(target[i], static_cast<int>(i))));
            total += weights[i];
        }
        if (total <= 0) return T{};
        double r;
        if constexpr (std::is_integral_v<W>)
            r = static_cast<double>(
                std::uniform_int_distribution<int64_t>(0, static_cast<int64_t>(total) - 1)(Generator()));
        else
            r = static_cast<double>(Next(0.0f, 1.0f)) * total;
        double running = 0;
        size_t last = 0;
        for (size_t i = 0; i < target.size(); ++i) {
            if (weights[i] <= 0) continue;
            running += weights[i];
            last = i;
            if (r < running) return target[i];
        }
        return target[last]; // rounding left r at the very top
    }

    // Shuffles in place, every order equally likely; returns the same list.
    template <class T> static std::vector<T>& Shuffle(std::vector<T>& target) {
        for (size_t i = target.size(); i-- > 1;) {
            const size_t j = static_cast<size_t>(Next(0, static_cast<int>(i) + 1));
            std::swap(target[i], target[j]);
        }
        return target;
    }
};

} // namespace game
