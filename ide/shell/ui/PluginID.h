// The window classes reach the plug-in host through its logic header.
#pragma once

#include "shell/PluginID.h"
