#include "platform/SysUtil.h"

SettingsStatus Sys_RegCopyTree(SettingsHive sourceRoot, const char *sourceKey,
                               SettingsHive targetRoot, const char *targetKey) {
    SettingsStore &target = SettingsStore::Hive(targetRoot);
    SettingsStatus status = target.CreateKey(targetKey);
    if (status != SettingsStatus::Ok)
        return status;
    SettingsStore &source = SettingsStore::Hive(sourceRoot);
    if (!source.KeyExists(sourceKey))
        return SettingsStatus::NotFound;
    return source.CopyTree(sourceKey, target, targetKey);
}

SettingsStatus Sys_RegDeleteTree(SettingsHive root, const char *key) {
    return SettingsStore::Hive(root).DeleteTree(key);
}
