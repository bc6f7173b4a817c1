#pragma once
// The developer commands a run was given on its command line (--command),
// run by name one a frame, in order, once the first stage is up; the
// headless run and the window share it.
//
//   app::CommandQueue commands(console, options.commands);
//   if (auto unknown = commands.UnknownText()) { std::cerr << *unknown; return 2; }
//   for (;;) { commands.RunNext(host.Status()); host.Step(dt); }
#include <optional>
#include <string>
#include <vector>

#include "app/GameHost.hpp"

namespace platform {
class DebugConsole;
}

namespace app {

class CommandQueue {
public:
    CommandQueue(platform::DebugConsole& console, std::vector<std::string> names);
    // "unknown developer command 'X'; the commands are: ..." for the first
    // name the console does not know, or nothing when it knows them all.
    std::optional<std::string> UnknownText() const;
    // Runs the next command when the game is playing.
    void RunNext(const BootStatus& status);
    bool Done() const { return _next >= _names.size(); }

private:
    platform::DebugConsole& _console;
    std::vector<std::string> _names;
    size_t _next = 0;
};

} // namespace app
