#pragma once
// One game per save directory: a game (or the sim) holds an advisory lock on
// its save directory for as long as it runs, so a second one on the same
// directory stops at start instead of overwriting the first one's saves.
// The kernel drops the lock when the process ends in any way, a kill
// included, so a stopped game never locks the player out.
//
//   app::SaveDirectoryLock lock(dir);   // throws StartupError when another game has it
#include <string>

namespace app {

class SaveDirectoryLock {
public:
    // Throws StartupError naming the directory when another game holds it.
    // A file system that offers no locks at all is played on unlocked (logged).
    explicit SaveDirectoryLock(const std::string& dir);
    ~SaveDirectoryLock();
    SaveDirectoryLock(const SaveDirectoryLock&) = delete;
    SaveDirectoryLock& operator=(const SaveDirectoryLock&) = delete;

private:
    int _fd = -1;
};

} // namespace app
