/*
 * Carries out one search or password step on an editor view, by sending the dialogs the events a
 * user would cause, and writes what the tests read back into files. Find and Replace are modeless,
 * so steps reach them directly through SearchDialog. Password dialogs are modal and block the step
 * that raises them, so their answers are registered beforehand with ModalAnswers, whose timer goes
 * on ticking in the modal loop. That object lasts from step to step until "answers-off" drops it.
 */
#include "SearchProbe.h"

#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "Screenshot.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CFindDlg.h"
#include "editor/ui/CPasswdDlg.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/CReplaceDlg.h"
#include "editor/ui/FindBox.h"
#include "shell/HistoryList.h"
#include "shell/ui/KsIds.h"

namespace {

// Answers modal dialogs by their captions while a step waits in their modal loop: each
// answer runs once per appearance, photographs the dialog and fills and confirms it.
class ModalAnswers : public wxTimer {
public:
    using Answer = std::function<void(wxDialog *)>;

    // A second answer for the same caption replaces the first but keeps the count of appearances.
    // The timer starts with the first answer and then repeats every 50 ms.
    void Add(const wxString &caption, Answer answer)
    {
        m_answers[caption] = std::move(answer);
        if (!IsRunning())
            Start(50);
    }
    int Seen(const wxString &caption) const
    {
        auto it = m_seen.find(caption);
        return it == m_seen.end() ? 0 : it->second;
    }

    // A dialog is answered once it has been up for a few ticks, so that the display has
    // drawn it before its picture is taken.
    void Notify() override
    {
        wxDialog *dialog = AnswerableDialog();
        // A dialog seen for the first time only starts the count. The next three ticks raise it to
        // 3 and return; the fourth reaches kSettleTicks and answers, 4 * 50 = 200 ms after the
        // first sight.
        if (dialog != m_waiting) {
            m_waiting = dialog;
            m_ticks = 0;
            return;
        }
        if (!dialog || ++m_ticks < kSettleTicks)
            return;
        // Forgotten before the answer runs, so that a following dialog which happens to get the
        // same address still counts as new.
        m_waiting = nullptr;
        // Counted ahead of the answer, which may itself lead to another dialog.
        ++m_seen[dialog->GetTitle()];
        m_answers[dialog->GetTitle()](dialog);
    }

private:
    static constexpr int kSettleTicks = 4;

    wxDialog *AnswerableDialog() const
    {
        for (wxWindow *window : wxTopLevelWindows) {
            auto *dialog = dynamic_cast<wxDialog *>(window);
            // Modeless dialogs and captions without an answer are passed over, so Notify can rely
            // on finding an entry for the title.
            if (dialog && dialog->IsModal() && m_answers.count(dialog->GetTitle()))
                return dialog;
        }
        return nullptr;
    }

    std::map<wxString, Answer> m_answers;
    std::map<wxString, int> m_seen;
    // Only ever compared, never followed, as the dialog may be gone by the next tick.
    wxDialog *m_waiting = nullptr;
    int m_ticks = 0;
};

std::unique_ptr<ModalAnswers> g_answers;

ModalAnswers &Answers()
{
    if (!g_answers)
        g_answers = std::make_unique<ModalAnswers>();
    return *g_answers;
}

void Click(wxWindow *window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->ProcessWindowEvent(click);
}

// Fills a text field or a combo box, whichever has the id; any other control is left alone.
void SetText(wxWindow *dialog, int id, const std::string &text)
{
    if (auto *field = dynamic_cast<wxTextCtrl *>(dialog->FindWindow(id)))
        field->SetValue(wxString::FromUTF8(text));
    else if (auto *combo = dynamic_cast<wxComboBox *>(dialog->FindWindow(id)))
        combo->SetValue(wxString::FromUTF8(text));
}

void SetCheck(wxWindow *dialog, int id, bool on)
{
    // Unlike typing into a field, SetValue on these controls sends no event, so the dialog's
    // handlers do not run.
    if (auto *check = dynamic_cast<wxCheckBox *>(dialog->FindWindow(id)))
        check->SetValue(on);
    else if (auto *radio = dynamic_cast<wxRadioButton *>(dialog->FindWindow(id)))
        radio->SetValue(on);
}

// The open Find (0) or Replace (1) dialog.
wxWindow *SearchDialog(int which)
{
    // The "search-dialog" step has to come first, since the dialog steps use the window found here
    // without a check.
    return CModelessDlg::OpenIn(which ? CfgWindow_ReplaceDialog : CfgWindow_FindDialog);
}

void Key(wxWindow *dialog, const std::string &key)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = WXK_F3;
    // Only "shift-F3" sets the modifier; any other word sends a plain F3.
    event.m_shiftDown = key == "shift-F3";
    event.SetEventObject(dialog);
    dialog->ProcessWindowEvent(event);
}

int CountOpen(const wxString &caption)
{
    int count = 0;
    // Each window adds 1 when it is shown and its label matches exactly; hidden dialogs are not
    // counted.
    for (wxWindow *window : wxTopLevelWindows)
        count += window->IsShown() && window->GetLabel() == caption;
    return count;
}

