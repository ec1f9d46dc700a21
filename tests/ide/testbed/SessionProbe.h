// A test hook: with KESTIDE_SESSION_PROBE naming a directory that holds steps.txt, the IDE
// carries out the steps once it has started, as a user would (clicks and keys through the
// display), each step waiting for the state it needs: work in the first editor, open one of
// the loops a session can end in, answer a box, report the editor's state. "ready" in the
// directory tells the test that the loop is up; a step that waits in vain writes "failed".
// Nothing happens without the variable.
#pragma once

class CMainFrame;

void SessionProbe_Arm(CMainFrame &frame);
