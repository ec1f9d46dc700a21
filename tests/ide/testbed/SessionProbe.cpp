/*
 * Plays a list of steps into the running IDE from a timer. A tick tries the current step: true
 * moves on to the next, false means that the state it needs is not there yet, so the same step is
 * tried again at the next tick until its time runs out. Simulated clicks and keys take effect
 * after the call that sends them, so waiting steps can follow to look for their result. A hook on
 * modal dialogs and the frame's menu events keep some of the state those steps read.
 */
#include "SessionProbe.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "PaletteEntry.h"
#include "ProbeSupport.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/SessionEnd.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "dialog/ui/PaletteDrag.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CExploreFrame.h"

namespace {

constexpr int kTickMilliseconds = 100;
// Counted from the end of the step before; at one tick per 100 ms a step gets about 600 tries.
constexpr auto kStepBound = std::chrono::seconds(60);
// A click or key sent before its window could take it is sent again after this long.
constexpr auto kAgain = std::chrono::seconds(2);

// The modal dialogs up now; a box is answered only while one is.
class BoxWatch final : public wxModalDialogHook {
public:
    // A count, not a flag: a box opened from another dialog makes it 2, and closing that box
    // leaves 1.
    int open = 0;

private:
    int Enter(wxDialog *) override
    {
        ++open;
        // wxID_NONE lets the dialog come up as usual; another value would be taken as its result
        // and the dialog would not be shown.
        return wxID_NONE;
    }
    void Exit(wxDialog *) override { --open; }
};

// Goes through the documents in the manager's order and gives null while no editor view exists,
// which the waiting steps take as "not yet".
CEditorView *FirstEditor()
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        for (wxView *view : doc->GetViewsVector())
            if (auto *editor = dynamic_cast<CEditorView *>(view))
                return editor;
    return nullptr;
}

int KeyCode(const std::string &name)
{
    static const std::pair<const char *, int> kNamed[] = {
        {"return", WXK_RETURN}, {"home", WXK_HOME}, {"down", WXK_DOWN}};
    for (const auto &[text, code] : kNamed)
        if (name == text)
            return code;
    // A name not in the table gives its first byte alone, so "o" is 111; the cast keeps bytes
    // above 127 from turning negative.
    return static_cast<unsigned char>(name[0]);
}

// "ctrl+o", "alt+return", "x": one key with its modifiers.
void Key(const std::string &spec)
{
    int modifiers = wxMOD_NONE;
    std::string rest = spec;
    // Each prefix is looked for once, in this order, and at the start of what is left.
    // "ctrl+shift+x" loses both and leaves "x"; "shift+ctrl+x" loses "shift+" alone, and the key
    // sent is then the "c" of "ctrl+x".
    for (const auto &[prefix, flag] : {std::pair<std::string, int>{"ctrl+", wxMOD_CONTROL},
                                       {"alt+", wxMOD_ALT},
                                       {"shift+", wxMOD_SHIFT}})
        if (rest.rfind(prefix, 0) == 0) {
            modifiers |= flag;
            rest.erase(0, prefix.size());
        }
    const int code = KeyCode(rest);
    wxUIActionSimulator().Char(code, modifiers);
}

// Moves the real pointer, so the window must be on the screen and uncovered at that point. A
// window at (100, 50) with a client area of 400 by 300 is clicked at (300, 200).
void ClickMiddle(wxWindow &window, int button)
{
    wxUIActionSimulator input;
    input.MouseMove(window.GetScreenRect().GetPosition() + window.GetClientSize() / 2);
    input.MouseClick(button);
}

// The first dialog document decides: if its first view is of another kind the result is null, and
// later documents are not tried.
CDlgEditView *FirstDialogView()
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (dynamic_cast<CDlgEditDoc *>(doc))
            return dynamic_cast<CDlgEditView *>(doc->GetFirstView());
    return nullptr;
}

