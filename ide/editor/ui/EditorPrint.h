// The print commands of an editor view: Print (Ctrl+P) through the toolkit's print dialog,
// which offers the selection when there is one, and Print Preview.
#pragma once

#include <functional>

class CEditorView;
class wxPrintout;

void EditorPrint_Bind(CEditorView &view);
void EditorPrint_Print(CEditorView &view);
// Where Print sends its printout in place of the system's print dialog, whose choices no test
// can make; false when nothing printed. Tests print into a file; null restores the dialog.
using EditorPrint_Output = std::function<bool(wxPrintout &printout)>;
void EditorPrint_SetOutput(EditorPrint_Output output);
void EditorPrint_Preview(CEditorView &view);
