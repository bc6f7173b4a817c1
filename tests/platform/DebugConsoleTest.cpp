/*
 * Registers commands on the console of a fresh world in each test, then runs them by name and
 * looks at the categories, the return values and the log. A refused registration must leave the
 * console as it was, and a command that throws must end up in the log without the exception
 * reaching the caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "platform/DebugConsole.hpp"

namespace {

TEST(DebugConsoleTest, CommandsListUnderTheirCategoriesInOrderAndRun) {
    engine::World world;
    auto& console = platform::DebugConsole::Of(world);
    EXPECT_EQ(console.CommandCount(), 0u);
    int runs = 0;
    console.AddCategory("Money", "재화");
    EXPECT_TRUE(console.AddCommand("Money", "AddMoney", "돈 추가", [&] { ++runs; }));
    EXPECT_TRUE(console.AddCommand("Level", "LevelUp", "", [] {})); // its category made on the way
    ASSERT_EQ(console.Categories().size(), 2u);
    EXPECT_EQ(console.Categories()[0].displayName, "재화");
    EXPECT_EQ(console.Categories()[1].displayName, "Level");
    EXPECT_EQ(console.Categories()[1].commands[0].displayName, "LevelUp");
    EXPECT_TRUE(console.Run("AddMoney"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(console.Run("Nothing"));
}

TEST(DebugConsoleTest, RefusesDuplicatesAndEmptyCommandsWithoutChange) {
    engine::World world;
    auto& console = platform::DebugConsole::Of(world);
    ASSERT_TRUE(console.AddCommand("A", "X", "x", [] {}));
    const uint64_t revision = console.Revision();
    // Command names are unique across categories, and the refusal must not leave an empty category
    // "B" behind, which the category count below checks.
    EXPECT_FALSE(console.AddCommand("B", "X", "other", [] {}));
    EXPECT_FALSE(console.AddCommand("A", "", "nameless", [] {}));
    EXPECT_FALSE(console.AddCommand("A", "Y", "no action", {}));
    EXPECT_EQ(console.CommandCount(), 1u);
    EXPECT_EQ(console.Categories().size(), 1u);
    EXPECT_EQ(console.Revision(), revision);
    console.RemoveCategory("A");
    EXPECT_EQ(console.FindCommand("X"), nullptr);
}

TEST(DebugConsoleTest, ACommandThatThrowsIsLoggedAndTheGameGoesOn) {
    engine::World world;
    auto& console = platform::DebugConsole::Of(world);
    console.AddCommand("A", "Broken", "", [] { throw std::runtime_error("no stage"); });
    // The captured log is shared, so older lines are dropped before the run.
    engine::Log::ClearCaptured();
    // True means the command was found and started, even though it threw.
    EXPECT_TRUE(console.Run("Broken"));
    bool logged = false;
    // One error line must carry both the command's name and the exception's text.
    for (const auto& line : engine::Log::Captured())
        logged |= line.level == engine::LogLevel::Error && line.text.find("Broken") != std::string::npos &&
                  line.text.find("no stage") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