// The middle of the dialog the view shows, on the screen.
wxPoint DialogMiddle(CDlgEditView &view)
{
    // The scope has to stay alive while CanvasRect is worked out below. The caller has already
    // checked that the view has an anchor.
    DlgContextScope scope(*view.Anchor(), view.Origin());
    const DlgRect rect = view.Anchor()->root_obj->CanvasRect();
    return view.Canvas()->ClientToScreen(
        wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

// The pointer pressed on the palette's entry and moved in steps to the middle of the dialog,
// where it is let go when release.
bool DragFromPalette(const std::string &entry, CDlgEditView &view, bool release)
{
    CDlgPaletTree *tree = DlgPalet_Tree();
    const std::optional<wxPoint> from =
        tree ? PaletteEntry_Point(*tree, wxString::FromUTF8(entry)) : std::nullopt;
    // No palette or no such entry yet: nothing has been pressed, so the step can be tried again
    // from the start.
    if (!from)
        return false;
    constexpr int kSteps = 6;
    const wxPoint start = tree->ClientToScreen(*from);
    const wxPoint end = DialogMiddle(view);
    wxUIActionSimulator mouse;
    mouse.MouseMove(start);
    mouse.MouseDown();
    // Several moves with the button down, as a toolkit takes a press for a drag once the pointer
    // has moved. Multiplying before dividing makes the last move land exactly on the end: a
    // distance of 100 gives 16, 33, 50, 66, 83, 100.
    for (int step = 1; step <= kSteps; ++step)
        mouse.MouseMove(start + (end - start) * step / kSteps);
    // Without the release the button stays down after the return, so the steps that follow run in
    // the middle of the drag.
    if (release)
        mouse.MouseUp();
    return true;
}

// Whether the keyboard is in a window other than the text and the windows holding it.
bool FocusAwayFrom(wxWindow *text)
{
    wxWindow *focus = wxWindow::FindFocus();
    // Walks up the parents, so focus on the frame around the text does not count as away. With no
    // text, focus on any window of the program does; with no focus at all the answer is false.
    for (wxWindow *holder = text; holder; holder = holder->GetParent())
        if (holder == focus)
            return false;
    return focus != nullptr;
}

// The name field of the explorer opened last.
wxTextCtrl *ExplorerNameField()
{
    CExploreFrame *last = nullptr;
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (auto *explore = dynamic_cast<CExploreDoc *>(doc); explore && explore->GetFrame())
            last = explore->GetFrame();
    return last ? last->BottomBar()->GetWndFileName() : nullptr;
}

// Whether the editor's text has come: its first line begins with the part.
bool FirstLineBegins(CEditorView *view, const std::string &part)
{
    const TextLine *first = view ? view->GetTextObj().Line(0) : nullptr;
    // The size is compared first so that std::equal does not read past the line's end. An empty
    // part matches as soon as there is a first line.
    return first && first->DataSize() >= part.size() &&
           std::equal(part.begin(), part.end(), first->Data());
}

bool OtherWindowShown()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (window != wxTheApp->GetTopWindow() && window->IsShown())
            return true;
    return false;
}

// The first two words of a line; further words are dropped, so "type one two" types "one".
struct Step {
    std::string verb;
    std::string arg;
};

class Probe {
public:
    Probe(std::string dir, CMainFrame &frame) : m_dir(std::move(dir)), m_frame(frame)
    {
        for (const std::string &line : Probe_ReadSteps(m_dir)) {
            std::istringstream words(line);
            Step step;
            words >> step.verb >> step.arg;
            m_steps.push_back(step);
        }
        m_boxes.Register();
        // Timer events also come in the nested loops of menus and modal dialogs, which lets the
        // steps go on while one is up.
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { Tick(); });
        m_timer.Start(kTickMilliseconds);
        frame.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
            m_menuOpen = true;
            event.Skip();
        });
        frame.Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent &event) {
            m_menuOpen = false;
            event.Skip();
        });
        frame.Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent &event) {
            // Destroy events of child windows travel up to the frame too; without this test the
            // first child destroyed would stop the probe. After the frame is gone no tick may use
            // m_frame.
            if (event.GetEventObject() == &m_frame)
                m_timer.Stop();
            event.Skip();
        });
    }

