/*
 * Turns the program's arguments into an Options value or a single error sentence, picks default
 * directories, and tests a save directory for use. Parsing touches no files: it walks the
 * arguments once, left to right, and stops at the first one it can't accept. The directory check
 * does have side effects, since it may create the directory and briefly puts a probe file in it.
 * Its result also reads the other way round from the number parser's: an empty optional means
 * success, and a value is the problem to show.
 */
#include "app/CommandLine.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/SaveStore.hpp"

namespace app {
namespace fs = std::filesystem;

// The limits, defaults and mode names are typed out here by hand. A change to kMaxFrames,
// kMinWindowSide, kMaxWindowSide or a mode accepted by ParseCommandLine has to be repeated in this
// text.
std::string UsageText() {
    return "usage: farmstand [--headless] [--frames N] [--save-dir DIR] [--data DIR] [--report] "
           "[--screenshot FILE] [--size WxH] [--mute] [--ads MODE] [--backend MODE] [--command NAME]...\n"
           "  --headless      run without a window\n"
           "  --frames N      run N frames (0 to 10000000) at 60 frames per second of game time, then exit\n"
           "  --save-dir DIR  where the saved game and the log live (default: $XDG_DATA_HOME/farmstand)\n"
           "  --data DIR      the game's data directory (default: the data/ folder of the sources)\n"
           "  --report        at the end, print the stage's buildings and the counter's demand\n"
           "  --screenshot F  window: write the last frame to the PNG file F, then exit\n"
           "  --size WxH      window: open it W pixels wide and H high (160 to 8192 each; default: fitted\n"
           "                  to the screen, at most 1280x720 in landscape)\n"
           "  --mute          window: no sound\n"
           "  --ads MODE      what a shown ad does: watch (to the end, default), skip (closed early),\n"
           "                  fail (does not open) or none (no ad ever loads)\n"
           "  --backend MODE  the backend: ok (default), offline (every request fails) or flaky (half fail)\n"
           "  --command NAME  run a developer command by its name once the first stage is up\n"
           "                  (repeatable; one a frame, in order)\n";
}

std::optional<uint64_t> ParseWholeNumber(std::string_view text, uint64_t min, uint64_t max) {
    // The largest 19-digit value, 9999999999999999999, is below the uint64_t limit of
    // 18446744073709551615, so the loop can't wrap around and slip past the range test. Leading
    // zeros count towards the 19.
    if (text.empty() || text.size() > 19) return std::nullopt; // 19 digits always fit
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // "720" builds up as 7, 72, 720. Signs, spaces and decimal points have already been
        // refused above.
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // Both bounds are inclusive.
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::string WholeNumberError(std::string_view option, std::string_view text, uint64_t min, uint64_t max) {
    return std::string(option) + " needs a whole number from " + std::to_string(min) + " to " +
           std::to_string(max) + " (digits only), not '" + std::string(text) + "'";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option. It captures i by reference and advances it,
        // so the loop's own ++i then steps past the value instead of reading it as an option. The
        // next argument is taken whatever it looks like: "--save-dir --mute" gives a directory
        // named "--mute" and leaves the sound on.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--frames") {
            auto v = value();
            if (!v) return {std::nullopt, "--frames needs a number"};
            auto n = ParseWholeNumber(*v, 0, kMaxFrames);
            // An empty value also ends up here, because ParseWholeNumber refuses empty text; only
            // a missing one gets the shorter message above.
            if (!n) return {std::nullopt, WholeNumberError("--frames", *v, 0, kMaxFrames)};
            o.frames = static_cast<long>(*n);
        } else if (a == "--save-dir") {
            auto v = value();
            if (!v || v->empty()) return {std::nullopt, "--save-dir needs a directory"};
            o.saveDir = *v;
        } else if (a == "--data") {
            auto v = value();
            if (!v || v->empty()) return {std::nullopt, "--data needs a directory"};
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return {std::nullopt, "--screenshot needs a file name"};
            o.screenshot = *v;
        } else if (a == "--size") {
            auto v = value();
            // A missing value becomes empty text, which has no 'x' and so falls into the same
            // error as a malformed size.
            const std::string text = v.value_or("");
            const size_t x = text.find('x');
            // "1280x720" splits at index 4 into "1280" and "720"; "1280x720x2" fails because the
            // height part "720x2" isn't all digits. The npos test matters: npos + 1 wraps to 0, so
            // without it a plain "720" would pass as both width and height.
            const auto w = x == std::string::npos ? std::nullopt
                                                  : ParseWholeNumber(std::string_view(text).substr(0, x),
                                                                     kMinWindowSide, kMaxWindowSide);
            const auto h = x == std::string::npos ? std::nullopt
                                                  : ParseWholeNumber(std::string_view(text).substr(x + 1),
                                                                     kMinWindowSide, kMaxWindowSide);
            if (!w || !h)
                return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels, each a whole number from " +
                                          std::to_string(kMinWindowSide) + " to " +
                                          std::to_string(kMaxWindowSide) + " (1280x720), not '" + text + "'"};
            o.width = static_cast<int>(*w);
            o.height = static_cast<int>(*h);
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--ads") {
            auto v = value();
            if (!v || (*v != "watch" && *v != "skip" && *v != "fail" && *v != "none"))
                return {std::nullopt, "--ads needs watch, skip, fail or none"};
            o.ads = *v;
        } else if (a == "--backend") {
            auto v = value();
            if (!v || (*v != "ok" && *v != "offline" && *v != "flaky"))
                return {std::nullopt, "--backend needs ok, offline or flaky"};
            o.backend = *v;
        } else if (a == "--command") {
            auto v = value();
            if (!v || v->empty()) return {std::nullopt, "--command needs a command name"};
            // Commands add up in the order given, while for the other options that take a value
            // the last use wins.
            o.commands.push_back(*v);
        } else {
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    return {o, {}};
}

std::string DefaultSaveDir() {
    // A variable that is set but empty counts as unset. With neither variable usable, the result
    // is a relative path, which depends on the working directory.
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

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// A file the game will open for writing: absent, or a regular file (or a
// link to one) that opens for reading and writing.
std::optional<std::string> CheckWritableFile(const fs::path& path) {
    struct stat link {};
    // lstat looks at the link itself, so a dangling link isn't mistaken for an absent file; stat
    // alone reports ENOENT for both.
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) return std::nullopt; // made when first written
        return path.string() + ": " + Reason(errno);
    }
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return path.string() + ": " + (S_ISLNK(link.st_mode) ? "a symbolic link to nothing" : Reason(errno));
    if (S_ISDIR(target.st_mode)) return path.string() + ": is a directory, not a file";
    if (S_ISFIFO(target.st_mode)) return path.string() + ": is a FIFO, not a regular file";
    if (!S_ISREG(target.st_mode)) return path.string() + ": is not a regular file";
    // Without O_CREAT or O_TRUNC, the attempt neither makes a file nor alters an existing save.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return path.string() + ": cannot be opened for writing: " + Reason(errno);
    ::close(fd);
    return std::nullopt;
}

} // namespace

