/*
 * Rethrows a captured exception so that the catch clauses can sort it by type into a message and
 * an exit code.
 */
#include "app/FailureExit.hpp"

#include <iostream>

#include "app/GameHost.hpp"
#include "engine/core/Document.hpp"

namespace app {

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
