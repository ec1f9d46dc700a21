// A kestide start with the in-tree test plug-in as its only plug-in: its template in a
// private etc directory, the dialog probe armed on the report directory.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "KestideRun.h"

namespace kestide_gui {

inline void PrepareDialogPluginRun(KestideRun &run, const std::string &template_text)
{
    const std::filesystem::path etc = run.home / "etc-dir";
    std::filesystem::create_directories(etc);
    std::ofstream(etc / "dlp-test.tdlg") << template_text;
    std::ofstream(run.report / "plugin.txt") << "dlp-test\n";
    SettingsStore user = run.UserStore();
    const std::string dirs = "SOFTWARE\\Vandrell\\Kestrel\\Directories";
    const std::string lib = EnvOr("KEST_BINARY_DIR", ".") + "/tests/dialog-lib";
    user.SetValue(dirs, "lib", SettingsValue::String(lib));
    user.SetValue(dirs, "etc", SettingsValue::String(etc.string()));
    run.extra_env.push_back("KESTIDE_DLGEDIT_PROBE=" + run.report.string());
}

}  // namespace kestide_gui
