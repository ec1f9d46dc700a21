#include "shell/ui/PaintOnce.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>

PaintOnce::PaintOnce(wxWindow *window) : m_top(window ? wxGetTopLevelParent(window) : nullptr)
{
    GtkWidget *widget = m_top ? m_top->GetHandle() : nullptr;
    GdkWindow *painted = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!painted)
        return;
    g_object_ref(painted);
    gdk_window_freeze_updates(painted);
    m_held = painted;
}

PaintOnce::~PaintOnce()
{
    auto *painted = static_cast<GdkWindow *>(m_held);
    if (!painted)
        return;
    // The tool bars take their new states now, not at the next idle time a frame later.
    if (m_top)
        m_top->UpdateWindowUI(wxUPDATE_UI_RECURSE | wxUPDATE_UI_FROMIDLE);
    if (!gdk_window_is_destroyed(painted))
        gdk_window_thaw_updates(painted);
    g_object_unref(painted);
}
