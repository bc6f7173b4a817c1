#pragma once
// Shared by the fuzz targets: an input is either taken or rejected with one
// of the errors the reader documents; anything else thrown is a fault, and
// the target aborts so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Log.hpp"

namespace fuzzsupport {

// Keeps the engine log quiet: rejected inputs log errors by design.
inline void QuietLog() {
    // Above every level: nothing reaches stderr, the fuzzer's output stays readable.
    engine::Log::SetConsoleLevel(
        static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
}

[[noreturn]] inline void Fault(const char* target, const std::exception* e) {
    std::fprintf(stderr, "%s: an input was rejected without a clear error: %s: %s\n", target,
                 e ? typeid(*e).name() : "unknown exception", e ? e->what() : "");
    std::abort();
}

// Runs `f`; the documented error `Expected` (with a message) is a clean rejection.
template <class Expected, class F> void Run(const char* target, F&& f) {
    try {
        f();
    } catch (const Expected& e) {
        if (std::string(e.what()).empty()) Fault(target, &e);
    } catch (const std::exception& e) {
        Fault(target, &e);
    } catch (...) {
        Fault(target, nullptr);
    }
}

} // namespace fuzzsupport
