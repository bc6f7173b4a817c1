// Random picks: uniform and weighted picks, distinct picks that always end,
// and the two shuffles.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "game/system/ArrayExtension.hpp"
#include "game/system/RandomExtension.hpp"
#include "game/system/UtilCode.hpp"

using namespace game;

TEST(RandomPickTest, UniformAndWeightedPicks) {
    engine::World world(engine::WorldOptions{.dataDir = {}, .saveDir = {}, .seed = 99, .clock = nullptr});
    EXPECT_EQ(ArrayExtension::GetRandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayExtension::GetRandomElement(std::vector<std::string>{"only"}), "only");
    EXPECT_EQ(RandomExtension::Random(std::vector<int>{}), 0);

    const std::vector<std::string> items{"a", "b", "c"};
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        ++seen[ArrayExtension::GetRandomElement(items)];
        // Weight 0 is never picked, whichever pick is used.
        EXPECT_NE(ArrayExtension::GetRandomElement(items, {0.0f, 1.0f, 2.0f}), "a");
        EXPECT_NE(RandomExtension::Random(items, [](const std::string& s, int) { return s == "b" ? 0 : 3; }),
                  "b");
        EXPECT_NE(
            RandomExtension::Random(items, [](const std::string& s, int) { return s == "c" ? 0.0f : 0.5f; }),
            "c");
        EXPECT_EQ(RandomExtension::Random(items, [](const std::string& s) { return s == "b"; }), "b");
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(ArrayExtension::GetRandomElement(items, {0.0f, 0.0f, 0.0f}), "");
}

TEST(RandomPickTest, DistinctPicksAlwaysEnd) {
    engine::World world;
    struct Case {
        std::vector<int> list;
        int count;
        size_t expectSize;
    };
    const Case cases[] = {
        {{}, 3, 0},
        {{1, 2}, 3, 2},          // fewer elements than asked: the whole list
        {{1, 2, 3, 4, 5}, 3, 3}, // three distinct, in draw order
        {{7, 7, 7, 7}, 2, 1},    // fewer distinct values than asked: no endless draw
        {{1, 1, 2, 2, 2}, 3, 2},
    };
    for (const Case& c : cases) {
        const auto picked = ArrayExtension::GetRandomNotDuplicateElement(c.list, c.count);
        EXPECT_EQ(picked.size(), c.expectSize);
        auto sorted = picked;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()); // no duplicates
    }
}

TEST(RandomPickTest, Shuffles) {
    engine::World world;
    // The library shuffle moves every element: two always swap.
    for (int i = 0; i < 20; ++i) {
        std::vector<int> two{1, 2};
        UtilCode::Shuffle(two);
        EXPECT_EQ(two, (std::vector<int>{2, 1}));
    }
    // The uniform shuffle gives every order of three about equally often.
    RandomExtension::Seed(2024);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{1, 2, 3};
        ++orders[RandomExtension::Shuffle(v)];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, n] : orders)
        EXPECT_NEAR(n, 1000, 150);
}
