#pragma once
// The farmstand command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    long frames = -1; // -1: no limit given
    std::string saveDir;
    std::string dataDir;
    std::string screenshot; // window mode: a PNG of the last frame
    bool mute = false;      // window mode: no sound
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error; // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// $XDG_DATA_HOME/farmstand, else $HOME/.local/share/farmstand, else ./farmstand-data.
std::string DefaultSaveDir();
// The data directory next to the sources (set at build time).
std::string DefaultDataDir();

} // namespace app
