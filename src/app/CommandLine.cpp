#include "app/CommandLine.hpp"

#include <cstdlib>

#include "engine/text/Parse.hpp"

namespace app {

std::string UsageText() {
    return "usage: farmstand [--headless] [--frames N] [--save-dir DIR] [--data DIR] [--screenshot FILE] "
           "[--mute]\n"
           "  --headless      run without a window\n"
           "  --frames N      run N frames at 60 frames per second of game time, then exit\n"
           "  --save-dir DIR  where the saved game and the log live (default: $XDG_DATA_HOME/farmstand)\n"
           "  --data DIR      the game's data directory (default: the data/ folder of the sources)\n"
           "  --screenshot F  window: write the last frame to the PNG file F, then exit\n"
           "  --mute          window: no sound\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return {std::nullopt, "--frames needs a number"};
            auto n = engine::ParseInt64(*v);
            if (!n || *n < 0)
                return {std::nullopt, "--frames needs a whole number of 0 or more, not '" + *v + "'"};
            o.frames = static_cast<long>(*n);
        } else if (a == "--save-dir") {
            auto v = value("--save-dir");
            if (!v || v->empty()) return {std::nullopt, "--save-dir needs a directory"};
            o.saveDir = *v;
        } else if (a == "--data") {
            auto v = value("--data");
            if (!v || v->empty()) return {std::nullopt, "--data needs a directory"};
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            auto v = value("--screenshot");
            if (!v || v->empty()) return {std::nullopt, "--screenshot needs a file name"};
            o.screenshot = *v;
        } else if (a == "--mute") {
            o.mute = true;
        } else {
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    return {o, {}};
}

std::string DefaultSaveDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/farmstand";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/farmstand";
    return "farmstand-data";
}

std::string DefaultDataDir() {
#ifdef FARMSTAND_DEFAULT_DATA_DIR
    return FARMSTAND_DEFAULT_DATA_DIR;
#else
    return "data";
#endif
}

} // namespace app
