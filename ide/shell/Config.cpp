/*
 * Loads the groups of settings from the current user's profile and derives copies for single
 * documents. Load first reports an unreadable profile, then migrates it, and reads the groups last
 * so that they see the migrated layout. ForDocument works from a loaded master.
 */
#include "shell/Config.h"

#include "platform/Diag.h"

namespace {

// A settings file that cannot be read is left as it is (the store refuses to write over it), so
// the user must hear why nothing they change is kept.
void ReportUnreadableProfile()
{
    SettingsStore &profile = SettingsStore::Hive(SettingsHive::CurrentUser);
    std::string error = profile.LoadError();
    if (!error.empty())
        Diag_ErrorBox("Settings",
                      "The settings file %s cannot be read (%s). The IDE starts with default "
                      "settings and keeps no change until the file is repaired or removed.",
                      profile.FilePath().c_str(), error.c_str());
}

}  // namespace

void Config_ReportLockedProfile()
{
    // Set only when an error is shown, so calls without one do not use up the single message.
    static bool reported = false;
    SettingsStore &profile = SettingsStore::Hive(SettingsHive::CurrentUser);
    std::string error = profile.WriteError();
    if (error.empty() || reported)
        return;
    reported = true;
    Diag_ErrorBox("Settings",
                  "The settings cannot be saved: %s. The IDE goes on without saving settings.",
                  error.c_str());
}

void Config::Load(const CfgPoint &screen_size)
{
    ReportUnreadableProfile();
    Cfg_MigrateRegistry(screen_size);
    // Comes after the migration, whose writes can be the first to fail.
    Config_ReportLockedProfile();
    general.Load();
    edit.Load();
    program.Load();
    debug.Load();
    colors.Load();
    help.Load();
    pageSetup.Load();
    windowPositions.Load();
}

void Config::SetPersistent(bool persist)
{
    // A new group with a persist flag must be added here, or document copies would keep it
    // switched on.
    for (bool *flag :
         {&general.persist, &edit.persist, &program.persist, &debug.persist, &colors.persist,
          &help.persist, &pageSetup.persist, &windowPositions.persist})
        *flag = persist;
}

void Config::InitForDocument()
{
    file.InitFromGeneral(general);
}

Config Config::ForDocument(const Config &master)
{
    // A copy by value, so clearing its flags leaves those of master unchanged.
    Config copy = master;
    copy.SetPersistent(false);
    copy.InitForDocument();
    return copy;
}
