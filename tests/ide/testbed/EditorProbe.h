// A test hook: with KESTIDE_EDITOR_PROBE naming a directory that holds steps.txt, the first
// editor view that opens carries out the steps (caret, typing, program lines, the print,
// search and shutdown probes' steps, the editor bench) and writes what the tests read back.
// Nothing happens without the variable.
#pragma once

class CEditorView;

void EditorProbe_Arm(CEditorView *view);
