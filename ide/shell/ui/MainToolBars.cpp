/*
 * Builds the main frame's dockable tool bars from one flat table of buttons. MainToolBar_Create
 * walks kTools and takes the rows whose bar id matches the definition it is given, so a button's
 * place on its bar follows from its place in the table. A picture comes from wxArtProvider when
 * the row names a stock image that the provider has; otherwise it is drawn in memory from the
 * row's short text. MainToolBar_PaneInfo turns the same definition into the docking description
 * for wxAUI.
 */
#include "shell/ui/MainToolBars.h"

#include <iterator>

#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "shell/ui/KsIds.h"

// The two numbers are the docking row and the position in it: three bars start in row 0 and three
// in row 1. The title is the pane's name as well as its caption, and the state report looks the
// panes up by it.
const ToolBarDef kMainToolBars[6] = {
    {ID_TOOLBAR_FILE, "File", 0, 0},
    {ID_TOOLBAR_EDIT, "Edit", 0, 1},
    {ID_TOOLBAR_ATTRIBUTES, "Attributes", 0, 2},
    {ID_TOOLBAR_VIEW, "View", 1, 0},
    {ID_TOOLBAR_PROGRAM, "Program", 1, 1},
    {ID_TOOLBAR_WINDOW, "Window", 1, 2},
};

namespace {

constexpr int kButtonSize = 22;  // the large-button set
constexpr int kFindBoxWidth = 164;

// A separator row has id 0 and null in the remaining fields, so the id must be tested before glyph
// or tip is read.
struct ToolDef {
    int bar;            // id of the bar that holds the button
    int id;             // 0: a separator
    const char *glyph;  // drawn when the art provider has no image
    const char *tip;
    const char *art;  // stock image, or null
};

// Rows of one bar appear in table order. The Edit rows begin with a separator because the find box
// is already on the bar when they are added.
const ToolDef kTools[] = {
    {ID_TOOLBAR_FILE, ID_FILE_NEW, "N", "New", wxART_NEW},
    {ID_TOOLBAR_FILE, ID_FILE_OPEN, "O", "Open", wxART_FILE_OPEN},
    {ID_TOOLBAR_FILE, ID_FILE_SAVE, "S", "Save", wxART_FILE_SAVE},
    {ID_TOOLBAR_FILE, ID_FILE_SAVE_ALL, "SA", "Save All", nullptr},
    {ID_TOOLBAR_FILE, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_FILE, ID_EDIT_CUT, "X", "Cut", wxART_CUT},
    {ID_TOOLBAR_FILE, ID_EDIT_COPY, "C", "Copy", wxART_COPY},
    {ID_TOOLBAR_FILE, ID_EDIT_PASTE, "V", "Paste", wxART_PASTE},
    {ID_TOOLBAR_FILE, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_FILE, ID_EDIT_UNDO, "U", "Undo", wxART_UNDO},
    {ID_TOOLBAR_FILE, ID_EDIT_REDO, "R", "Redo", wxART_REDO},

    {ID_TOOLBAR_EDIT, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_FIND_IN_FILES, "FF", "Find in Files", nullptr},
    {ID_TOOLBAR_EDIT, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_INDENT, "\u2192", "Indent", nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_OUTDENT, "\u2190", "Outdent", nullptr},
    {ID_TOOLBAR_EDIT, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_TOGGLE_BOOKMARK, "\u2691", "Toggle Bookmark", nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_NEXT_BOOKMARK, "\u2193", "Next Bookmark", nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_PREV_BOOKMARK, "\u2191", "Previous Bookmark", nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_CLEAR_BOOKMARKS, "\u2715", "Clear Bookmarks", nullptr},

    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_INVERSE, "In", "Inverse", nullptr},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_BLINK, "Bl", "Blink", nullptr},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_UNDERLINE, "Un", "Underline", nullptr},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_HALFBRIGHT, "Hb", "Halfbright", nullptr},

    {ID_TOOLBAR_VIEW, ID_VIEW_BROWSE, "Br", "Browse", nullptr},
    {ID_TOOLBAR_VIEW, ID_VIEW_OUTPUT, "Out", "Output", nullptr},
    {ID_TOOLBAR_VIEW, ID_VIEW_WATCH, "W", "Watch", nullptr},
    {ID_TOOLBAR_VIEW, ID_VIEW_VARIABLES, "Var", "Variables", nullptr},
    {ID_TOOLBAR_VIEW, ID_VIEW_CALLSTACK, "CS", "Call stack", nullptr},

    {ID_TOOLBAR_PROGRAM, ID_PROG_COMPILE, "\u2699", "Compile", nullptr},
    {ID_TOOLBAR_PROGRAM, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_RUN, "\u25B6", "Run/Continue", nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_HALT, "\u2016", "Halt", nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STOP, "\u25A0", "Stop", nullptr},
    {ID_TOOLBAR_PROGRAM, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_TOGGLE_BREAKPOINT, "\u25CF", "Insert/Remove Breakpoint", nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_REMOVE_BREAKPOINTS, "\u25CB", "Remove all Breakpoints", nullptr},
    {ID_TOOLBAR_PROGRAM, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_INTO, "\u21B4", "Step into", nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_OVER, "\u21B7", "Step over", nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_OUT, "\u21B0", "Step out", nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_RUN_TO_CURSOR, "\u21E5", "Run to cursor", nullptr},

    {ID_TOOLBAR_WINDOW, ID_WINDOW_NEW, "+", "New Window", nullptr},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_SPLIT, "\u2550", "Split", nullptr},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_CASCADE, "\u274F", "Cascade", nullptr},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_TILE_HORZ, "\u2B12", "Tile Horizontally", nullptr},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_TILE_VERT, "\u25E7", "Tile Vertically", nullptr},
};

