#pragma once

#include <mutex>

// SDL brings its parts up and takes them down without locks of its own. The music comes up
// on a thread of its own while the show already runs, and a window may close meanwhile, so
// both do so holding this.
inline std::mutex& sdlSubsystemLock() {
    static std::mutex lock;
    return lock;
}
