/*
 * Looks up the find box by its id under the main frame on each call, so no pointer to it is kept.
 * Without a box, reading gives empty text and nothing is recorded or refilled.
 */
#include "editor/ui/FindBox.h"
#include "shell/ui/Workbench.h"

#include "editor/ui/CHistoryCB.h"
#include "shell/HistoryList.h"
#include "shell/ui/KsIds.h"

namespace {

CFindCB *FindBox()
{
    wxWindow *frame = Workbench::Get().MainFrame();
    return frame ? dynamic_cast<CFindCB *>(wxWindow::FindWindowById(ID_EDIT_FIND_BOX, frame))
                 : nullptr;
}

}  // namespace

std::string FindBox_GetText()
{
    CFindCB *box = FindBox();
    return box ? box->GetText().utf8_string() : std::string();
}

std::string FindBox_TakeText()
{
    const std::string text = FindBox_GetText();
    // Empty text is not recorded, and the box is refilled only when AddItem returns true.
    if (!text.empty() && Workbench::Get().FindHistory().AddItem(text))
        FindBox_Reload();
    return text;
}

void FindBox_Reload()
{
    if (CFindCB *box = FindBox())
        box->Reload();
}

void FindBox_SelectFirst()
{
    CFindCB *box = FindBox();
    if (box && !box->IsListEmpty())
        box->SetSelection(0);
}
