// Modal dialogs of the IDE started by the test program, driven as a user drives them: each
// dialog is handed to the test once the display has drawn it and given it the focus; message
// boxes are answered with OK and their texts kept. Helpers for the properties sheet's tabs
// and for typing into a field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/modalhook.h>

class CAppPropertySheet;
class wxBookCtrlBase;
class wxDialog;
class wxTextCtrl;

namespace ide_gui {

class DialogActor final : public wxModalDialogHook {
public:
    // 'act' runs inside the dialog's modal loop and ends the dialog as a user would.
    explicit DialogActor(std::function<void(wxDialog &)> act);
    ~DialogActor() override;

    std::vector<std::string> boxes;

protected:
    int Enter(wxDialog *dialog) override;
    void Exit(wxDialog *) override {}

private:
    std::function<void(wxDialog &)> m_act;
};

// An act for properties sheets alone: any other dialog is a failure and is cancelled.
std::function<void(wxDialog &)> OnSheet(std::function<void(CAppPropertySheet &)> act);

// The caption of the page shown, and the captions of every page in order.
std::string Shown(CAppPropertySheet &sheet);
std::vector<std::string> Tabs(CAppPropertySheet &sheet);
// Goes to the tab with the caption as a user does when not every tab fits: a click on the
// shown tab, then Ctrl+Page Down. Stops where the sheet refuses to leave a page.
void ChooseTab(CAppPropertySheet &sheet, const std::string &caption);
// Clicks the dialog's button of the id and waits until the dialog has ended.
void ClickAndEnd(wxDialog &dialog, int button_id);
void Escape(wxDialog &dialog);

}  // namespace ide_gui
