// Lister control: the process-wide output character set of the lister and the markup strings
// that it wraps around each lexical class of its output.
#pragma once

#include "charset.h"

// Lexical classes of the lister's output, each with its own pair of markers.
enum ListCtrlOp {
    LC_COMMENT,      // comment statements ("! " and REM) and trailing comments
    LC_STRING,       // string constants
    LC_KEYWORD,      // primary keywords and separators
    LC_FUNCTION,     // function words
    LC_OPERATOR,     // operators
    LC_CONSTANT,     // numeric constants
    LC_VARIABLE,     // variables and structures
    LC_LABEL,        // named labels
    LC_LINE_NUMBER,  // line-number references
    LC_SUB_FN,       // SUB and FN names
    LC_ERROR,        // "ERROR", "PROTECTED", "MISSING DROM"
    LC_CLASS_COUNT,
};

// The markup table: the default close string, then an open and a close string per class.
// Absent strings are null. The strings stay owned by the caller and must outlive their use.
// A class with an open string and no close string is closed by the default close string.
struct ListMarkupPair {
    const char *open;
    const char *close;
};
struct ListMarkup {
    const char *default_close;
    ListMarkupPair cls[LC_CLASS_COUNT];
};
static_assert(sizeof(ListMarkup) == 23 * sizeof(const char *), "23 string pointers");

// Operations of list_ctrl.
enum ListCtrlOperation {
    LIST_GET_CHARSET = 0x001,  // *(int *)arg = output character set
    LIST_GET_MARKUP = 0x002,   // *(ListMarkup *)arg = markup table
    LIST_RESET = 0x100,        // output character set 0, every marker absent
    LIST_SET_CHARSET = 0x101,  // from *(const int *)arg: 0 or 1
    LIST_SET_MARKUP = 0x102,   // from *(const ListMarkup *)arg
};

// 0, or -1 with errno EINVAL for an unknown operation, a missing argument or a character
// set other than 0 and 1 (the settings are then left as they were).
int list_ctrl(int operation, void *arg);

// The two markup sets in use: tags for `list -C`, ESC colour states for the editor.
extern const ListMarkup list_markup_tags;
extern const ListMarkup list_markup_colours;

// ---- For the lister ---------------------------------------------------------------------

// The output character set (-1: no conversion).
charset_id list_output_charset();
// The markers of a class: never null (absent ones are empty), with their cached lengths.
const char *list_markup_open(int cls, int *length);
const char *list_markup_close(int cls, int *length);
