/*
 * Runs a fixed round over the live IDE on a timer and records what it sees as keys with values and
 * as pictures. StatusProbe_Arm hands a StepRunner to the frame; its ticks first wait for an editor
 * view, then take one lambda after another from Steps(). The lambdas share no variables: what one
 * leaves in the status bar, the Edit bar or the focus is what a later one reads, so their order is
 * part of the test. Each returns to the event loop before the next one starts.
 */
#include "StatusProbe.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "ProbeSupport.h"
#include "Screenshot.h"
#include "app/ui/CIndicatorPos.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/MainToolBars.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CHistoryCB.h"
#include "shell/HistoryList.h"
#include "shell/ui/CInPlaceEdit.h"
#include "shell/ui/KsEvents.h"
#include "shell/ui/KsIds.h"

namespace {

constexpr int kStepMilliseconds = 250;
// At 250 ms a tick, 120 waits give a document about 30 seconds to open before the round is given
// up.
constexpr int kOpenWaitSteps = 120;

std::string ProbeDirectory()
{
    return Probe_Directory("KESTIDE_STATUS_PROBE");
}

void Write(const std::string &key, const std::string &value)
{
    Probe_Write(ProbeDirectory(), key, value);
}

// The bar as it draws itself: pictures of the whole window read from the screen can lag.
void Shot(const char *name)
{
    // The file is the probe directory plus the name, so two shots with one name would overwrite
    // each other.
    Screenshot_WriteClient(CMainFrame::GetKsStatusBar(),
                           wxString::FromUTF8(ProbeDirectory() + "/" + name + ".png"));
}

CKsStatusBar &Bar()
{
    return *CMainFrame::GetKsStatusBar();
}

// A key as the field's own handlers see it; true when a handler took it (not skipped).
bool SendKey(wxWindow *window, wxEventType type, int code)
{
    // The event goes straight to the window's handlers and not through the display, so focus plays
    // no part in its delivery.
    wxKeyEvent key(type);
    key.m_keyCode = code;
    // Codes below WXK_START are characters, such as '-' or Return (13), and carry their Unicode
    // value too; cursor and function keys lie above it and have none.
    key.m_uniChar = code < WXK_START ? wxChar(code) : wxChar(WXK_NONE);
    key.SetEventObject(window);
    return window->ProcessWindowEvent(key);
}

bool IsFocused(wxWindow *window)
{
    return wxWindow::FindFocus() == window;
}

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

void ReportMessage(const char *key)
{
    // Written as "text|kind", so that one key shows both which message stands there and how it is
    // classed.
    Write(key, Bar().PaneText(Slot_Message).utf8_string() + "|" +
                   std::to_string(Bar().GetMessageKind()));
}

wxAuiToolBar *EditBar()
{
    return CMainFrame::GetEditBar();
}

void MoveEditBar(const std::function<void(wxAuiPaneInfo &)> &place)
{
    wxAuiManager &panes = CMainFrame::Get()->Panes();
    // GetPane gives a reference to the manager's own record, so the placement edits it directly;
    // nothing moves on screen until Update().
    place(panes.GetPane(EditBar()));
    panes.Update();
}

// The bar swaps its find box and button when it is idle: the report waits for its idle time.
void ReportEditBar(const char *key)
{
    bool idled = false;
    const auto note = [&idled](wxIdleEvent &event) {
        // Skipping lets the bar's own idle handling run as well; without it the swap this waits
        // for would be blocked.
        idled = true;
        event.Skip();
    };
    EditBar()->Bind(wxEVT_IDLE, note);
    WaitUntil([&idled] { return idled; });
    // Unbind finds the handler by the same functor object, hence the named lambda. It must go
    // before the return, because it writes to the local flag.
    EditBar()->Unbind(wxEVT_IDLE, note);
    wxWindow *box = EditBar()->FindWindow(ID_EDIT_FIND_BOX);
    // Two independent readings: which of the two the bar says it shows, and whether the find box
    // window is really visible. A box that is not found counts as hidden.
    Write(key, std::string(MainToolBar_ShowsFindButton(EditBar()) ? "button" : "box") +
                   (box && box->IsShown() ? "|shown" : "|hidden"));
}

// The first editor view of the open documents, made the one last focused.
CEditorView *FocusFirstEditor()
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        for (wxView *view : doc->GetViewsVector())
            if (auto *editor = dynamic_cast<CEditorView *>(view)) {
                editor->GotFocus();
                editor->Window()->SetFocus();
                // The go-to-line step later takes a caret line other than 0 as a move, so the
                // round has to begin on the first line.
                editor->GoToLine(0);
                return editor;
            }
    // No editor view is open yet; StepRunner asks again on its next tick.
    return nullptr;
}

