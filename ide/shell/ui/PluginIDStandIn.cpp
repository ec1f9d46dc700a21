/*
 * A plug-in list that is always empty and opens no documents.
 */
#include "shell/ui/PluginID.h"

void PluginID::Initialize() {}

PluginID *PluginID::First()
{
    return nullptr;
}

const char *PluginID::TypeName() const
{
    return "";
}

bool PluginID::OpenDocument(const char *, const void *)
{
    return false;
}
