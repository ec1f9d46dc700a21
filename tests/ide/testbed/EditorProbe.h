// A test hook: with KESTIDE_EDITOR_PROBE naming a directory that holds steps.txt, the first
// editor view that opens carries out the steps (caret, selection, marks, clipboard, new
// window, typing) and writes what the tests read back: painted bitmaps of the view, cell
// sizes, clipboard bytes. Nothing happens without the variable.
#pragma once

class CEditorView;

void EditorProbe_Arm(CEditorView *view);
