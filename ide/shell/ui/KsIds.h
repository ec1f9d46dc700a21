// Command and window ids of the IDE's menus, tool bars and panes; each is made from the
// command's number by KsCommandId (shell/MenuEntry.h).
#pragma once

#include "shell/FileNewMenu.h"
#include "shell/MenuEntry.h"
#include "shell/MruMenu.h"

// The enum is unscoped, so ids pass as plain ints to wx calls and into the menu tables. The
// initializers must be constant expressions, which KsCommandId therefore has to yield. Two names
// may share a value without any complaint from the compiler, so check a new number against the
// whole list, including the entries written in hexadecimal.
enum : int {
    // File
    ID_FILE_NEW = KsCommandId(57600),
    ID_FILE_OPEN = KsCommandId(57601),
    ID_FILE_SAVE = KsCommandId(57603),
    ID_FILE_SAVE_AS = KsCommandId(57604),
    ID_FILE_PAGE_SETUP = KsCommandId(57605),
    ID_FILE_PRINT_SETUP = KsCommandId(57606),
    ID_FILE_PRINT = KsCommandId(57607),
    ID_FILE_PRINT_PREVIEW = KsCommandId(57609),
    ID_FILE_SAVE_ALL = KsCommandId(32939),
    ID_APP_EXIT = KsCommandId(57665),
    ID_APP_ABOUT = KsCommandId(57664),
    ID_EXPLORE_NEW = KsCommandId(33037),
    // These two are the ends of a block of eight numbers, 59402 to 59409. The six between them
    // have no names but belong to the block, so no other command should take them.
    ID_EXPLORE_WINDOW_FIRST = KsCommandId(59402),
    ID_EXPLORE_WINDOW_LAST = KsCommandId(59409),
    ID_EXPLORE_NEW_FOLDER = KsCommandId(32909),
    ID_EXPLORE_UP_ONE_LEVEL = KsCommandId(32912),
    // From here to ID_EXPLORE_OPEN the numbers are used as they stand, without KsCommandId. The
    // same goes for ID_EDIT_FIND_NEXT, ID_EDIT_FIND_BOX, ID_VARIABLE_REFRESH and ID_MAIN_TIMER;
    // putting one of them through the conversion in a single place could make it differ from the
    // id used here.
    ID_EXPLORE_LARGE_ICONS = 150,
    ID_EXPLORE_SMALL_ICONS = 151,
    ID_EXPLORE_LIST = 152,
    ID_EXPLORE_DETAILS = 153,
    ID_EXPLORE_FILTER = 1060,
    ID_EXPLORE_OPEN_AS = 1061,
    ID_EXPLORE_READ_ONLY = 1062,
    ID_EXPLORE_SAVE_NAME = 1063,
    ID_EXPLORE_SAVE_AS = 1064,
    ID_EXPLORE_SAVE = 1065,
    ID_EXPLORE_CANCEL = 1066,
    ID_EXPLORE_OPEN_NAME = 1067,
    ID_EXPLORE_OPEN = 1068,

    // Edit
    ID_EDIT_DELETE = KsCommandId(57632),
    ID_EDIT_COPY = KsCommandId(57634),
    ID_EDIT_CUT = KsCommandId(57635),
    ID_EDIT_FIND = KsCommandId(57636),
    ID_EDIT_PASTE = KsCommandId(57637),
    ID_EDIT_REPLACE = KsCommandId(57641),
    ID_EDIT_SELECT_ALL = KsCommandId(57642),
    ID_EDIT_UNDO = KsCommandId(57643),
    ID_EDIT_REDO = KsCommandId(57644),
    ID_EDIT_FIND_NEXT = 1003,
    // FindBox.cpp searches the main frame for a window with this id and casts it to wxComboBox, so
    // the control must be created with this id and be of that class.
    ID_EDIT_FIND_BOX = 102,
    ID_EDIT_FIND_IN_FILES = KsCommandId(32781),
    ID_EDIT_INDENT = KsCommandId(32786),
    ID_EDIT_OUTDENT = KsCommandId(32787),
    ID_EDIT_GOTO_LINE = KsCommandId(32927),
    ID_EDIT_BOOKMARK = KsCommandId(32783),
    ID_EDIT_TOGGLE_BOOKMARK = KsCommandId(32788),
    ID_EDIT_NEXT_BOOKMARK = KsCommandId(32789),
    ID_EDIT_PREV_BOOKMARK = KsCommandId(32790),
    ID_EDIT_CLEAR_BOOKMARKS = KsCommandId(32791),
    ID_EDIT_PROPERTIES = KsCommandId(32785),
    ID_EDIT_LINEDRAW = KsCommandId(33016),
    ID_EDIT_VISIBLE = KsCommandId(33041),
    ID_EDIT_OBJECT_PROPERTIES = KsCommandId(33042),
    ID_EDIT_OBJECT_PALETTE = KsCommandId(33043),
    ID_EDIT_DESELECT_ALL = KsCommandId(33044),
    ID_ATTR_INVERSE = KsCommandId(33017),
    ID_ATTR_BLINK = KsCommandId(33018),
    ID_ATTR_UNDERLINE = KsCommandId(33019),
    ID_ATTR_HALFBRIGHT = KsCommandId(33020),
    // The property list's popup menu.
    ID_DLGPROP_EDIT = KsCommandId(33045),
    ID_DLGPROP_RESTORE = KsCommandId(33046),
    ID_DLGPROP_EXPAND = KsCommandId(33047),

