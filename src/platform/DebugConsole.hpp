#pragma once
// The developer console's command registry: categories of commands, each
// command with a name, a display name (which may be Korean) and an action.
// Whoever owns developer commands registers them here; a front end (the
// window's console) lists them in registration order and runs them. Headless
// runs keep the registry without anything drawing it.
//
//   auto& console = platform::DebugConsole::Of(world);
//   console.AddCategory("Money", "재화");
//   console.AddCommand("Money", "AddMoney", "돈 추가", [] { ... });
//   console.Run("AddMoney");
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.hpp"

namespace platform {

struct DebugCommand {
    std::string name;
    std::string displayName;
    std::function<void()> action;
};

struct DebugCategory {
    std::string name;
    std::string displayName;
    std::vector<DebugCommand> commands;
};

class DebugConsole final : public engine::WorldService {
public:
    explicit DebugConsole(engine::World&) {}
    static DebugConsole& Of(engine::World& world) { return world.Service<DebugConsole>(); }

    // Adds a category, or renames the one of that name.
    void AddCategory(std::string name, std::string displayName);
    // Adds a command under the category (made with its name as display name
    // when missing). False, and nothing changed, when the name is empty, the
    // action is empty or a command of that name exists in any category.
    bool AddCommand(std::string_view category, std::string name, std::string displayName,
                    std::function<void()> action);
    // Removes a category with its commands.
    void RemoveCategory(std::string_view name);
    // Runs the command of that name; false when there is none. What the action
    // throws is logged, not passed on, so one broken command cannot end the game.
    bool Run(std::string_view name);

    const std::vector<DebugCategory>& Categories() const { return _categories; }
    const DebugCommand* FindCommand(std::string_view name) const;
    size_t CommandCount() const;
    // Grows on every change, so a front end knows when to lay out again.
    uint64_t Revision() const { return _revision; }

private:
    DebugCategory* FindCategory(std::string_view name);
    std::vector<DebugCategory> _categories;
    uint64_t _revision = 0;
};

} // namespace platform