// Returns the first problem found, or nothing when the directory can be used. A directory created
// here stays in place even if a later step fails.
std::optional<std::string> CheckSaveDirectory(const std::string& dir, bool withLog) {
    const fs::path root(dir);
    std::error_code ec;
    // symlink_status doesn't follow links, so a dangling link counts as existing. That skips the
    // creation step and lets the branch below name the real problem.
    const bool exists = fs::exists(fs::symlink_status(root, ec)) || fs::exists(root, ec);
    if (!exists) {
        // Missing parent directories are made too.
        fs::create_directories(root, ec);
        if (ec) return dir + ": cannot be made: " + ec.message();
    }
    if (!fs::is_directory(root, ec)) {
        if (fs::is_symlink(fs::symlink_status(root, ec)) && !fs::exists(root, ec))
            return dir + ": a symbolic link to nothing";
        return dir + ": is not a directory";
    }
    // Write access, tried for real: permissions, read-only mounts and full
    // disks all show here.
    const fs::path probe = root / (".farmstand-probe-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail if the name is already taken, so the unlink below can only remove
    // a file this call created.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return dir + ": cannot be written: " + Reason(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    // The database and the two working files beside it: a directory or
    // another kind of file in their place would fail every save.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (auto problem = CheckWritableFile(root / (std::string(engine::SaveStore::kDatabaseName) + suffix)))
            return problem;
    // The log file is tested only on request, so its state doesn't matter to a caller that passes
    // false.
    if (withLog)
        if (auto problem = CheckWritableFile(root / "farmstand.log")) return problem;
    return std::nullopt;
}

} // namespace app
