/*
 * Holds the one workbench pointer; Install must set it before Get runs.
 */
#include "shell/ui/Workbench.h"

#include "platform/Diag.h"

namespace {
Workbench *g_workbench = nullptr;
}

void Workbench::Install(Workbench *workbench)
{
    g_workbench = workbench;
}

Workbench &Workbench::Get()
{
    KS_ASSERT(g_workbench);
    return *g_workbench;
}
