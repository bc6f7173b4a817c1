/*
 * Runs a program through the shell with popen, reads its output to the end, then turns the wait
 * status into a code.
 */
#include "support/RunProgram.hpp"

#include <sys/wait.h>

#include <cstdio>

namespace testsupport {
namespace {

std::string Quoted(const std::string& arg) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and
    // reopens it: a'b becomes 'a'\''b'.
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args) {
    std::string command = Quoted(exe);
    for (const auto& a : args)
        command += " " + Quoted(a);
    command += " 2>&1 </dev/null";
    RunResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    // The code stays -1 when no child could be started.
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // Killed by signal 9 gives 137.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

} // namespace testsupport
