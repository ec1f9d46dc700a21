#include "shell/ui/TreeButtons.h"

#include <gtk/gtk.h>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/treectrl.h>

namespace {

// The tree asks the renderer for a button on a rectangle of this size about the button's
// centre, and the renderer centres its picture of the theme's size on that rectangle.
constexpr int kButtonRect = 9;

int ThemeButtonSize()
{
    GtkWidget *view = gtk_tree_view_new();
    g_object_ref_sink(view);
    gint size = 0;
    gtk_widget_style_get(view, "expander-size", &size, nullptr);
    g_object_unref(view);
    return size;
}

// The tree places a picture by its centre: a picture a little larger than the theme's button,
// with the button where the renderer would put it about that centre.
wxBitmap ButtonPicture(wxTreeCtrl &tree, int side, int flags)
{
    // At the window's scale, so that the button is as sharp as the renderer draws it.
    wxBitmap picture;
    picture.CreateWithDIPSize(wxSize(side, side), tree.GetDPIScaleFactor(), 32);
    picture.UseAlpha();
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(wxTransparentColour));
    dc.Clear();
    const int at = side / 2 - kButtonRect / 2;
    wxRendererNative::Get().DrawTreeItemButton(&tree, dc, wxRect(at, at, kButtonRect, kButtonRect),
                                               flags);
    dc.SelectObject(wxNullBitmap);
    return picture;
}

void MakePictures(wxTreeCtrl &tree)
{
    const int side = ThemeButtonSize() + 2;
    auto *pictures = new wxImageList(side, side, false, 4);
    // The renderer draws a selected item's button as any other.
    const wxBitmap collapsed = ButtonPicture(tree, side, 0);
    const wxBitmap expanded = ButtonPicture(tree, side, wxCONTROL_EXPANDED);
    // In the tree's order: collapsed, collapsed and selected, expanded, expanded and selected.
    for (const wxBitmap *picture : {&collapsed, &collapsed, &expanded, &expanded})
        pictures->Add(*picture);
    tree.AssignButtonsImageList(pictures);
}

}  // namespace

void TreeButtons_Install(wxTreeCtrl &tree)
{
    MakePictures(tree);
    const auto again = [&tree](wxEvent &event) {
        MakePictures(tree);
        event.Skip();
    };
    tree.Bind(wxEVT_SYS_COLOUR_CHANGED, again);
    tree.Bind(wxEVT_DPI_CHANGED, again);
}
