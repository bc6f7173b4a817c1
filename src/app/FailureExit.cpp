#include "app/FailureExit.hpp"

#include <atomic>
#include <iostream>
#include <new>

#include <unistd.h>

#include "app/GameHost.hpp"
#include "engine/core/Document.hpp"

namespace app {

namespace {
const char* g_program = "farmstand";
std::atomic_flag g_outOfMemory; // clear until the first thread runs out

void OutOfMemory() {
    // Threads that run out together say it once: the first one ends the
    // process, the others wait here for it.
    if (g_outOfMemory.test_and_set())
        for (;;)
            ::pause();
    // Nothing here may allocate: the line is put together in place.
    char line[160];
    size_t n = 0;
    auto add = [&](const char* text) {
        while (*text && n < sizeof line)
            line[n++] = *text++;
    };
    add(g_program);
    add(": out of memory; the game stops, and the last save is kept\n");
    (void)!::write(STDERR_FILENO, line, n);
    ::_exit(1);
}
} // namespace

void ExitWhenOutOfMemory(const char* program) {
    g_program = program;
    std::set_new_handler(OutOfMemory);
}

int FailureExit(std::exception_ptr failure, const char* stopped) {
    try {
        std::rethrow_exception(failure);
    } catch (const StartupError& e) {
        // Must come before std::exception, its base, which would otherwise take it and return 1.
        std::cerr << "farmstand: " << e.what() << "\n";
        return 2;
    } catch (const engine::DocumentError& e) {
        std::cerr << "farmstand: bad game data: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "farmstand: " << stopped << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "farmstand: " << stopped << "an unknown failure\n";
        return 1;
    }
}

} // namespace app
