#include "shell/ui/WindowPlacement.h"
#include "shell/ui/Workbench.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include "shell/Config.h"

namespace {

// Stored rectangles larger than this are damaged, not windows.
constexpr int kMaxExtent = 1 << 15;

bool UsableRect(const CfgRect &r)
{
    const int64_t width = int64_t(r.right) - r.left;
    const int64_t height = int64_t(r.bottom) - r.top;
    return width > 0 && height > 0 && width < kMaxExtent && height < kMaxExtent &&
           r.left > -kMaxExtent && r.left < kMaxExtent && r.top > -kMaxExtent && r.top < kMaxExtent;
}

}  // namespace

CfgPlacement WindowPlacement_Read(const wxTopLevelWindow *window, const wxRect &normal)
{
    CfgPlacement placement;
    if (window->IsMaximized())
        placement.showCmd = CfgPlacement::ShowMaximized;
    else if (window->IsIconized())
        placement.showCmd = CfgPlacement::ShowMinimized;
    else if (!window->IsShown())
        placement.showCmd = CfgPlacement::Hide;
    placement.normalPosition = {normal.GetLeft(), normal.GetTop(), normal.GetRight() + 1,
                                normal.GetBottom() + 1};
    return placement;
}

void WindowPlacement_Set(wxTopLevelWindow *window, const CfgPlacement &placement)
{
    const CfgRect &r = placement.normalPosition;
    if (UsableRect(r)) {
        wxRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // A place that no screen shows any more (a display was removed) is not kept.
        if (wxDisplay::GetFromPoint(rect.GetTopLeft()) == wxNOT_FOUND)
            rect.SetPosition(wxDefaultPosition);
        // The toolkit asks the window manager for a place only when it differs from the one
        // it noted last, and a new window notes the screen's origin: a window stored there
        // would be left where the manager puts new windows.
        if (rect.GetPosition() != wxDefaultPosition && window->GetPosition() == rect.GetPosition())
            window->Move(rect.GetPosition() + wxPoint(1, 1));
        window->SetSize(rect);
    }
    // A window that was maximised comes back maximised, also when it is applied hidden.
    const bool maximized = placement.showCmd == CfgPlacement::ShowMaximized ||
                           (placement.showCmd != CfgPlacement::ShowNormal &&
                            placement.flags & CfgPlacement::RestoreToMaximized);
    window->Maximize(maximized);
    if (placement.showCmd != CfgPlacement::Hide)
        window->Show();
}

bool WindowPlacement_Apply(wxTopLevelWindow *window, CfgWindowSlot slot, bool show)
{
    CfgPlacement placement;
    if (!Workbench::Get().MasterConfig().windowPositions.slots[slot].Apply(show, placement))
        return false;
    WindowPlacement_Set(window, placement);
    return true;
}

void WindowPlacement_Capture(const wxTopLevelWindow *window, const wxRect &normal,
                             CfgWindowSlot slot)
{
    Workbench::Get().MasterConfig().windowPositions.slots[slot].Capture(
        WindowPlacement_Read(window, normal), window->IsMaximized());
}
