// The print commands of an editor view: Print (Ctrl+P) through the toolkit's print dialog,
// which offers the selection when there is one, and Print Preview.
#pragma once

class CEditorView;
class wxPrintPreview;

void EditorPrint_Bind(CEditorView &view);
void EditorPrint_Print(CEditorView &view);
// The preview of the view's text on the chosen printer's paper; null when nothing prints.
wxPrintPreview *EditorPrint_MakePreview(CEditorView &view);
void EditorPrint_Preview(CEditorView &view);
