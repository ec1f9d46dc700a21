// The IDE started by the test program with the in-tree test plug-in as its only dialog
// plug-in, whose template makes the scene of the dialog view's tests: buttons A and B side
// by side and a panel P in a dialog Main of 300 by 200, after a template dialog Tpl.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/docview.h>

#include "DialogGuiFind.h"
#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "shell/CfgRegistry.h"
#include "shell/ui/KsIds.h"

namespace dialog_gui {

// The palette offers the templates written before the dialog.
constexpr const char *kTemplate = "template Tpl Dialog\n"
                                  "  width = 40\n"
                                  "  height = 30\n"
                                  "end\n"
                                  "dialog Main Dialog\n"
                                  "  width = 300\n"
                                  "  height = 200\n"
                                  "  child A Button\n"
                                  "    x = 20\n"
                                  "    y = 20\n"
                                  "    width = 60\n"
                                  "    height = 24\n"
                                  "  end\n"
                                  "  child B Button\n"
                                  "    x = 84\n"
                                  "    y = 20\n"
                                  "    width = 60\n"
                                  "    height = 24\n"
                                  "  end\n"
                                  "  child P Panel\n"
                                  "    x = 20\n"
                                  "    y = 80\n"
                                  "    width = 200\n"
                                  "    height = 100\n"
                                  "  end\n"
                                  "end\n";

// The plug-in directory of the build tree and a private etc directory with the template.
inline const bool g_testPlugin = ide_gui::BeforeStart([](const std::filesystem::path &home) {
    const std::filesystem::path etc = home / "etc-dir";
    std::filesystem::create_directories(etc);
    std::ofstream(etc / "dlp-test.tdlg") << kTemplate;
    SettingsStore user((home / "config" / "kestrel").string(), SettingsStore::Access::ReadWrite);
    const std::string dirs = "SOFTWARE\\Vandrell\\Kestrel\\Directories";
    const char *binary_dir = std::getenv("KEST_BINARY_DIR");
    user.SetValue(
        dirs, "lib",
        SettingsValue::String(std::string(binary_dir ? binary_dir : ".") + "/tests/dialog-lib"));
    user.SetValue(dirs, "etc", SettingsValue::String(etc.string()));
});

// The view of the dialog document opened last.
inline CDlgEditView *NewestDialogView()
{
    CDlgEditView *newest = nullptr;
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (dynamic_cast<CDlgEditDoc *>(doc))
            newest = dynamic_cast<CDlgEditView *>(doc->GetFirstView());
    return newest;
}

// File New of the test plug-in's kind, as the File menu offers it; the new view, null when
// none came.
inline CDlgEditView *NewTestDialog()
{
    int entry = 0;
    ide_gui::RunUntil(
        [&] {
            return (entry = FileNewEntry(*ide_gui::Frame()->GetMenuBar()->GetMenu(0),
                                         "Test Dialog")) != 0;
        },
        std::chrono::seconds(10));
    EXPECT_NE(entry, 0) << "File New offers no test dialog";
    if (!entry)
        return nullptr;
    CDlgEditView *before = NewestDialogView();
    ide_gui::Command(entry);
    EXPECT_TRUE(ide_gui::RunUntil([&] { return NewestDialogView() != before; }));
    return NewestDialogView();
}

inline DlgObject *Child(DlgObject &parent, const std::string &name)
{
    for (DlgObject *obj = parent.GetHead(); obj; obj = obj->next)
        if (obj->name == name)
            return obj;
    return nullptr;
}

}  // namespace dialog_gui
