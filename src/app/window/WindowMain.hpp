#pragma once
// The windowed game: boots the game into a window and runs it until the
// window closes, with the logic at a fixed 60 steps per second whatever the
// display's rate. With a frame count it runs exactly that many frames, one
// logic step each, then writes the screenshot when one is asked for.
#include <string>

#include "app/CommandLine.hpp"
#include "app/GameHost.hpp"

namespace app::window {

// The exit code, as headless runs give them: 0, 1 with a message on stderr
// (no display, the game could not start, a screenshot that cannot be
// written), 2 for a data or save directory that cannot be used.
int RunWindowed(const Options& options, const HostOptions& host);

} // namespace app::window
