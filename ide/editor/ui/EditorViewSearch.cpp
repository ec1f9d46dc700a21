// The editor view's search commands and its program commands: Compile (F7), Insert/Remove
// Breakpoint (F9) and Run to cursor (Ctrl+F10).
#include <wx/utils.h>

#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CFindDlg.h"
#include "editor/ui/CReplaceDlg.h"
#include "editor/ui/EditorHost.h"
#include "editor/ui/FindBox.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"
#include "shell/ui/Workbench.h"

// Each entry joins a command to its action and to a test that tells whether it is enabled. Find
// and Find Next are enabled at all times, Replace only while the text can be changed.
void CEditorView::BindSearchCommands()
{
    const auto always = [] { return true; };
    Commands_Bind(
        *this,
        {
            {ID_EDIT_FIND, [this] { OpenSearchDialog(false); }, always},
            {ID_EDIT_REPLACE, [this] { OpenSearchDialog(true); },
             [this] { return !m_model->ReadOnly(); }},
            {ID_EDIT_FIND_NEXT,
             [this] {
                 // The focus goes to the text window before the search, so the keyboard works on
                 // the text afterwards even if the command was given from elsewhere.
                 if (m_wnd)
                     m_wnd->SetFocus();
                 FindNext();
             },
             always},
            {ID_PROG_COMPILE, [this] { Compile(); },
             [this] {
                 return GetDocConfig().file.IsProgramMode() && GetEditorDoc()->CanCompile();
             }},
            {ID_DEBUG_TOGGLE_BREAKPOINT, [this] { ToggleBreakpoint(); },
             [this] {
                 std::uint32_t line = 0;
                 return m_model->SingleLine(line) && GetEditorDoc()->GetBreakLine(line);
             }},
            // The command runs once the menu has gone, as a message the view posts to itself.
            {ID_DEBUG_RUN_TO_CURSOR, [this] { CallAfter(&CEditorView::OnRunToCursor); },
             [this] { return RunToLine() && EditorHost::Get().CanRunToCursor(); }},
        });
}

// --- search ------------------------------------------------------------------------------

void CEditorView::OpenSearchDialog(bool replace)
{
    GetTextObj().EndAction();
    const SearchOptions &options = m_model->SearchFlags();
    // The case field has the opposite sense of ignore_case, so ignoring case gives false here. The
    // direction is passed as a number, 1 for forward and 0 for backward.
    const SearchDlgFields fields{GUI_BytesToUtf8(m_model->SearchPreset()), !options.ignore_case,
                                 options.forward ? 1 : 0, options.whole_word};
    if (replace)
        CReplaceDlg::Open(fields);
    else
        CFindDlg::Open(fields);
}

// The find box's text, recorded in the find history.
std::string CEditorView::TakeFindText()
{
    return GUI_Utf8ToBytes(FindBox_TakeText());
}

void CEditorView::ShowSearchStatus(const SearchStatus &status)
{
    StatusBar *bar = Workbench::Get().Status();
    if (!bar || status.text.empty())
        return;
    const std::string shown = GUI_BytesToUtf8(status.text);
    // The text goes in as an argument of "%s", so that a percent sign in it is not read as a
    // format.
    if (status.error)
        bar->ShowError("%s", shown.c_str());
    else
        bar->ShowMessage("%s", shown.c_str());
}

void CEditorView::FindNext()
{
    // Find Next goes forward whatever the last direction was, and Find stores that, so a dialog
    // opened later starts with forward too. Case and whole word keep their last values.
    Find(true, m_model->SearchFlags().ignore_case, m_model->SearchFlags().whole_word);
}

void CEditorView::Find(bool forward, bool ignore_case, bool whole_word)
{
    // The braces take whole_word before ignore_case, the reverse of the parameters; all three are
    // bool, so the compiler would not notice a swap. The flags are set before SearchStep, which is
    // given only the text.
    m_model->SearchFlags() = {forward, whole_word, ignore_case};
    ShowSearchStatus(m_model->SearchStep(TakeFindText()));
    Sync();
}

void CEditorView::Replace(const std::string &replacement, bool forward, bool ignore_case,
                          bool whole_word)
{
    m_model->SearchFlags() = {forward, whole_word, ignore_case};
    ShowSearchStatus(m_model->Replace(TakeFindText(), GUI_Utf8ToBytes(replacement)));
    Sync();
}

void CEditorView::ReplaceAll(const std::string &replacement, bool ignore_case, bool whole_word)
{
    // Only two flags are set one by one, so the direction of the last search is kept.
    SearchOptions &options = m_model->SearchFlags();
    options.ignore_case = ignore_case;
    options.whole_word = whole_word;
    wxBusyCursor wait;
    ShowSearchStatus(m_model->ReplaceAll(TakeFindText(), GUI_Utf8ToBytes(replacement)));
    Sync();
}

// --- program commands --------------------------------------------------------------------

void CEditorView::Compile()
{
    // The line registration is dropped before compiling and made again at the caret's line
    // afterwards. The selection is cancelled first in the other views and then in this one, as
    // UpdateOtherViews leaves this view out.
    m_model->DropRegistration();
    wxBusyCursor wait;
    UpdateOtherViews(EditorHint_CANCEL_SELECTION, 0, EditorViewModel::kToEnd);
    m_model->CancelSelection();
    const bool changed = GetEditorDoc()->Compile();
    m_model->RegisterLine(m_model->Caret().line);
    // Only a compile that reports a change costs a new layout, here and in the other views; Sync
    // runs in both cases.
    if (changed) {
        m_model->OnHint(EditorHint_RELAYOUT, 0, EditorViewModel::kToEnd);
        UpdateOtherViews(EditorHint_RELAYOUT, 0, EditorViewModel::kToEnd);
    }
    Sync();
}

// The document repaints the gutters of its views when the mark changed.
void CEditorView::ToggleBreakpoint()
{
    std::uint32_t line = 0;
    // SingleLine fills in the line, so it must be tested first; if it fails, the document is not
    // asked. The beep covers both an unusable selection and a line the document refuses.
    if (!m_model->SingleLine(line) || !GetEditorDoc()->ToggleBreakpoint(line))
        Beep();
}

// The line a run to the cursor stops at; null when the command cannot run.
TextLine *CEditorView::RunToLine()
{
    CEditorDoc *doc = GetEditorDoc();
    std::uint32_t line = 0;
    // The line is still 0 until SingleLine succeeds, so GetRunToLine is reached only with a real
    // one. The menu test and the command itself both go through here.
    if (!GetDocConfig().file.IsProgramMode() || !doc->CanCompile() || !m_model->SingleLine(line))
        return nullptr;
    return doc->GetRunToLine(line);
}

void CEditorView::OnRunToCursor()
{
    // The line is looked up again because the posted message arrives later than the menu's test,
    // and the caret or text may have changed since; with null nothing runs.
    TextLine *line = RunToLine();
    if (line)
        EditorHost::Get().RunToCursor(*line);
}
