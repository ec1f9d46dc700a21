/*
 * Creates the main frame's tool bars from a table of bars and a table of buttons, with tips,
 * pictures and check state taken from the command table. The Edit bar is special: it starts with a
 * find box, which gives way to a Find button while the bar is docked on the left or right. An idle
 * handler compares the pane's side with what the bar shows and rebuilds the bar when the two
 * differ. No flag records the mode; the presence of the Find tool tells it.
 */
#include "app/ui/MainToolBars.h"

#include <iterator>

#include "editor/ui/CHistoryCB.h"
#include "platform/Diag.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPicture.h"

// Row and position are the starting places: the first three bars share row 0, the other three row
// 1.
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

// A button of a bar (id 0: a separator); its tip, picture and check state come from the
// command table.
struct ToolDef {
    int bar;  // id of the bar that holds the button
    int id;
};

// The order of a bar's rows here is the order of its buttons. The Edit rows begin with a separator
// because the find item is added before them.
const ToolDef kTools[] = {
    {ID_TOOLBAR_FILE, ID_FILE_NEW},
    {ID_TOOLBAR_FILE, ID_FILE_OPEN},
    {ID_TOOLBAR_FILE, ID_FILE_SAVE},
    {ID_TOOLBAR_FILE, ID_FILE_SAVE_ALL},
    {ID_TOOLBAR_FILE, 0},
    {ID_TOOLBAR_FILE, ID_EDIT_CUT},
    {ID_TOOLBAR_FILE, ID_EDIT_COPY},
    {ID_TOOLBAR_FILE, ID_EDIT_PASTE},
    {ID_TOOLBAR_FILE, 0},
    {ID_TOOLBAR_FILE, ID_EDIT_UNDO},
    {ID_TOOLBAR_FILE, ID_EDIT_REDO},

    {ID_TOOLBAR_EDIT, 0},
    {ID_TOOLBAR_EDIT, ID_EDIT_FIND_IN_FILES},
    {ID_TOOLBAR_EDIT, 0},
    {ID_TOOLBAR_EDIT, ID_EDIT_INDENT},
    {ID_TOOLBAR_EDIT, ID_EDIT_OUTDENT},
    {ID_TOOLBAR_EDIT, 0},
    {ID_TOOLBAR_EDIT, ID_EDIT_TOGGLE_BOOKMARK},
    {ID_TOOLBAR_EDIT, ID_EDIT_NEXT_BOOKMARK},
    {ID_TOOLBAR_EDIT, ID_EDIT_PREV_BOOKMARK},
    {ID_TOOLBAR_EDIT, ID_EDIT_CLEAR_BOOKMARKS},

    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_INVERSE},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_BLINK},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_UNDERLINE},
    {ID_TOOLBAR_ATTRIBUTES, ID_ATTR_HALFBRIGHT},

    {ID_TOOLBAR_VIEW, ID_VIEW_BROWSE},
    {ID_TOOLBAR_VIEW, ID_VIEW_OUTPUT},
    {ID_TOOLBAR_VIEW, ID_VIEW_WATCH},
    {ID_TOOLBAR_VIEW, ID_VIEW_VARIABLES},
    {ID_TOOLBAR_VIEW, ID_VIEW_CALLSTACK},

    {ID_TOOLBAR_PROGRAM, ID_PROG_COMPILE},
    {ID_TOOLBAR_PROGRAM, 0},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_RUN},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_HALT},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STOP},
    {ID_TOOLBAR_PROGRAM, 0},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_TOGGLE_BREAKPOINT},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_REMOVE_BREAKPOINTS},
    {ID_TOOLBAR_PROGRAM, 0},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_INTO},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_OVER},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_STEP_OUT},
    {ID_TOOLBAR_PROGRAM, ID_DEBUG_RUN_TO_CURSOR},

    {ID_TOOLBAR_WINDOW, ID_WINDOW_NEW},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_SPLIT},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_CASCADE},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_TILE_HORZ},
    {ID_TOOLBAR_WINDOW, ID_WINDOW_TILE_VERT},
};

