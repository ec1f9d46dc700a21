// The application object of kestide: start-up in its fixed order, the settings and lists
// it owns, idle processing of queued program output, the key filter and the
// application-level commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "shell/PendingOutput.h"
#include "shell/ui/Workbench.h"

class CMainFrame;
class Config;
class CfgBreakpoints;
class CfgExplore;
class CfgMruFiles;
class HistoryList;

class wxDocManager;
class wxDocTemplate;
class wxSplashScreen;

class CKsApp : public wxApp, public Workbench {
public:
    CKsApp();
    ~CKsApp() override;

    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent &event) override;
    void OnInitCmdLine(wxCmdLineParser &parser) override;
    bool OnCmdLineParsed(wxCmdLineParser &parser) override;

    PendingOutput &PendingDebugOutput() override { return m_pendingOutput; }

    // The splash window forgets itself here when it goes.
    void SplashGone() { m_splash = nullptr; }
    void CloseSplash() override;
    bool SplashShown() const { return m_splashShown; }

    // The master settings and the lists the application keeps.
    Config &MasterConfig() override;
    CfgMruFiles &RecentFiles();
    HistoryList &FindHistory() override;
    HistoryList &ReplaceHistory() override;
    CfgBreakpoints &Breakpoints() override;
    CfgExplore &ExploreSettings() override;

    void AddRecentFile(const std::string &path) override;
    // The recent files as the File menu shows them, most recent first.
    std::vector<std::string> RecentMenuTexts();
    int NewFileMode() const override;
    void SetNewFileMode(int mode);
    void RemoveAllBreakpoints();

    // The workbench of the windows below the application.
    wxAuiMDIParentFrame *MainFrame() override;
    StatusBar *Status() override;
    wxMenuBar *MenuBarOf(MenuKind kind) override;
    void RefreshMenuBar() override;
    void ShowPaneMenuBar(wxMenuBar *bar) override;
    wxDocTemplate *ProgramTemplate() override { return m_progTemplate; }
    DocID *AddDocument(wxDocument *doc) override;
    void ReleaseDocument(DocID *id) override;
    int ShowProperties(const std::string &title, Config &config, unsigned page_mask) override;

    bool BrowseBarVisible() const;
    void SetBrowseBarVisible(bool visible);

    // Shows the help topic of a help context (0: the contents).
    void WinHelp(unsigned long context);
    // Shows the help on a keyword of the language.
    void CallKeywordHelp(const std::string &word) override;

protected:
    // Where a build that embeds the IDE (the gui tests' one) hooks in: once the message boxes
    // and the other services are in place, before any window; and once the main window shows.
    virtual void ServicesReady() {}
    virtual void Started(CMainFrame & /*frame*/) {}

private:
    void MigrateProfile();
    void InitDiagnostics();
    void LoadSettings();
    void CreateProgramTemplate();
    void OpenCommandLineFiles();
    void SaveSettings();
    void OnIdle(wxIdleEvent &event);

    void OnRecentFile(wxCommandEvent &event);
    void OnUpdateRecentFile(wxUpdateUIEvent &event);
    void OnExplorerWindow(wxCommandEvent &event);
    void ShowAbout();

    struct Settings;
    std::unique_ptr<Settings> m_settings;
    wxDocManager *m_docManager = nullptr;
    wxDocTemplate *m_progTemplate = nullptr;
    PendingOutput m_pendingOutput;
    wxSplashScreen *m_splash = nullptr;
    bool m_splashShown = false;
    bool m_started = false;
    wxString m_productTitle;
    std::vector<wxString> m_files;
};

wxDECLARE_APP(CKsApp);