// The password prompt: photographed, then answered with a password and the list check; the
// description dialog that may follow gets the description.
void AnswerPassword(const std::string &base, const std::string &password, bool add,
                    const std::string &description)
{
    // The lambda holds copies of its values, because it runs on a later tick when this function
    // has long returned.
    Answers().Add("Program is password-protected, please enter password",
                  [base, password, add](wxDialog *dialog) {
                      SetText(dialog, IDC_PASSWD_PASSWORD, password);
                      SetCheck(dialog, IDC_PASSWD_ADD_TO_LIST, add);
                      Screenshot_Save(dialog, wxString::FromUTF8(base + ".png"));
                      Click(dialog, wxID_OK);
                  });
    Answers().Add("Add to password list", [description](wxDialog *dialog) {
        SetText(dialog, IDC_PASSWD_DESCRIPTION, description);
        Click(dialog, wxID_OK);
    });
}

// The Change Password and Password Setup dialogs photographed and cancelled.
void PhotographPasswordDialogs(const std::string &base)
{
    // Must be registered before DoChangePassword, which does not return until this answer has
    // closed its dialog.
    Answers().Add("Change Password", [base](wxDialog *dialog) {
        Screenshot_Save(dialog, wxString::FromUTF8(base + "-change.png"));
        dialog->EndModal(wxID_CANCEL);
    });
    std::string digest = "0123456789abcdef0123456789abcdef";
    DoChangePassword(digest);
    CPasswdSetupDlg setup(CMainFrame::Get(), {"Server key", "", ""});
    // Shown modeless, so it needs no answer: the picture is taken directly and the dialog goes
    // with the function.
    setup.Show();
    Screenshot_Save(&setup, wxString::FromUTF8(base + "-setup.png"));
}

void CloseOtherDocuments(CEditorView &view)
{
    wxDocManager *manager = view.GetDocument()->GetDocumentManager();
    // GetDocumentsVector returns a copy, so closing documents does not disturb the loop. The true
    // forces the close without asking about unsaved changes.
    for (wxDocument *doc : manager->GetDocumentsVector())
        if (doc != view.GetDocument())
            manager->CloseDocument(doc, true);
}

}  // namespace

bool SearchProbe_Step(CEditorView &view, const std::string &dir, const std::string &verb,
                      std::istringstream &args)
{
    const std::string base = dir + "/";
    std::string word, text;
    int which = 0, id = 0;
    // As the arguments are read inside the conditions, a known verb whose arguments do not fit
    // ends in the false at the bottom, as an unknown verb does.
    if (verb == "findbox" && args >> word) {
        wxGetApp().FindHistory().AddItem(word);
        // The box is filled again from the history, which has just gained the word.
        FindBox_Reload();
    } else if (verb == "search-dialog" && args >> which) {
        // Makes this view the one the search dialogs work on, before the menu command opens them.
        view.GotFocus();
        wxCommandEvent command(wxEVT_MENU, which ? ID_EDIT_REPLACE : ID_EDIT_FIND);
        view.ProcessEvent(command);
    } else if (verb == "dialog-shot" && args >> which >> word) {
        Screenshot_Save(SearchDialog(which), wxString::FromUTF8(base + word + ".png"));
    } else if (verb == "dialog-set" && args >> which >> id >> word) {
        // The text is a single word: reading stops at the first space.
        SetText(SearchDialog(which), id, word);
    } else if (verb == "dialog-check" && args >> which >> id >> word) {
        SetCheck(SearchDialog(which), id, word == "1");
    } else if (verb == "dialog-click" && args >> which >> id) {
        Click(SearchDialog(which), id);
    } else if (verb == "dialog-key" && args >> which >> word) {
        Key(SearchDialog(which), word);
    } else if (verb == "dialogs-out" && args >> word) {
        // Two counts, Find before Replace: "1 0" means that only the Find dialog is open.
        std::ofstream(base + word) << CountOpen("Find") << ' ' << CountOpen("Replace") << '\n';
    } else if (verb == "status-out" && args >> word) {
        std::ofstream(base + word)
            << CMainFrame::GetKsStatusBar()->GetStatusText(0).utf8_string() << '\n';
    } else if (verb == "selection-out" && args >> word) {
        EditorViewModel &model = view.Model();
        // Five numbers: 1 or 0 for an active selection, then line and column of its start and of
        // its end.
        std::ofstream(base + word) << model.SelectionActive() << ' ' << model.SelStart().line << ' '
                                   << model.SelStart().col << ' ' << model.SelEnd().line << ' '
                                   << model.SelEnd().col << '\n';
    } else if (verb == "answer-password" && args >> word >> which >> text) {
        // The picture's name comes last on the step's line, after the password, the list flag and
        // the description.
        std::string shot;
        args >> shot;
        AnswerPassword(base + shot, word, which != 0, text);
    } else if (verb == "open" && args >> word) {
        CProgDoc::OpenByPath((base + word).c_str(), false);
    } else if (verb == "close-others") {
        CloseOtherDocuments(view);
    } else if (verb == "asked-out" && args >> word) {
        // How often the password was asked for, then the number of open documents.
        std::ofstream(base + word)
            << Answers().Seen("Program is password-protected, please enter password") << ' '
            << view.GetDocument()->GetDocumentManager()->GetDocumentsVector().size() << '\n';
    } else if (verb == "password-shots" && args >> word) {
        PhotographPasswordDialogs(base + word);
    } else if (verb == "enabled-out" && args >> id >> word) {
        // Asks the view's update handlers for the command's state as a menu would, without opening
        // one.
        wxUpdateUIEvent state(id);
        view.ProcessEvent(state);
        std::ofstream(base + word) << state.GetEnabled() << '\n';
    } else if (verb == "answers-off") {
        // Stops the timer and drops the counts as well, so "asked-out" has to come before this
        // step.
        g_answers.reset();
    } else {
        return false;
    }
    return true;
}
