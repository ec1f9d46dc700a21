// The explorer windows' operations used by the application, the main frame and documents:
// Open explorers (up to eight) and the one Save As explorer with its own modal loop.
#pragma once

#include <string>

class CEditorDoc;
class CExploreFrame;
class wxWindow;
struct PluginDesc;

enum ExploreMode : int {
    ExploreMode_Open = 0,
    ExploreMode_SaveAs = 1,
};

inline constexpr int Explore_MaxWindows = 8;

void Explore_InitTemplate();
void Explore_Open();
// Runs a Save As explorer for the document until it is saved or the explorer closes; true
// only after a successful save. A document of a plug-in (plugin not null) is offered that
// plug-in's savable types, its file_type (an index in the plug-in's types) selected.
bool Explore_SaveAs(CEditorDoc *doc, const std::string &path, const PluginDesc *plugin,
                    int file_type);
// True when no Save As explorer runs; otherwise asks it to close and gives false.
bool Explore_CloseSaveAs();
void Explore_WindowMenu(wxWindow *parent);
void Explore_ActivateWindow(int n);
int Explore_CountWindows();
// The explorer frame a pane or control belongs to.
CExploreFrame *Explore_GetFrame(wxWindow *pane);
