#pragma once
// Runs one of the built programs as a child process, for the tests that check
// what it prints and how it exits.
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int code = -1;
    std::string output; // stdout and stderr together
};

// `exe` with `args`, each quoted for the shell, stdin empty; the exit code, or
// 128 + the signal that ended it.
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args);

} // namespace testsupport
