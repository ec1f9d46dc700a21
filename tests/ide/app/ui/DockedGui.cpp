/*
 * Helpers for the gui tests that reach into the running IDE's pane manager and document list, and
 * flatten menu bars into strings a test can compare.
 */
#include "DockedGui.h"

#include <memory>

#include <wx/aui/framemanager.h>
#include <wx/docview.h>
#include <wx/menu.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/MainMenu.h"
#include "dialog/ui/DlgEditView.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"

namespace docked_gui {

CToolPane *PaneNamed(const char *name)
{
    wxAuiPaneInfo &info = ide_gui::Frame()->Panes().GetPane(name);
    // An unknown name gives a pane info that is not ok; a pane holding another kind of window also
    // ends as null.
    return info.IsOk() ? dynamic_cast<CToolPane *>(info.window) : nullptr;
}

namespace {

// The view of the open dialog document; null without one.
CDlgEditView *DialogView()
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (auto *view = dynamic_cast<CDlgEditView *>(doc->GetFirstView()))
            return view;
    return nullptr;
}

}  // namespace

CDlgEditView *NewDialog()
{
    ide_gui::Command(ID_NEW_FIRST + 6);
    // The wait's result is dropped because the lookup below yields null after a timeout; an
    // already open dialog ends the wait at once.
    ide_gui::RunUntil([] { return DialogView() != nullptr; });
    return DialogView();
}

std::vector<std::string> MenuRows(const wxMenuBar &bar)
{
    std::vector<std::string> rows;
    for (size_t pos = 0; pos < bar.GetMenuCount(); ++pos) {
        rows.push_back(bar.GetMenuLabel(pos).utf8_string());
        for (const wxMenuItem *item : bar.GetMenu(pos)->GetMenuItems()) {
            const int id = item->GetId();
            // Sub-menus are not descended into; a separator adds its id, "-2".
            if (item->IsSubMenu())
                rows.push_back(item->GetItemLabel().utf8_string());
            else if (id < ID_RECENT_FIRST || id > ID_RECENT_LAST)
                rows.push_back(std::to_string(id));
        }
    }
    return rows;
}

std::vector<std::string> MenuRowsOf(MenuKind kind)
{
    // The temporary owns the bar until the rows are copied out.
    return MenuRows(*std::unique_ptr<wxMenuBar>(MainMenu_CreateMenuBar(kind)));
}

}  // namespace docked_gui
