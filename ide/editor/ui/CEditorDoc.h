// The base of every editor document. Its virtual operations are how the editor view, the
// main frame, the browse tree and the Save As explorer talk to a document without knowing
// its class; each has a harmless default, so a document overrides only what it supports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/docview.h>

#include "shell/DocID.h"

class CEditorDoc;
class CEditorView;
class Config;
class TextLine;
class TextObj;
class wxMenu;
class wxUpdateUIEvent;

// The Save As explorer frame that works for a document keeps this back link; whichever of
// the two goes first clears the other's link.
class ExploreDocLink {
public:
    CEditorDoc *m_pDoc = nullptr;
};

class CEditorDoc : public wxDocument, public AutoSaveClient {
public:
    CEditorDoc();
    ~CEditorDoc() override;

    // Stores the path byte for byte, titles the document with the text after the last "/"
    // and, when asked, puts the path at the head of the IDE's recent-file list.
    virtual void SetPathName(const std::string &path, bool add_to_mru = true);
    const std::string &GetPathName() const { return m_pathName; }
    void Modify(bool modified) override;

    // Saves every modified program document; only when all of them were saved, every other
    // modified editor document. True when everything was saved.
    static bool SaveAll();
    // The IDE ends without asking (a SIGTERM, the end of the desktop session): each modified
    // document keeps its text in its auto-save copy and counts as unmodified, so that closing
    // it asks nothing.
    static void KeepAllForSessionEnd();

    // The operations, in slot order.
    virtual std::string GetDocName();
    virtual void OnViewInitialUpdate(CEditorView *view);
    virtual void OnViewDraw(CEditorView *view);
    virtual void OnActivateDoc(bool activate);
    virtual void SetDocModified(bool modified);
    virtual void SetFileMode(int mode);
    virtual void SetPluginFileType(int file_type);
    virtual int GetFileMode();
    virtual void AdjustFileName(std::string &path);
    virtual bool SaveDoc(bool save_as);
    virtual bool CanSaveAs() const;
    bool NeedsAutoSave() override;
    void OnAutoSave() override;
    // Writes the auto-save copy, which the document's closing then leaves in place; the
    // copy's path, empty when none was written.
    virtual std::string KeepAutoSaveCopy();
    // The right-click menu of the document's views: a menu of its own, never a sub-menu of
    // another, which the toolkit cannot pop up; null for none.
    virtual std::unique_ptr<wxMenu> GetContextMenu();
    virtual Config &GetDocConfig();
    virtual void ShowProperties();
    virtual void ApplyDocConfig();
    // Whether the document offers the commands of these names.
    virtual bool OffersProperties() const;
    virtual bool ShowsProgLines() const;
    // Whether the status bar's caret fields follow the document's focused view; a tool
    // window's text has no position worth them.
    virtual bool ShowsCaretPanes() const { return true; }
    virtual bool CanAutoScroll() const;
    virtual bool CanClearOutput() const;
    // Clear Output Window on one of the document's views: its text.
    virtual void OnClearOutput(CEditorView *view);
    virtual TextObj &GetTextObj();
    // The text a view shows: the document's, unless it keeps one per view.
    virtual TextObj &GetViewTextObj(CEditorView *view);
    virtual bool BeginLineEdit(TextLine *line);
    virtual bool EndLineEdit(TextLine *line);
    virtual bool CanCompile();
    virtual bool Compile();
    virtual void SetExecLine(std::uint16_t prog_line);
    virtual bool GetExecLine(std::uint16_t &prog_line);
    virtual bool OnDblClkLine(CEditorView *view, std::uint32_t line_idx, bool &handled);
    virtual TextLine *GetBreakLine(std::uint32_t line_idx);
    virtual TextLine *GetRunToLine(std::uint32_t line_idx);
    virtual bool ToggleBreakpoint(std::uint32_t line_idx);

    ExploreDocLink *m_pExploreFrame = nullptr;

protected:
    // The document's auto-save record; null without a main frame.
    DocID *GetDocId() const { return m_docId; }

private:
    DocID *m_docId = nullptr;
    std::string m_pathName;
};
