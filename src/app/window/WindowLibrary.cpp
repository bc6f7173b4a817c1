// The window library's one exported function, which the executable looks up
// by name once it has loaded the library (app/WindowFrontEnd.hpp).
#include "app/WindowFrontEnd.hpp"
#include "app/window/WindowMain.hpp"

extern "C" __attribute__((visibility("default"))) int farmstand_run_windowed(const app::Options* options,
                                                                             const app::HostOptions* host) {
    return app::window::RunWindowed(*options, *host);
}

// The executable calls it through this type.
[[maybe_unused]] constexpr app::WindowEntry kEntryType = &farmstand_run_windowed;
