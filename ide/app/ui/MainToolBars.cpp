#include "app/ui/MainToolBars.h"

#include <iterator>
#include <string_view>

#include <wx/artprov.h>

#include "ToolPicturesSvg.h"
#include "editor/ui/CHistoryCB.h"
#include "shell/ui/KsIds.h"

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

struct ToolDef {
    int bar;  // id of the bar that holds the button
    int id;   // 0: a separator
    const char *tip;
    const char *art;      // the desktop theme's picture, or null
    const char *picture;  // our own picture (res/tools/<name>.svg) when there is no art
};

const ToolDef kTools[] = {
    {ID_TOOLBAR_FILE, ID_FILE_NEW, "New", wxART_NEW, nullptr},
    {ID_TOOLBAR_FILE, ID_FILE_OPEN, "Open", wxART_FILE_OPEN, nullptr},
    {ID_TOOLBAR_FILE, ID_FILE_SAVE, "Save", wxART_FILE_SAVE, nullptr},
    {ID_TOOLBAR_FILE, ID_FILE_SAVE_ALL, "Save All", nullptr, "save-all"},
    {ID_TOOLBAR_FILE, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_FILE, ID_EDIT_CUT, "Cut", wxART_CUT, nullptr},
    {ID_TOOLBAR_FILE, ID_EDIT_COPY, "Copy", wxART_COPY, nullptr},
    {ID_TOOLBAR_FILE, ID_EDIT_PASTE, "Paste", wxART_PASTE, nullptr},
    {ID_TOOLBAR_FILE, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_FILE, ID_EDIT_UNDO, "Undo", wxART_UNDO, nullptr},
    {ID_TOOLBAR_FILE, ID_EDIT_REDO, "Redo", wxART_REDO, nullptr},

    {ID_TOOLBAR_EDIT, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_FIND_IN_FILES, "Find in Files", wxART_FIND, nullptr},
    {ID_TOOLBAR_EDIT, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_INDENT, "Indent", nullptr, "indent"},
    {ID_TOOLBAR_EDIT, ID_EDIT_OUTDENT, "Outdent", nullptr, "outdent"},
    {ID_TOOLBAR_EDIT, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_TOGGLE_BOOKMARK, "Toggle Bookmark", nullptr, "toggle-bookmark"},
    {ID_TOOLBAR_EDIT, ID_EDIT_NEXT_BOOKMARK, "Next Bookmark", wxART_GO_DOWN, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_PREV_BOOKMARK, "Previous Bookmark", wxART_GO_UP, nullptr},
    {ID_TOOLBAR_EDIT, ID_EDIT_CLEAR_BOOKMARKS, "Clear Bookmarks", wxART_DELETE, nullptr},

    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_INVERSE, "Inverse", nullptr, "inverse"},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_BLINK, "Blink", nullptr, "blink"},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_UNDERLINE, "Underline", nullptr, "underline"},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_HALFBRIGHT, "Halfbright", nullptr, "halfbright"},

    {ID_TOOLBAR_VIEW, ID_VIEW_BROWSE, "Browse", nullptr, "browse"},
    {ID_TOOLBAR_VIEW, ID_VIEW_OUTPUT, "Output", nullptr, "output"},
    {ID_TOOLBAR_VIEW, ID_VIEW_WATCH, "Watch", nullptr, "watch"},
    {ID_TOOLBAR_VIEW, ID_VIEW_VARIABLES, "Variables", nullptr, "variables"},
    {ID_TOOLBAR_VIEW, ID_VIEW_CALLSTACK, "Call stack", nullptr, "callstack"},

    {ID_TOOLBAR_PROGRAM, ID_PROG_COMPILE, "Compile", nullptr, "compile"},
    {ID_TOOLBAR_PROGRAM, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_RUN, "Run/Continue", nullptr, "run"},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_HALT, "Halt", nullptr, "halt"},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STOP, "Stop", nullptr, "stop"},
    {ID_TOOLBAR_PROGRAM, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_TOGGLE_BREAKPOINT, "Insert/Remove Breakpoint", nullptr,
     "breakpoint"},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_REMOVE_BREAKPOINTS, "Remove all Breakpoints", nullptr,
     "remove-breakpoints"},
    {ID_TOOLBAR_PROGRAM, 0, nullptr, nullptr, nullptr},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_INTO, "Step into", nullptr, "step-into"},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_OVER, "Step over", nullptr, "step-over"},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_OUT, "Step out", nullptr, "step-out"},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_RUN_TO_CURSOR, "Run to cursor", nullptr, "run-to-cursor"},

    {ID_TOOLBAR_WINDOW, ID_WINDOW_NEW, "New Window", nullptr, "window-new"},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_SPLIT, "Split", nullptr, "split"},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_CASCADE, "Cascade", nullptr, "cascade"},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_TILE_HORZ, "Tile Horizontally", nullptr, "tile-horz"},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_TILE_VERT, "Tile Vertically", nullptr, "tile-vert"},
};

