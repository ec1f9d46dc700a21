// What the windows of the IDE ask of the application and its main frame: the main window and
// its status bar, the menu bars of each window kind, the program template, the master settings
// and the lists the application keeps, and the register of open documents. The application
// installs itself here at start-up, so that no layer below it needs to know it.
#pragma once

#include <string>

#include <wx/aui/aui.h>

#include "shell/ui/MenuKind.h"

class CfgBreakpoints;
class CfgExplore;
class Config;
struct DocID;
class HistoryList;
class PendingOutput;
class StatusBar;
class wxDocTemplate;
class wxDocument;
class wxMenuBar;

class Workbench {
public:
    // The one installed workbench; installing null removes it.
    static void Install(Workbench *workbench);
    static Workbench &Get();

    // The main frame and its status bar: null before the frame is made and once it is gone.
    virtual wxAuiMDIParentFrame *MainFrame() = 0;
    virtual StatusBar *Status() = 0;
    // The menu bar of a window kind, made once and shared by the kind's windows (the workbench
    // deletes it), and the main frame's update after the shown one changed.
    virtual wxMenuBar *MenuBarOf(MenuKind kind) = 0;
    virtual void RefreshMenuBar() = 0;
    // Shows the menu bar of the tool pane the focus went to; null: the active document
    // window's, or the main frame's own without one.
    virtual void ShowPaneMenuBar(wxMenuBar *bar) = 0;

    // The program documents' template; every other template joins its document manager.
    virtual wxDocTemplate *ProgramTemplate() = 0;

    virtual Config &MasterConfig() = 0;
    virtual HistoryList &FindHistory() = 0;
    virtual HistoryList &ReplaceHistory() = 0;
    virtual CfgBreakpoints &Breakpoints() = 0;
    virtual CfgExplore &ExploreSettings() = 0;
    virtual PendingOutput &PendingDebugOutput() = 0;
    virtual void AddRecentFile(const std::string &path) = 0;
    virtual int NewFileMode() const = 0;

    // The properties sheet over a document's copy of the settings, with the pages of the mask.
    virtual int ShowProperties(const std::string &title, Config &config, unsigned page_mask) = 0;

    // Help on a word of the language; the start-up window goes before a message box shows.
    virtual void CallKeywordHelp(const std::string &word) = 0;
    virtual void CloseSplash() = 0;

    // An open document's entry (its id, auto-save and browse-tree node), null without a main
    // frame; the document releases it when it closes.
    virtual DocID *AddDocument(wxDocument *doc) = 0;
    virtual void ReleaseDocument(DocID *id) = 0;

protected:
    ~Workbench() = default;
};
