#include "platform/SysUtil.h"

#include <atomic>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

#include "platform/Diag.h"

extern char **environ;

namespace {

bool SpawnXdgOpen(const char *path)
{
    char program[] = "xdg-open";
    // A name that begins with '-' would be read as an option.
    std::string target = path[0] == '-' ? std::string("./") + path : std::string(path);
    char *argv[] = {program, target.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // Nobody waits for the viewer; reap it so that no zombie stays behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// Worker threads read it to post their boxes while the UI thread sets and clears it.
std::atomic<void *> hwndMain = nullptr;
SysViewerLauncher g_viewerLauncher = SpawnXdgOpen;

}  // namespace

void Sys_SetMainWnd(void *main_wnd)
{
    // The frame clears the handle as it goes, so that later boxes get no dangling parent.
    if (main_wnd)
        KS_ASSERT(!hwndMain.load());
    hwndMain.store(main_wnd);
}

void *Sys_GetMainWnd()
{
    return hwndMain.load();
}

bool Sys_OpenInViewer(const char *path)
{
    return g_viewerLauncher(path);
}

SysViewerLauncher Sys_SetViewerLauncher(SysViewerLauncher launcher)
{
    SysViewerLauncher previous = g_viewerLauncher;
    g_viewerLauncher = launcher ? launcher : SpawnXdgOpen;
    return previous;
}
