#pragma once
// The farmstand command line, and the checks that the run's files are usable
// before the game starts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    long frames = -1; // -1: no limit given
    std::string saveDir;
    std::string dataDir;
    bool report = false;    // print the stage's buildings and the demand at the end
    std::string screenshot; // window mode: a PNG of the last frame
    bool mute = false;      // window mode: no sound
    int width = 0;          // window mode: the window's size (--size); 0: fitted to the screen
    int height = 0;
    bool help = false;
    std::string ads = "watch";         // what the ads stand-in's shown ads do: watch, skip, fail, none
    std::string backend = "ok";        // the backend stand-in's fault switch: ok, offline, flaky
    std::vector<std::string> commands; // developer commands, one a frame once the stage is up
};

struct ParseResult {
    std::optional<Options> options;
    std::string error; // set when options is empty
};

// The most frames one run may be asked for (about 46 hours of game time).
constexpr uint64_t kMaxFrames = 10'000'000;
// The window sizes --size takes, in pixels on each side.
constexpr uint64_t kMinWindowSide = 160;
constexpr uint64_t kMaxWindowSide = 8192;

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// A whole decimal number: digits only (no sign, blank, point or exponent),
// from `min` to `max`. Nothing otherwise.
std::optional<uint64_t> ParseWholeNumber(std::string_view text, uint64_t min, uint64_t max);
// The option's error text for a value that ParseWholeNumber refused.
std::string WholeNumberError(std::string_view option, std::string_view text, uint64_t min, uint64_t max);

// $XDG_DATA_HOME/farmstand, else $HOME/.local/share/farmstand, else ./farmstand-data.
std::string DefaultSaveDir();
// The data directory next to the sources (set at build time).
std::string DefaultDataDir();

// Makes the save directory when it is missing and checks that the game can
// write there: the directory itself, the save database "save.db" with its
// working files "save.db-wal" and "save.db-shm", and, when
// `withLog` is set, the log "farmstand.log" (each may be absent, but when
// present must be a regular file that can be written). Returns the first
// problem as "<path>: <reason>", or nothing when all is usable.
std::optional<std::string> CheckSaveDirectory(const std::string& dir, bool withLog);

} // namespace app
