#include "platform/SysUtil.h"

#include <spawn.h>
#include <sys/types.h>

#include "shell/Diag.h"

extern char **environ;

namespace {

bool SpawnXdgOpen(const char *path) {
    char program[] = "xdg-open";
    char *argv[] = {program, const_cast<char *>(path), nullptr};
    pid_t pid;
    return posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0;
}

void *hwndMain = nullptr;
SysViewerLauncher g_viewerLauncher = SpawnXdgOpen;

}  // namespace

void Sys_SetMainWnd(void *mainWnd) {
    KS_ASSERT(!hwndMain);
    hwndMain = mainWnd;
}

void *Sys_GetMainWnd() { return hwndMain; }

bool Sys_OpenInViewer(const char *path) { return g_viewerLauncher(path); }

SysViewerLauncher Sys_SetViewerLauncher(SysViewerLauncher launcher) {
    SysViewerLauncher previous = g_viewerLauncher;
    g_viewerLauncher = launcher ? launcher : SpawnXdgOpen;
    return previous;
}
