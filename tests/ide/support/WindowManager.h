// A window manager on the test's display while the object lives, for what only happens where
// one places, frames and moves the windows (a new window's place, a stored one asked for).
// The display of a gui test program is its own (tools/own-display), so no other test meets it.
#pragma once

#include <sys/types.h>

namespace kestide_gui {

class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Whether the manager has taken the display's screen.
    bool Running() const { return m_running; }

private:
    bool AwaitManaging();

    pid_t m_pid = 0;
    bool m_running = false;
};

}  // namespace kestide_gui
