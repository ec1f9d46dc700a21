// The IDE's settings object. The application owns the one master object, which alone writes
// the profile; every editor document holds a copy made from it, of which only the file, edit
// and program parts are used and which never writes.
#pragma once

#include "shell/CfgParts.h"

class Config {
public:
    CfgGeneral general;
    CfgFile file;
    CfgEdit edit;
    CfgProgram program;
    CfgDebug debug;
    CfgColors colors;
    CfgHelp help;
    CfgPageSetup pageSetup;
    CfgWindowPositions windowPositions;

    // Master only, once at start-up: migrates the profile, then loads every stored part.
    void Load(const CfgPoint &screen_size);
    void SetPersistent(bool persist);
    // The file part of a new document takes its defaults from the general part.
    void InitForDocument();
    // A document's copy of the master: every part copied, nothing persistent.
    static Config ForDocument(const Config &master);
};

// Tells the user, once, when the profile went read-only because another program kept it locked.
void Config_ReportLockedProfile();
