/*
 * Stores commands inside a vector of categories and finds both by exact name with a linear search.
 * A command name is unique across all categories, which is why Run needs no category.
 */
#include "platform/DebugConsole.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"

namespace platform {

// The pointer is into _categories, so adding or removing a category can invalidate it.
DebugCategory* DebugConsole::FindCategory(std::string_view name) {
    for (auto& c : _categories)
        if (c.name == name) return &c;
    return nullptr;
}

void DebugConsole::AddCategory(std::string name, std::string displayName) {
    if (auto* c = FindCategory(name)) {
        // Only the label changes; the category keeps its commands and its place.
        c->displayName = std::move(displayName);
    } else {
        _categories.push_back({std::move(name), std::move(displayName), {}});
    }
    ++_revision;
}

bool DebugConsole::AddCommand(std::string_view category, std::string name, std::string displayName,
                              std::function<void()> action) {
    // Tested before the category is looked up, so a refused command leaves no new empty category
    // behind.
    if (name.empty() || !action || FindCommand(name)) return false;
    DebugCategory* c = FindCategory(category);
    if (!c) {
        _categories.push_back({std::string(category), std::string(category), {}});
        c = &_categories.back();
    }
    // Must come before name is moved from below.
    if (displayName.empty()) displayName = name;
    c->commands.push_back({std::move(name), std::move(displayName), std::move(action)});
    ++_revision;
    return true;
}

void DebugConsole::RemoveCategory(std::string_view name) {
    std::erase_if(_categories, [&](const DebugCategory& c) { return c.name == name; });
    // Counts up even when no category matched.
    ++_revision;
}

const DebugCommand* DebugConsole::FindCommand(std::string_view name) const {
    for (const auto& c : _categories)
        for (const auto& cmd : c.commands)
            if (cmd.name == name) return &cmd;
    return nullptr;
}

size_t DebugConsole::CommandCount() const {
    size_t n = 0;
    for (const auto& c : _categories)
        n += c.commands.size();
    return n;
}

bool DebugConsole::Run(std::string_view name) {
    const DebugCommand* cmd = FindCommand(name);
    if (!cmd) return false;
    // Copied: the action may change the registry while it runs.
    auto action = cmd->action;
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Error("developer command '" + std::string(name) + "' failed: " + e.what());
    }
    // True means the command was found, even if its action threw a logged exception.
    return true;
}

} // namespace platform