// Buttons that show a checked state (a visible window, a running command).
bool IsCheckTool(int id)
{
    // An id listed here becomes a wxITEM_CHECK tool, which can stay pressed. Compile, Stop and Run
    // to cursor are not listed and get plain buttons.
    static const int k_check_tools[] = {
        ID_VIEW_BROWSE, ID_VIEW_OUTPUT, ID_VIEW_WATCH,      ID_VIEW_VARIABLES,  ID_VIEW_CALLSTACK,
        ID_DEBUG_RUN,   ID_DEBUG_HALT,  ID_DEBUG_STEP_INTO, ID_DEBUG_STEP_OVER, ID_DEBUG_STEP_OUT,
    };
    for (int check : k_check_tools)
        if (check == id)
            return true;
    return false;
}

// Each bar's drawn buttons share a colour, so that the rows read as groups.
wxColour GlyphColour(int bar)
{
    // The File and Edit bars have no case of their own and share the default blue, as would a bar
    // added without a case.
    switch (bar) {
    case ID_TOOLBAR_ATTRIBUTES: return wxColour(120, 72, 150);
    case ID_TOOLBAR_VIEW: return wxColour(40, 110, 60);
    case ID_TOOLBAR_PROGRAM: return wxColour(170, 60, 40);
    case ID_TOOLBAR_WINDOW: return wxColour(80, 80, 80);
    default: return wxColour(30, 80, 150);
    }
}

// Needs a row with a glyph, so separator rows must not reach it.
wxBitmap DrawGlyph(const ToolDef &tool)
{
    wxBitmap bitmap(kButtonSize, kButtonSize);
    wxMemoryDC dc(bitmap);
    // A new bitmap's pixels are undefined, so all of it is filled first; the button-face colour
    // stays visible outside the rounded corners.
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GlyphColour(tool.bar)));
    // One pixel stays free at the edges: for a 22-pixel button the square starts at 1 and is 20
    // wide.
    dc.DrawRoundedRectangle(1, 1, kButtonSize - 2, kButtonSize - 2, 4);
    const wxString text = wxString::FromUTF8(tool.glyph);
    // The length counts decoded characters, not UTF-8 bytes: an arrow counts as one and gets 10
    // points, while "Out" counts as three and gets 7 so that it fits.
    wxFont font(wxFontInfo(text.length() > 2 ? 7 : 10).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    const wxSize extent = dc.GetTextExtent(text);
    // Centres the text: one 12 pixels wide starts at (22 - 12) / 2 = 5.
    dc.DrawText(text, (kButtonSize - extent.x) / 2, (kButtonSize - extent.y) / 2);
    // The bitmap must leave the DC before it is handed on, since a bitmap still selected into one
    // cannot be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap ToolBitmap(const ToolDef &tool)
{
    if (tool.art) {
        // The provider may have no image for the id and then returns an invalid bitmap, in which
        // case the drawn glyph is used.
        wxBitmap art =
            wxArtProvider::GetBitmap(tool.art, wxART_TOOLBAR, wxSize(kButtonSize, kButtonSize));
        if (art.IsOk())
            return art;
    }
    return DrawGlyph(tool);
}

void AddFindBox(wxAuiToolBar *bar)
{
    // The combo box is a child of the bar, which places it like a tool. The -1 leaves its height
    // to the toolkit.
    auto *find = new wxComboBox(bar, ID_EDIT_FIND_BOX, wxEmptyString, wxDefaultPosition,
                                wxSize(kFindBoxWidth, -1));
    find->SetToolTip("Find the specified text");
    bar->AddControl(find, "Find");
}

}  // namespace

// The parent window owns the returned bar. It is not docked yet; that takes the pane info as well.
wxAuiToolBar *MainToolBar_Create(wxWindow *parent, const ToolBarDef &def)
{
    auto *bar = new wxAuiToolBar(parent, def.id, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    // Added before the table's tools so that the find box stands first on the bar.
    if (def.id == ID_TOOLBAR_EDIT)
        AddFindBox(bar);
    for (const ToolDef &tool : kTools) {
        if (tool.bar != def.id)
            continue;
        if (tool.id == 0) {
            bar->AddSeparator();
            continue;
        }
        bar->AddTool(tool.id, tool.tip, ToolBitmap(tool), tool.tip,
                     IsCheckTool(tool.id) ? wxITEM_CHECK : wxITEM_NORMAL);
        // The long help is the text wx offers to the frame's status bar; the tip passed to AddTool
        // is the pop-up one.
        bar->SetToolLongHelp(tool.id, tool.tip);
    }
    // Lays out the tools, so it has to follow the last one added.
    bar->Realize();
    return bar;
}

wxAuiPaneInfo MainToolBar_PaneInfo(const ToolBarDef &def)
{
    // Row and position give the starting place at the top edge: View, with 1 and 0, opens the
    // second row. The dockable flags let the user drag the bar to the other edges.
    return wxAuiPaneInfo()
        .Name(def.title)
        .Caption(def.title)
        .ToolbarPane()
        .Top()
        .Row(def.row)
        .Position(def.position)
        .LeftDockable()
        .RightDockable()
        .BottomDockable();
}
