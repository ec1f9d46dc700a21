/*
 * Forwards tree copies and deletes to the settings store of the named hive and passes its status
 * back.
 */
#include "platform/SysUtil.h"

SettingsStatus Sys_RegCopyTree(SettingsHive source_root, const char *source_key,
                               SettingsHive target_root, const char *target_key)
{
    SettingsStore &target = SettingsStore::Hive(target_root);
    SettingsStatus status = target.CreateKey(target_key);
    // A target that cannot be created ends the copy here, ahead of the check for the source.
    if (status != SettingsStatus::Ok)
        return status;
    SettingsStore &source = SettingsStore::Hive(source_root);
    if (!source.KeyExists(source_key))
        return SettingsStatus::NotFound;
    return source.CopyTree(source_key, target, target_key);
}

SettingsStatus Sys_RegDeleteTree(SettingsHive root, const char *key)
{
    return SettingsStore::Hive(root).DeleteTree(key);
}
