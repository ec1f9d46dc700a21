// The explorer windows' operations used by the application and the main frame. This
// version opens files through the desktop's file dialog and has no explorer windows.
#pragma once

class wxWindow;

void Explore_Open();
bool Explore_CloseSaveAs();
void Explore_WindowMenu(wxWindow *parent);
void Explore_ActivateWindow(int n);
int Explore_CountWindows();