    // View
    ID_APP_PROPERTIES = KsCommandId(32780),
    // The pane commands from here to ID_VIEW_CALLSTACK are check items in the main menu, so each
    // has a tick that should agree with whether its pane is shown.
    ID_VIEW_BROWSE = KsCommandId(32914),
    ID_VIEW_OUTPUT = KsCommandId(32771),
    ID_VIEW_WATCH = KsCommandId(32772),
    ID_VIEW_VARIABLES = KsCommandId(32773),
    ID_VIEW_CALLSTACK = KsCommandId(59397),
    // The same number as ID_STATUS_BAR, since 0xE801 is 59393: the bar and the command that
    // toggles it share one id, as the tool bars do.
    ID_VIEW_STATUS_BAR = KsCommandId(59393),
    // Editor view switches of the output and text context menus.
    ID_VIEW_LINE_WRAP = KsCommandId(32960),
    ID_VIEW_AUTO_SCROLL = KsCommandId(32961),
    ID_VIEW_CLEAR_OUTPUT = KsCommandId(32962),

    // Tool bars; each bar's id is also the command that shows or hides it.
    ID_TOOLBAR_FILE = KsCommandId(0xE802),
    ID_TOOLBAR_VIEW = KsCommandId(0xE803),
    ID_TOOLBAR_WINDOW = KsCommandId(0xE804),
    // The number skipped before this one, 0xE805, is 59397 and belongs to ID_VIEW_CALLSTACK; a bar
    // using it would share that command.
    ID_TOOLBAR_PROGRAM = KsCommandId(0xE806),
    ID_TOOLBAR_EDIT = KsCommandId(0xE807),
    // Likewise 0xE808 is 59400, which ID_CONTENTS holds. This bar's 59401 comes right before
    // ID_EXPLORE_WINDOW_FIRST, so the run has no room to grow upward.
    ID_TOOLBAR_ATTRIBUTES = KsCommandId(0xE809),

    // Program
    ID_PROG_COMPILE = KsCommandId(32915),
    ID_DEBUG_RUN = KsCommandId(32916),
    ID_DEBUG_STOP = KsCommandId(32917),
    ID_DEBUG_TOGGLE_BREAKPOINT = KsCommandId(32918),
    ID_DEBUG_REMOVE_BREAKPOINTS = KsCommandId(32919),
    ID_DEBUG_STEP_INTO = KsCommandId(32923),
    ID_DEBUG_STEP_OVER = KsCommandId(32924),
    ID_DEBUG_STEP_OUT = KsCommandId(32925),
    ID_DEBUG_RUN_TO_CURSOR = KsCommandId(32926),
    ID_DEBUG_HALT = KsCommandId(32928),
    ID_DEBUG_TRACE = KsCommandId(32929),
    ID_DEBUG_BREAKPOINTS = KsCommandId(32784),

    // The browse tree's node menus (the activation row's text is the node's own)
    ID_XREF_ACTIVATE = KsCommandId(59424),
    ID_XREF_EXPAND = KsCommandId(59425),
    ID_XREF_CLOSE = KsCommandId(59426),
    ID_XREF_DELETE = KsCommandId(59427),
    ID_XREF_VISIBLE = KsCommandId(59428),
    ID_XREF_PROPERTIES = KsCommandId(59429),
    ID_XREF_PALETTE = KsCommandId(59430),

    // Variables window
    ID_VARIABLE_EDIT = KsCommandId(33048),
    ID_VARIABLE_EXPAND = KsCommandId(33049),
    ID_VARIABLE_REFRESH = 1070,

    // Window
    ID_WINDOW_NEW = KsCommandId(57648),
    ID_WINDOW_ARRANGE = KsCommandId(57649),
    ID_WINDOW_CASCADE = KsCommandId(57650),
    ID_WINDOW_TILE_HORZ = KsCommandId(57651),
    ID_WINDOW_TILE_VERT = KsCommandId(57652),
    ID_WINDOW_SPLIT = KsCommandId(57653),

    // Help
    ID_HELP_FINDER = KsCommandId(57667),
    ID_CONTEXT_HELP = KsCommandId(57669),
    ID_HELP = KsCommandId(57670),
    ID_DEFAULT_HELP = KsCommandId(57671),

    // Status-bar panes
    ID_INDICATOR_OVR = KsCommandId(59140),
    // The indicator numbers are neither consecutive nor in ascending order, so a pane's position
    // cannot be worked out by subtracting the first id.
    ID_INDICATOR_RUN = KsCommandId(59144),
    ID_INDICATOR_NETWORK = KsCommandId(59150),
    ID_INDICATOR_LINE = KsCommandId(59147),
    ID_INDICATOR_PROG_LINE = KsCommandId(59158),

    // Windows
    ID_STATUS_BAR = KsCommandId(0xE801),
    ID_XREF_TREE = KsCommandId(59340),
    ID_CONTENTS = KsCommandId(59400),
    ID_MAIN_TIMER = 1,

    // The ranges the shell's menu builders fill.
    ID_NEW_FIRST = KsCommandId(ID_FILE_NEW_FIRST),
    // MainMenu_ReplaceItems puts each entry's number through the same KsCommandId, which is what
    // makes the inserted rows match the ends of these ranges. Change the conversion on one side
    // only and the chosen rows no longer match.
    ID_NEW_LAST = KsCommandId(ID_FILE_NEW_LAST),
    // Also the id of the one "Recent File" row that the main menu is built with.
    ID_RECENT_FIRST = KsCommandId(ID_FILE_MRU_FILE1),
    ID_RECENT_LAST = KsCommandId(ID_FILE_MRU_LAST),
};
