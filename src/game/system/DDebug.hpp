#pragma once
// The game's library logger. Both operations deliberately write nothing: the
// game hands it debug texts that must never reach players or the log file.
#include <string_view>

namespace game {

class DDebug {
public:
    static void Log(std::string_view /*message*/) {}
    static void LogError(std::string_view /*message*/) {}
};

} // namespace game
