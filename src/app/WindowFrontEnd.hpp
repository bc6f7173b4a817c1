#pragma once
// The window front end lives in a library of its own (libfarmstand_window.so,
// next to the executable), loaded only when a window is asked for, so that a
// headless run loads no window, sound or GL library.
#include <string>

#include "app/CommandLine.hpp"
#include "app/GameHost.hpp"

namespace app {

// The library's file name, and the one function it exports: runs the game in
// a window and returns the run's exit code (see app::window::RunWindowed).
inline constexpr const char* kWindowLibrary = "libfarmstand_window.so";
inline constexpr const char* kWindowEntry = "farmstand_run_windowed";
using WindowEntry = int (*)(const Options*, const HostOptions*);

// Loads the window library from the executable's own folder and runs the game
// in it. When the library (or one it needs) cannot be loaded, says so on
// stderr, pointing at --headless, and returns 1.
int RunWindowFrontEnd(const Options& options, const HostOptions& host);

} // namespace app
