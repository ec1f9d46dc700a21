#include "WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char **environ;

namespace kestide_gui {

namespace {

// A manager that has taken the screen names its check window on the root window.
bool Managing(Display *display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
}

}  // namespace

WindowManager::WindowManager()
{
    char name[] = "openbox";
    char no_session[] = "--sm-disable";
    // The manager that a test before this one stopped may still hold the screen until the
    // display has seen it go; a new one without this option would give up at once.
    char replace[] = "--replace";
    char *argv[] = {name, no_session, replace, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&m_pid, name, &actions, nullptr, argv, environ) != 0)
        m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    m_running = m_pid != 0 && AwaitManaging();
}

WindowManager::~WindowManager()
{
    if (m_pid == 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

bool WindowManager::AwaitManaging()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool managing = false;
    while (!(managing = Managing(display)) && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(m_pid, nullptr, WNOHANG) != 0) {
            m_pid = 0;  // ended without taking the screen
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return managing;
}

}  // namespace kestide_gui
