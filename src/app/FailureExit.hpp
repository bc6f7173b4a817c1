#pragma once
// What both front ends do with a run that throws: one line on stderr and the
// exit code the command line promises (2 a run that cannot start for a reason
// outside the game's data, 1 broken game data or a game that stopped).
//
//   try { ... } catch (...) { return app::FailureExit(std::current_exception(), "the game stopped: "); }
#include <exception>

namespace app {

// `stopped` leads the message of any other exception. Nothing thrown is
// passed on.
int FailureExit(std::exception_ptr failure, const char* stopped);

// From then on, memory that cannot be had ends the process at once with
// exit 1 and one line on stderr ("<program>: out of memory ..."), on any
// thread and at any point: boot, play or shutdown. Nothing is written on the
// way out, so the last save on the disk (each a whole transaction) is the
// one the next start loads.
void ExitWhenOutOfMemory(const char* program);

} // namespace app