// Buttons that show a checked state (a visible window, a running command).
bool IsCheckTool(int id)
{
    static const int k_check_tools[] = {
        ID_VIEW_BROWSE, ID_VIEW_OUTPUT, ID_VIEW_WATCH,      ID_VIEW_VARIABLES,  ID_VIEW_CALLSTACK,
        ID_DEBUG_RUN,   ID_DEBUG_HALT,  ID_DEBUG_STEP_INTO, ID_DEBUG_STEP_OVER, ID_DEBUG_STEP_OUT,
    };
    for (int check : k_check_tools)
        if (check == id)
            return true;
    return false;
}

wxBitmapBundle OwnPicture(const char *name)
{
    for (const ToolPictureSvg &picture : kToolPictureSvgs)
        if (std::string_view(picture.name) == name)
            return wxBitmapBundle::FromSVG(picture.svg, wxSize(kButtonSize, kButtonSize));
    return {};
}

// The theme's pictures for the standard names have built-in fallbacks of the toolkit, so
// every button has a picture on any desktop.
wxBitmapBundle ToolPicture(const ToolDef &tool)
{
    if (tool.art)
        return wxArtProvider::GetBitmapBundle(tool.art, wxART_TOOLBAR,
                                              wxSize(kButtonSize, kButtonSize));
    return OwnPicture(tool.picture);
}

void AddTools(wxAuiToolBar *bar, int bar_id)
{
    for (const ToolDef &tool : kTools) {
        if (tool.bar != bar_id)
            continue;
        if (tool.id == 0) {
            bar->AddSeparator();
            continue;
        }
        bar->AddTool(tool.id, tool.tip, ToolPicture(tool), tool.tip,
                     IsCheckTool(tool.id) ? wxITEM_CHECK : wxITEM_NORMAL);
        bar->SetToolLongHelp(tool.id, tool.tip);
    }
}

const ToolDef kFindButton = {ID_TOOLBAR_EDIT, ID_EDIT_FIND, "Find", wxART_FIND, nullptr};

// The Edit bar's first item: the find box, or the Find button while the bar docks on a side.
void AddFindItem(wxAuiToolBar *bar, wxControl *find_box, bool find_button)
{
    if (find_button) {
        bar->AddTool(kFindButton.id, kFindButton.tip, ToolPicture(kFindButton), kFindButton.tip);
        bar->SetToolLongHelp(kFindButton.id, kFindButton.tip);
    } else {
        bar->AddControl(find_box, "Find");
    }
    find_box->Show(!find_button);
}

CFindCB *CreateFindBox(wxAuiToolBar *bar)
{
    auto *find = new CFindCB;
    find->Create(0, wxRect(0, 0, kFindBoxWidth, -1), bar, ID_EDIT_FIND_BOX);
    find->SetToolTip("Find the specified text");
    return find;
}

void SetFindMode(wxAuiToolBar *bar, bool find_button)
{
    auto *find_box = dynamic_cast<wxControl *>(bar->FindWindow(ID_EDIT_FIND_BOX));
    bar->ClearTools();
    AddFindItem(bar, find_box, find_button);
    AddTools(bar, ID_TOOLBAR_EDIT);
    bar->Realize();
}

bool DocksOnASide(const wxAuiPaneInfo &pane)
{
    return pane.IsDocked() &&
           (pane.dock_direction == wxAUI_DOCK_LEFT || pane.dock_direction == wxAUI_DOCK_RIGHT);
}

// The bar turns vertical in its own idle handler, which runs after this one.
void OnEditBarIdle(wxAuiToolBar *bar)
{
    wxAuiManager *manager = wxAuiManager::GetManager(bar);
    if (!manager)
        return;
    wxAuiPaneInfo &pane = manager->GetPane(bar);
    const bool find_button = DocksOnASide(pane);
    if (!pane.IsOk() || find_button == MainToolBar_ShowsFindButton(bar))
        return;
    SetFindMode(bar, find_button);
    pane.BestSize(bar->GetHintSize(find_button ? wxAUI_DOCK_LEFT : wxAUI_DOCK_TOP));
    manager->Update();
}

}  // namespace

wxAuiToolBar *MainToolBar_Create(wxWindow *parent, const ToolBarDef &def)
{
    auto *bar = new wxAuiToolBar(parent, def.id, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    if (def.id == ID_TOOLBAR_EDIT) {
        AddFindItem(bar, CreateFindBox(bar), false);
        bar->Bind(wxEVT_IDLE, [bar](wxIdleEvent &event) {
            event.Skip();
            OnEditBarIdle(bar);
        });
    }
    AddTools(bar, def.id);
    bar->Realize();
    return bar;
}

bool MainToolBar_ShowsFindButton(wxAuiToolBar *bar)
{
    return bar->FindTool(ID_EDIT_FIND) != nullptr;
}

wxAuiPaneInfo MainToolBar_PaneInfo(const ToolBarDef &def)
{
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
