/*
 * Holds one flag that, once set, stays set until exit.
 */
#include "shell/ui/SessionEnding.h"

namespace {

bool g_ending = false;

}  // namespace

bool Session_Ending()
{
    return g_ending;
}

void Session_SetEnding()
{
    g_ending = true;
}
