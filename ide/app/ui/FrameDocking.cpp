#include "app/ui/FrameDocking.h"

#include <gtk/gtk.h>

#include <wx/aui/floatpane.h>

namespace {

// Docks the pane of the floating window where it was docked before.
void DockAgain(wxAuiFloatingFrame *frame)
{
    wxAuiManager *manager = frame->GetOwnerManager();
    wxAuiPaneInfoArray &panes = manager->GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes.Item(i).frame == frame) {
            panes.Item(i).Dock();
            manager->Update();
            return;
        }
}

// The caption bar, less its close button at the right end (as wide as the bar is high).
bool OnCaption(const wxAuiFloatingFrame &frame, const GdkEventButton &press)
{
    const int bar = frame.m_miniEdge + frame.m_miniTitle;
    return press.y < bar && press.x < frame.GetSize().x - bar;
}

// The toolkit draws the floating window's caption itself, in the event box between the window
// and its contents, and turns every press on it into a move of the window that passes nothing
// on. The double click is taken here, before that handler sees it. The move that the click's
// second press started ends with the window: the display lets go of the pointer once the
// window it holds the pointer for is hidden.
gboolean OnCaptionEvent(GtkWidget *box, GdkEvent *event, gpointer data)
{
    auto *frame = static_cast<wxAuiFloatingFrame *>(data);
    if (event->type != GDK_2BUTTON_PRESS || event->button.button != 1 ||
        event->button.window != gtk_widget_get_window(box) || !OnCaption(*frame, event->button))
        return FALSE;
    frame->CallAfter([frame] { DockAgain(frame); });
    return TRUE;
}

}  // namespace

CFrameDocking::CFrameDocking()
{
    Bind(wxEVT_SIZE, &CFrameDocking::OnFrameSize, this);
}

// The toolkit sends the frame a size event whenever its menu bar is replaced, that is each
// time a document of another kind becomes active, also when the docks keep their room. A
// layout then would resize every tool bar, and each repaints the frame at once.
void CFrameDocking::OnFrameSize(wxSizeEvent &event)
{
    const wxSize client = GetManagedWindow()->GetClientSize();
    if (client == m_laidOut)
        return;
    m_laidOut = client;
    event.Skip();
}

wxAuiFloatingFrame *CFrameDocking::CreateFloatingFrame(wxWindow *parent, const wxAuiPaneInfo &pane)
{
    wxAuiFloatingFrame *frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    GtkWidget *caption_box = gtk_bin_get_child(GTK_BIN(frame->GetHandle()));
    g_signal_connect(caption_box, "event", G_CALLBACK(OnCaptionEvent), frame);
    return frame;
}
