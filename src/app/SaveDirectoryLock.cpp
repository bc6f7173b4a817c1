#include "app/SaveDirectoryLock.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/GameHost.hpp"
#include "engine/core/Log.hpp"

namespace app {

SaveDirectoryLock::SaveDirectoryLock(const std::string& dir) {
    // The directory itself is locked: no file has to be made for it, so a
    // full disk does not stop a game from starting on its readable save.
    _fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_fd < 0) {
        engine::Log::Warning("[SaveDirectoryLock] cannot open '" + dir + "' to lock it (" +
                             std::strerror(errno) + "); the game runs without the lock");
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    ::close(_fd);
    _fd = -1;
    if (error == EWOULDBLOCK)
        throw StartupError("the save directory cannot be used: " + dir +
                           ": another game has it (one game runs on a save directory at a time)");
    engine::Log::Warning("[SaveDirectoryLock] cannot lock '" + dir + "' (" + std::strerror(error) +
                         "); the game runs without the lock");
}

SaveDirectoryLock::~SaveDirectoryLock() {
    if (_fd >= 0) ::close(_fd);
}

} // namespace app
