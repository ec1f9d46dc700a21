// The program and text document: the window side of the document core. It opens, checks,
// compiles and saves through ProgDocCore and answers the core's prompts with boxes, the
// Build tab of the Output window and the status bar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "editor/ProgDocCore.h"
#include "editor/ui/CEditorDoc.h"
#include "shell/Config.h"

class CEditorView;
struct ExploreOpenRequestData;

class CProgDoc : public CEditorDoc, private ProgDocHost {
public:
    CProgDoc();
    ~CProgDoc() override;

    // Opens (or, with a null path, creates) a document through the program template.
    static bool OpenByPath(const char *path, bool allow_plugin);
    // The open program document of that name (a path, or the title of one without a path),
    // null when none.
    static CProgDoc *FindByName(const std::string &name);
    // A new untitled document through the program template; null when none could be made.
    static CProgDoc *CreateNew();

    // Loads the runtime's copy of the program a debug session delivers, read-only; the
    // document is named after the runtime's file and has no path until it is saved.
    bool OpenDebugFile(const std::string &runtime_name, FileReader &reader);
    // The document's breakpoint records in the global list are replaced by its marks (with
    // temp_stops also its temporary stops, which are cleared).
    void StoreBreakpoints(bool temp_stops = false);

    // The copy's lines become the text, modified; the copy serves as the auto-save copy.
    void RestoreSessionCopy(const std::string &copy, const std::vector<std::string> &lines);

    // Puts the caret on the line-th numbered line from the program line first_line on.
    void GoToProgLine(std::uint16_t first_line, std::uint16_t line, bool mark, bool activate);
    // Puts the caret on the text line of that index (from 0).
    void GoToLine(std::uint32_t line_idx, bool activate);
    void ClearBreakpoints();
    // The title with " *" while the document is modified, as the main window's caption
    // shows it.
    wxString MarkTitleModified() const;
    // Clears the record's mark in every open document of its file; the list is then saved
    // and sent to the runtime again. The caller removes the record.
    static void RemoveBreakpointAll(const CfgBreakpoint &record);
    // Called after each progress step of an open, once the status bar shows it (the test
    // probes take their pictures of the progress there); an empty hook removes it.
    static void SetProgressHook(std::function<void(std::int64_t position)> hook)
    {
        s_progressHook = std::move(hook);
    }
    // The compiled or read program's segments (browse tree, breakpoints).
    const std::vector<ProgSegment> &Segments() const { return m_core.Segments(); }

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString &filename) override;
    bool OnCloseDocument() override;
    bool DoSaveDocument(const wxString &filename) override;
    bool OnSaveDocument(const wxString &filename) override;
    bool Save() override { return SaveDoc(false); }
    bool SaveAs() override { return SaveDoc(true); }

    // Paths are kept resolved (links, "." and ".."), so that they compare byte for byte.
    void SetPathName(const std::string &path, bool add_to_mru = true) override;
    // The path, else the title (the Build tab, the printed "&F", the lookup by name).
    std::string GetDocName() override;
    void SetDocModified(bool modified) override;
    void SetFileMode(int mode) override;
    int GetFileMode() override;
    void AdjustFileName(std::string &path) override;
    bool SaveDoc(bool save_as) override;
    bool CanSaveAs() const override;
    bool NeedsAutoSave() override;
    void OnAutoSave() override;
    std::string KeepAutoSaveCopy() override;
    std::unique_ptr<wxMenu> GetContextMenu() override;
    Config &GetDocConfig() override { return m_config; }
    bool OffersProperties() const override { return true; }
    // Takes back what the properties changed: mode, codepage and password go to the program,
    // the text follows the modes and the read-only switch, and auto-save its interval.
    void ApplyDocConfig() override;
    TextObj &GetTextObj() override { return m_core.Text(); }
    bool BeginLineEdit(TextLine *line) override;
    bool EndLineEdit(TextLine *line) override;
    bool CanCompile() override;
    bool Compile() override;
    void SetExecLine(std::uint16_t prog_line) override;
    bool GetExecLine(std::uint16_t &prog_line) override;
    bool ShowsProgLines() const override;
    void OnActivateDoc(bool activate) override;
    TextLine *GetBreakLine(std::uint32_t line_idx) override;
    TextLine *GetRunToLine(std::uint32_t line_idx) override;
    bool ToggleBreakpoint(std::uint32_t line_idx) override;

private:
    // ProgDocHost
    void ShowBox(const std::string &text, Icon icon) override;
    std::optional<std::string> AskPassword() override;
    void PasswordAccepted(const std::string &digest) override;
    std::vector<std::string> SavedDigests() override;
    void Message(const std::string &text, const std::string &title) override;
    std::string Title() override;
    void ClearBuild(const std::string &source_name) override;
    void BuildLine(const std::string &text, std::uint32_t ident) override;
    void Status(const std::string &text) override;
    void StatusError(const std::string &text) override;
    bool Confirm(const std::string &question) override;
    void BeginProgress(const std::string &text, std::int64_t range) override;
    void StepProgress(std::int64_t position) override;
    void EndProgress() override;

    void FollowFileMode();
    void ToCore();
    void FromCore();
    std::string SaveAsProposal();
    std::string AutoSaveCopyName() const;
    void ApplyReadOnly(const ExploreOpenRequestData &request);
    bool KeepsProtection();
    CEditorView *FirstView();
    // The first view, brought to the front on request.
    CEditorView *ShowFirstView(bool activate);
    void RepaintViews();

    Config m_config;
    // The file being opened and the password dialog's check, for the password prompt.
    std::string m_openingPath;
    bool m_addPasswordToList = false;
    ProgDocCore m_core;
    std::uint16_t m_execLine = 0;
    bool m_debugCopy = false;
    int m_xrefSegment = -1;  // the segment selected in the browse tree when last active
    static inline std::function<void(std::int64_t)> s_progressHook;
    wxDECLARE_DYNAMIC_CLASS(CProgDoc);
};
