#include "shell/ui/WindowPlacement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include "shell/ui/CKsApp.h"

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
    if (window->IsMaximized()) {
        placement.showCmd = CfgPlacement::ShowMaximized;
        placement.flags |= CfgPlacement::RestoreToMaximized;
    } else if (window->IsIconized()) {
        placement.showCmd = CfgPlacement::ShowMinimized;
    } else if (!window->IsShown()) {
        placement.showCmd = CfgPlacement::Hide;
    }
    placement.normalPosition = {normal.GetLeft(), normal.GetTop(), normal.GetRight() + 1,
                                normal.GetBottom() + 1};
    return placement;
}

void WindowPlacement_Set(wxTopLevelWindow *window, const CfgPlacement &placement, bool show)
{
    const CfgRect &r = placement.normalPosition;
    if (UsableRect(r)) {
        wxRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // A place that no screen shows any more (a display was removed) is not kept.
        if (wxDisplay::GetFromPoint(rect.GetTopLeft()) == wxNOT_FOUND)
            rect.SetPosition(wxDefaultPosition);
        window->SetSize(rect);
    }
    const bool maximized = placement.showCmd == CfgPlacement::ShowMaximized ||
                           (placement.showCmd == CfgPlacement::ShowMinimized &&
                            placement.flags & CfgPlacement::RestoreToMaximized);
    window->Maximize(maximized);
    if (show)
        window->Show();
}

bool WindowPlacement_Apply(wxTopLevelWindow *window, WindowSlot slot, bool show)
{
    const CfgPlacement *placement = wxGetApp().WindowPosition(slot);
    if (!placement)
        return false;
    WindowPlacement_Set(window, *placement, show);
    return true;
}

void WindowPlacement_Capture(const wxTopLevelWindow *window, const wxRect &normal, WindowSlot slot)
{
    wxGetApp().SetWindowPosition(slot, WindowPlacement_Read(window, normal));
}
