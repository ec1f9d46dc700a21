// The fake local runtime as the runtime program of the one debug session of the settings,
// running the script kept in core_dir.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/RecordLists.h"
#include "shell/CfgRegistry.h"

inline void WriteFakeLocalSession(const std::filesystem::path &core_dir, const std::string &script)
{
    const char *core = std::getenv("KEST_FAKE_CORE");
    ASSERT_NE(core, nullptr);
    std::filesystem::create_directories(core_dir);
    std::ofstream(core_dir / "script") << script;
    Cfg_WriteString("Runtime", "LocalProgram", core);
    DebugINFO session;
    session.title = "local";
    session.command = "prog";
    session.environment = "KEST_FAKE_CORE_DIR=" + core_dir.string();
    Debug_SaveSessions({session});
    Cfg_WriteInt("Debug", "CurrentSession", 0);
}
