/*
 * Loads the settings groups in one pass and makes per-document copies of them. A copy has
 * persistence switched off in its groups and its file settings derived from the general ones.
 */
#include "shell/CfgConfig.h"

void Config::Load(const CfgPoint &screenSize)
{
    // Runs before the loads, because it moves old values to the sections where they are now kept.
    Cfg_MigrateRegistry(screenSize);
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
    for (bool *flag : {&general.persist, &edit.persist, &program.persist, &debug.persist,
                       &colors.persist, &help.persist, &pageSetup.persist,
                       &windowPositions.persist})
        *flag = persist;
}

void Config::InitForDocument()
{
    file.InitFromGeneral(general);
}

Config Config::ForDocument(const Config &master)
{
    Config copy = master;
    copy.SetPersistent(false);
    copy.InitForDocument();
    return copy;
}
