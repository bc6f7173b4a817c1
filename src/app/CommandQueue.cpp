/*
 * Steps through a fixed list of names with a cursor that only moves forward; the names can be
 * checked against the console before the first one runs.
 */
#include "app/CommandQueue.hpp"

#include "platform/DebugConsole.hpp"

namespace app {

CommandQueue::CommandQueue(platform::DebugConsole& console, std::vector<std::string> names)
    : _console(console), _names(std::move(names)) {}

std::optional<std::string> CommandQueue::UnknownText() const {
    for (const std::string& name : _names) {
        if (_console.FindCommand(name)) continue;
        std::string text = "unknown developer command '" + name + "'; the commands are:";
        for (const auto& category : _console.Categories())
            for (const auto& command : category.commands)
                text += " " + command.name;
        return text;
    }
    return std::nullopt;
}

void CommandQueue::RunNext(const BootStatus& status) {
    // A call before play starts uses up no name: with {a, b}, the first playing frame runs a, the
    // second b, and later calls do nothing.
    if (Done() || status.progress != BootStatus::Progress::Playing) return;
    _console.Run(_names[_next++]);
}

} // namespace app