std::vector<std::function<void()>> Steps()
{
    return {
        [] {
            // The bar shows them at its idle time, when the active view claims them.
            WaitUntil([] { return Bar().IsPaneActive(Slot_Line); });
            // The pane is read again and the result of the wait is not used, so panes that never
            // appear give "0" here and the round goes on.
            Write("line_panes", Flag(Bar().IsPaneActive(Slot_Line)));
            Write("line_field", Bar().Field(Field_Line)->GetValue().utf8_string());
            Write("col_field", Bar().Field(Field_Col)->GetValue().utf8_string());
            Shot("status_fields");
        },
        [] {
            Bar().ShowError("x");
            ReportMessage("after_error");
            Write("error_coloured", Flag(Bar().ShowsColouredMessage()));
        },
        [] {
            // Pictures the error left by the step before, so it must come ahead of the empty
            // message that replaces it.
            Shot("error_message");
            Bar().SetMessage(0, "");
            ReportMessage("after_empty");
            Write("empty_coloured", Flag(Bar().ShowsColouredMessage()));
        },
        [] {
            // An error is put up first, so that the reports during and after the progress show
            // what becomes of a message that was already there.
            Bar().ShowError("no such file");
            Bar().SetProgress("Opening big.prog", 0, 200);
            ReportMessage("during_progress");
            std::string percents;
            // In a range of 200 one position is half a percent: 1 and 3 fall on 0.5 and 1.5 and
            // show the rounding, 100 is exactly half way.
            for (int position : {0, 1, 2, 3, 100}) {
                Bar().StepProgress(position);
                percents += std::to_string(Bar().ProgressPercent()) + " ";
            }
            Write("percents", percents);
        },
        [] {
            Shot("progress");
            // One short of the end, 99.5 percent, shows whether the display reaches 100 too early.
            Bar().StepProgress(199);
            Write("progress_end", std::to_string(Bar().ProgressPercent()));
            Bar().SetProgress(nullptr, 0, 0);
            ReportMessage("after_progress");
            Write("progress_after", std::to_string(Bar().ProgressPercent()));
        },
        [] {
            // Only sends the command; the next step waits for the focus to arrive in the line
            // field.
            wxCommandEvent go_to(wxEVT_MENU, ID_EDIT_GOTO_LINE);
            CMainFrame::Get()->ProcessWindowEvent(go_to);
        },
        [] {
            CPositionField *line = Bar().Field(Field_Line);
            Write("goto_focus", Flag(WaitUntil([line] { return IsFocused(line); })));
            const wxString before = line->GetValue();
            line->ChangeValue("0");
            SendKey(line, wxEVT_KEY_DOWN, WXK_RETURN);
            // "1" if the caret left the first line or the field lost the focus; "0" means that
            // Return on line zero changed neither.
            Write(
                "line_zero_moved",
                Flag(CEditorView::GetLastFocused()->Model().Caret().line != 0 || !IsFocused(line)));
            SendKey(line, wxEVT_KEY_DOWN, WXK_ESCAPE);
            Write("escape_focus", Flag(WaitUntil([] {
                      return IsFocused(CEditorView::GetLastFocused()->Window());
                  })));
            // ChangeValue sends no text event, so putting the old number back sets off no handler.
            line->ChangeValue(before);
        },
        [] {
            CPositionField *x = Bar().Field(Field_X);
            x->ChangeValue("12");
            x->SetInsertionPointEnd();
            // A handler that does not skip the key keeps it from the field, so "1" means refused.
            // Behind "12" a minus would stand in the middle of a number.
            Write("minus_behind_12_refused", Flag(SendKey(x, wxEVT_CHAR, '-')));
            x->SelectAll();
            // With everything selected the minus would replace "12" and become a leading sign,
            // which is a different case from the one above.
            Write("minus_over_all_refused", Flag(SendKey(x, wxEVT_CHAR, '-')));
        },
        [] { MoveEditBar([](wxAuiPaneInfo &pane) { pane.Left().Layer(1); }); },
        [] { ReportEditBar("edit_bar_left"); },
        [] { MoveEditBar([](wxAuiPaneInfo &pane) { pane.Float(); }); },
        [] { ReportEditBar("edit_bar_floating"); },
        [] {
            auto *box = dynamic_cast<CFindCB *>(EditBar()->FindWindow(ID_EDIT_FIND_BOX));
            box->SetValue("abc");
            SendKey(box, wxEVT_KEY_DOWN, WXK_RETURN);
            // The same text is entered twice, so the history count and the number of rows show
            // whether a repeat adds an entry.
            box->SetValue("abc");
            SendKey(box, wxEVT_KEY_DOWN, WXK_RETURN);
            const HistoryList &history = wxGetApp().FindHistory();
            Write("find_history", history.Texts().front() + "|" + std::to_string(history.Count()));
            Write("find_box_rows", std::to_string(box->GetCount()));
        },
        [] {
            auto *list = new wxPanel(CMainFrame::Get(), wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
            int ends = 0;
            // Counts end events that reach the parent. The counter is a local, which works because
            // the panel is destroyed before this step returns.
            list->Bind(KS_EVT_INPLACE_END, [&ends](wxCommandEvent &) { ++ends; });
            (new CInPlaceEdit)->Create("first", wxRect(0, 0, 120, 24), list);
            (new CInPlaceEditCB)
                ->Create("two", wxRect(0, 30, 120, 24), list, false,
                         wxArrayString(2, std::vector<wxString>{"one", "two"}.data()));
            wxString text;
            int index = -1;
            Write("inplace_end_events", std::to_string(ends));
            // Read after the combo editor was created on the same parent, to show whether the
            // plain editor is still open beside it.
            Write("inplace_edit_left", Flag(CInPlaceEdit::GetText(text)));
            // Read before text and index: the operands of + have no fixed order.
            const bool cb_open = CInPlaceEditCB::GetText(text, index);
            Write("inplace_cb",
                  Flag(cb_open) + "|" + text.utf8_string() + "|" + std::to_string(index));
            list->Destroy();
            // The static accessor is asked once more with the parent gone, to show whether it
            // still reports an open editor.
            Write("inplace_after_parent", Flag(CInPlaceEditCB::GetText(text, index)));
        },
    };
}

// Waits for the first editor view, then runs one step per tick and closes the main window.
class StepRunner : public wxTimer {
public:
    void Notify() override
    {
        // The lookup is repeated until it succeeds, and only failed ones count. After 120 of them
        // the condition is false and the code below runs without an editor.
        if (!m_editor && !(m_editor = FocusFirstEditor()) && m_waited++ < kOpenWaitSteps) {
            StartOnce(kStepMilliseconds);
            return;
        }
        if (m_next == m_steps.size()) {
            Write("end", m_editor ? "1" : "no editor");
            // True means the close cannot be vetoed. The timer is not started again, so this is
            // the last tick.
            CMainFrame::Get()->Close(true);
            return;
        }
        // Without an editor all steps are skipped by moving to the end; the next tick then writes
        // "no editor" and closes.
        if (m_editor)
            m_steps[m_next++]();
        else
            m_next = m_steps.size();
        // Started again only when the step has returned, so a step that waits in WaitUntil is not
        // interrupted by the next one.
        StartOnce(kStepMilliseconds);
    }

private:
    std::vector<std::function<void()>> m_steps = Steps();
    std::size_t m_next = 0;
    int m_waited = 0;
    // Only tested for null; the steps ask CEditorView for the last focused view instead.
    CEditorView *m_editor = nullptr;
};

}  // namespace

bool StatusProbe_Arm(CMainFrame *frame)
{
    if (ProbeDirectory().empty())
        return false;
    Probe_EnablePng();
    auto *runner = new StepRunner;
    Probe_StartWithFrame(*frame, runner, kStepMilliseconds);
    return true;
}
