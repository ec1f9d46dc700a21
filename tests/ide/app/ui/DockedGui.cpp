#include "DockedGui.h"

#include <wx/aui/framemanager.h>
#include <wx/docview.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "dialog/ui/DlgEditView.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"

namespace docked_gui {

CToolPane *PaneNamed(const char *name)
{
    wxAuiPaneInfo &info = ide_gui::Frame()->Panes().GetPane(name);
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
    ide_gui::RunUntil([] { return DialogView() != nullptr; });
    return DialogView();
}

}  // namespace docked_gui