private:
    // The current step, when the state it waits for holds; the next one after it.
    void Tick()
    {
        if (m_at >= m_steps.size())
            return m_timer.Stop();
        if (std::chrono::steady_clock::now() - m_since > kStepBound) {
            Probe_Write(m_dir, "failed", m_steps[m_at].verb);
            std::ofstream(m_dir + "/failed") << m_steps[m_at].verb << '\n';
            return m_timer.Stop();
        }
        if (Carry(m_steps[m_at])) {
            // The next step gets its full time, and its first click or key need not wait for the
            // interval since this step's last one.
            ++m_at;
            m_since = std::chrono::steady_clock::now();
            m_answered = {};
            m_clicked = {};
        }
    }

    // True ends the step. Branches that return nothing themselves act once and end it in the same
    // tick; those that return a condition are asked again at each tick.
    bool Carry(const Step &step)
    {
        CEditorView *view = FirstEditor();
        wxWindow *text = view ? view->Window() : nullptr;
        const std::string &verb = step.verb;
        if (verb == "click-text") {
            return ClickInto(text);
        } else if (verb == "right-click-text") {
            ClickMiddle(*text, wxMOUSE_BTN_RIGHT);
        } else if (verb == "point-frame") {
            // The pointer over the window the user works in, which takes the keys then; the
            // splash gone first.
            if (!m_frame.IsShownOnScreen() || OtherWindowShown())
                return false;
            wxUIActionSimulator().MouseMove(m_frame.GetScreenRect().GetPosition() +
                                            m_frame.GetClientSize() / 2);
        } else if (verb == "menu") {
            return m_menuOpen;
        } else if (verb == "type") {
            if (!text || !text->HasFocus())
                return false;
            // Puts the caret at the start of the text, so that what is typed begins the first
            // line, where "first-line" looks for it.
            Key("ctrl+home");
            wxUIActionSimulator().Text(step.arg.c_str());
        } else if (verb == "first-line") {
            return FirstLineBegins(view, step.arg);
        } else if (verb == "modified") {
            return view && view->GetDocument()->IsModified();
        } else if (verb == "key") {
            Key(step.arg);
        } else if (verb == "file-name") {
            // Clicked into the explorer's name field, then typed.
            wxTextCtrl *field = ExplorerNameField();
            if (!field || !field->IsShownOnScreen())
                return false;
            // The click and the typing fall in different ticks: the text is sent once the field
            // has the focus, or its keys would go to another window.
            if (!field->HasFocus()) {
                if (Again(m_clicked))
                    ClickMiddle(*field, wxMOUSE_BTN_LEFT);
                return false;
            }
            wxUIActionSimulator().Text(step.arg.c_str());
        } else if (verb == "click-dialog") {
            CDlgEditView *dialog = FirstDialogView();
            return ClickInto(dialog ? dialog->Canvas() : nullptr);
        } else if (verb == "palette") {
            return DlgPalet_Tree() && DlgPalet_Tree()->IsShownOnScreen() &&
                   DlgPalet_Tree()->GetCount() > 0;
        } else if (verb == "palette-place" || verb == "palette-hold") {
            CDlgEditView *dialog = FirstDialogView();
            return dialog && dialog->Anchor() &&
                   DragFromPalette(step.arg, *dialog, verb == "palette-place");
        } else if (verb == "dialog-modified") {
            CDlgEditView *dialog = FirstDialogView();
            // The drag must be over as well, so that the next step does not begin inside it.
            return dialog && dialog->GetDocument()->IsModified() && !PaletteDrag::Active();
        } else if (verb == "dragging") {
            return PaletteDrag::Active() && wxWindow::GetCapture() != nullptr;
        } else if (verb == "nested") {
            return SessionEnd_InNestedLoop();
        } else if (verb == "away") {
            return FocusAwayFrom(text);
        } else if (verb == "answer") {
            return Answer(step.arg);
        } else if (verb == "report") {
            Report(view);
        } else if (verb == "report-dialog") {
            ReportDialog(FirstDialogView());
        } else if (verb == "ready") {
            std::ofstream(m_dir + "/ready") << "ready\n";
        } else if (verb == "sigterm") {
            kill(getpid(), SIGTERM);
        }
        return true;
    }

    // Whether the window has the keyboard; clicked into once more when the first click came
    // before it could take it.
    bool ClickInto(wxWindow *window)
    {
        if (!window || window->HasFocus())
            return window != nullptr;
        if (window->IsShownOnScreen() && Again(m_clicked))
            ClickMiddle(*window, wxMOUSE_BTN_LEFT);
        return false;
    }

    // Whether an input sent at 'last' may be sent again; if so, now is the new last.
    static bool Again(std::chrono::steady_clock::time_point &last)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < kAgain)
            return false;
        last = now;
        return true;
    }

    // Alt and the button's letter while the box is up; again if the key came too early.
    bool Answer(const std::string &letter)
    {
        // A set time means that the key was sent, so no box open now means it was answered. Before
        // that, no box means it has yet to appear, and the step waits.
        if (m_answered != std::chrono::steady_clock::time_point{} && m_boxes.open == 0)
            return true;
        if (m_boxes.open > 0 && Again(m_answered))
            Key("alt+" + letter);
        return false;
    }

    void Report(CEditorView *view)
    {
        if (!view)
            return Probe_Write(m_dir, "editor", "none");
        const TextLine *first = view->GetTextObj().Line(0);
        // A line may have no data; the empty string stands in, as a std::string must not be built
        // from null.
        Probe_Write(m_dir, "first_line", first && first->Data() ? first->Data() : "");
        Probe_Write(m_dir, "modified", view->GetDocument()->IsModified() ? "yes" : "no");
        Probe_Write(m_dir, "title", view->GetDocument()->GetUserReadableName().utf8_string());
    }

    void ReportDialog(CDlgEditView *dialog)
    {
        const DlgAnchor *anchor = dialog ? dialog->Anchor() : nullptr;
        if (!anchor || !anchor->root_obj)
            return Probe_Write(m_dir, "dialog", "none");
        std::string objects;
        // Lists the root's children in their linked order, without the root itself: two children A
        // and B give "A,B", none gives an empty value.
        for (const DlgObject *obj = anchor->root_obj->GetHead(); obj; obj = obj->next)
            objects += std::string(objects.empty() ? "" : ",") + obj->ClassName();
        Probe_Write(m_dir, "dialog_objects", objects);
        Probe_Write(m_dir, "dialog_modified", dialog->GetDocument()->IsModified() ? "yes" : "no");
    }

    std::string m_dir;
    CMainFrame &m_frame;
    std::vector<Step> m_steps;
    std::size_t m_at = 0;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
    // When the current step last sent its key or click; the zero value means not yet.
    std::chrono::steady_clock::time_point m_answered{};
    std::chrono::steady_clock::time_point m_clicked{};
    bool m_menuOpen = false;
    BoxWatch m_boxes;
    wxTimer m_timer;
};

}  // namespace

// Reads the steps once and starts the first one's time here. With no directory no Probe is made,
// so no timer, hook or handler is set up.
void SessionProbe_Arm(CMainFrame &frame)
{
    const std::string dir = Probe_Directory("KESTIDE_SESSION_PROBE");
    if (dir.empty())
        return;
    // Lives to the end of the process: the IDE ends under it.
    new Probe(dir, frame);
}
