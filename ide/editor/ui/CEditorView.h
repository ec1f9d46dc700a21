// The one text view of the IDE: program and text documents, the output window and the call
// stack show their text in it. The view holds the view model and carries out the editing
// commands; its window (CEditorWnd) draws and turns input into model calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/docview.h>

#include "editor/EditorViewModel.h"
#include "editor/ui/SearchTarget.h"

class CEditorDoc;
class CEditorWnd;
class wxDC;

class CEditorView : public wxView, public EditorViewHost, public SearchTarget {
public:
    CEditorView();
    ~CEditorView() override;

    bool OnCreate(wxDocument *doc, long flags) override;
    void OnDraw(wxDC *dc) override;
    void OnUpdate(wxView *sender, wxObject *hint) override;
    bool OnClose(bool delete_window) override;
    void OnActivateView(bool activate, wxView *activated, wxView *deactivated) override;

    // A view of the document in a window of its owner's (the Output window's tabs); frame
    // is the frame it belongs to.
    void CreateIn(wxDocument *doc, wxWindow *parent, wxWindow *frame);

    CEditorDoc *GetEditorDoc() const;
    EditorViewModel &Model() { return *m_model; }
    CEditorWnd *Window() const { return m_wnd; }
    // The editor view that had the focus last; null when it is gone.
    static CEditorView *GetLastFocused() { return s_lastFocused; }
    // Gives the focus back to the editor view that had it last; that view, or null.
    static CEditorView *FocusLastFocused();
    void GotFocus()
    {
        s_lastFocused = this;
        BecomeLast();
    }

    // Services to documents.
    std::uint32_t AppendText(const std::string &text);
    void ClearText();
    void SaveViewState(std::uint32_t state[4]) const;
    void RestoreViewState(const std::uint32_t state[4]);
    void GoToLine(std::uint32_t line_idx);
    // Its tab in front, the view active and holding the focus, as a click on the tab does.
    void BringForward();
    bool GoToProgLine(std::uint16_t prog_line, std::uint32_t n, bool mark);
    bool GoToIdent(std::uint32_t ident);
    void GoToColumn(std::uint32_t col);
    // A glyph picked in the Line Draw Characters palette.
    void InsertLineDraw(unsigned char code);
    EditorPos RowToLine(EditorCell cell) { return m_model->RowToLine(cell); }
    EditorCell LineToRow(EditorPos pos) { return m_model->LineToRow(pos); }
    wxFont SelectEditFont(wxDC &dc);

    // The search commands. The text searched for is the Edit tool bar's find box's; texts
    // are UTF-8. FindNext searches forward (the find box's Enter and F3).
    void FindNext();
    void Find(bool forward, bool ignore_case, bool whole_word) override;
    void Replace(const std::string &replacement, bool forward, bool ignore_case, bool whole_word);
    void ReplaceAll(const std::string &replacement, bool ignore_case, bool whole_word);

    // Clipboard text as the clipboard carries it: the bytes as ISO 8859-1 characters.
    static bool SetClipboardBytes(const std::string &bytes);
    static bool GetClipboardBytes(std::string &bytes);

    // EditorViewHost
    TextObj &GetTextObj() override;
    Config &GetDocConfig() override;
    bool BeginLineEdit(TextLine *line) override;
    bool EndLineEdit(TextLine *line) override;
    void SetExecLine(std::uint16_t prog_line) override;
    bool OnDblClkLine(std::uint32_t line_idx, bool &handled) override;
    void SetDocModified(bool modified) override;
    void ShowProperties() override;
    void ShowMessage(const char *text) override;
    void Beep() override;
    void UpdateOtherViews(EditorHint hint, std::uint32_t first_line,
                          std::uint32_t last_line) override;

private:
    void CreateWindow(wxWindow *parent, wxWindow *frame);
    void BindCommands();
    void BindDocumentCommands();
    // Search, compile, breakpoint and run-to-cursor commands (EditorViewSearch.cpp).
    void BindSearchCommands();
    void OpenSearchDialog(bool replace);
    std::string TakeFindText();
    void ShowSearchStatus(const SearchStatus &status);
    void Compile();
    TextLine *RunToLine();
    void OnRunToCursor();
    void ToggleBreakpoint();
    void Copy();
    void Cut();
    void Paste();
    void NewWindow();
    bool CanSave();
    void OnUpdateCaretPanes(wxUpdateUIEvent &event);
    void Sync();

    std::unique_ptr<EditorViewModel> m_model;
    CEditorWnd *m_wnd = nullptr;
    static CEditorView *s_lastFocused;
    static CEditorView *s_cloneSource;
    wxDECLARE_DYNAMIC_CLASS(CEditorView);
};
