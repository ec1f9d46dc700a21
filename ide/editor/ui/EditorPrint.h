// The print commands of an editor view: Print (Ctrl+P) through the toolkit's print dialog,
// which offers the selection when there is one, and Print Preview.
#pragma once

#include <functional>

class CEditorView;
class wxPrintout;
class wxPrintPreview;

void EditorPrint_Bind(CEditorView &view);
void EditorPrint_Print(CEditorView &view);
// Where Print sends its printout in place of the system's print dialog, whose choices no test
// can make; false when nothing printed. Tests print into a file; null restores the dialog.
using EditorPrint_Output = std::function<bool(wxPrintout &printout)>;
void EditorPrint_SetOutput(EditorPrint_Output output);
// The preview of the view's text on the chosen printer's paper; null when nothing prints.
wxPrintPreview *EditorPrint_MakePreview(CEditorView &view);
void EditorPrint_Preview(CEditorView &view);