void AddTool(wxAuiToolBar *bar, int id)
{
    const CommandDef *command = Commands_Find(id);
    // The tip serves as the tool's label, short help and long help, so every id in kTools, and
    // ID_EDIT_FIND, needs a command that has one.
    KS_ASSERT(command && command->tip);
    bar->AddTool(id, command->tip, Commands_Picture(*command, kButtonSize), command->tip,
                 command->ButtonToggles() ? wxITEM_CHECK : wxITEM_NORMAL);
    bar->SetToolLongHelp(id, command->tip);
}

void AddTools(wxAuiToolBar *bar, int bar_id)
{
    for (const ToolDef &tool : kTools) {
        if (tool.bar != bar_id)
            continue;
        if (tool.id == 0)
            bar->AddSeparator();
        else
            AddTool(bar, tool.id);
    }
}

// The Edit bar's first item: the find box, or the Find button while the bar docks on a side.
void AddFindItem(wxAuiToolBar *bar, wxControl *find_box, bool find_button)
{
    if (find_button) {
        AddTool(bar, ID_EDIT_FIND);
    } else {
        bar->AddControl(find_box, "Find");
    }
    // The box stays a child window of the bar while hidden, so SetFindMode can look it up by id
    // and put it back.
    find_box->Show(!find_button);
}

CFindCB *CreateFindBox(wxAuiToolBar *bar)
{
    auto *find = new CFindCB;
    // The bar is the parent and the id is fixed: both are needed for the FindWindow call in
    // SetFindMode.
    find->Create(0, wxRect(0, 0, kFindBoxWidth, -1), bar, ID_EDIT_FIND_BOX);
    find->SetToolTip("Find (Ctrl+D)");
    return find;
}

void SetFindMode(wxAuiToolBar *bar, bool find_button)
{
    auto *find_box = dynamic_cast<wxControl *>(bar->FindWindow(ID_EDIT_FIND_BOX));
    // Tools can only be appended, and the find item must come first, so the whole bar is built
    // anew. Clearing drops the items but not the find box's window, which is used again.
    bar->ClearTools();
    AddFindItem(bar, find_box, find_button);
    AddTools(bar, ID_TOOLBAR_EDIT);
    bar->Realize();
}

bool DocksOnASide(const wxAuiPaneInfo &pane)
{
    // A floating bar counts as not on a side and therefore gets the find box.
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
    // Runs at every idle event, so it must leave early when nothing changed; otherwise the rebuild
    // and the layout below would be repeated without end. GetPane returns an invalid pane for a
    // bar the manager does not know.
    if (!pane.IsOk() || find_button == MainToolBar_ShowsFindButton(bar))
        return;
    SetFindMode(bar, find_button);
    // The bar may not have turned yet, so its size is asked for the direction it will have. The
    // pane must know it before Update lays the docks out.
    pane.BestSize(bar->GetHintSize(find_button ? wxAUI_DOCK_LEFT : wxAUI_DOCK_TOP));
    manager->Update();
}

}  // namespace

wxAuiToolBar *MainToolBar_Create(wxWindow *parent, const ToolBarDef &def)
{
    auto *bar = new wxAuiToolBar(parent, def.id, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    if (def.id == ID_TOOLBAR_EDIT) {
        // Must come before AddTools, which appends the other buttons behind it. A new bar starts
        // with the find box; the idle handler corrects that if it docks on a side.
        AddFindItem(bar, CreateFindBox(bar), false);
        bar->Bind(wxEVT_IDLE, [bar](wxIdleEvent &event) {
            // Lets the event go on to the bar's own idle handler, which turns the bar.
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
    // ID_EDIT_FIND is in no row of kTools and the box has another id, so this tool exists only in
    // button mode. Adding it to the table for the Edit bar would break this test.
    return bar->FindTool(ID_EDIT_FIND) != nullptr;
}

wxAuiPaneInfo MainToolBar_PaneInfo(const ToolBarDef &def)
{
    // The title is also the pane's name, by which the docking manager identifies it, so a changed
    // title changes that key too.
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
