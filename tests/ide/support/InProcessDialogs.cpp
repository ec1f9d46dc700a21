/*
 * Answers the IDE's modal dialogs through a wxWidgets modal hook. While a DialogActor lives, a
 * message box is recorded and answered without being shown, and another dialog is shown and handed
 * to the test's act from inside its modal loop. The remaining functions are what such an act
 * calls: they press keys and click through the display, then run the event loop until the dialog
 * or its tab book has reacted.
 */
#include "InProcessDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <wx/bookctrl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CAppPropertySheet.h"

namespace ide_gui {

namespace {

// Presses the key on the book and waits until the book has been asked to change its page.
void PressOnBook(wxBookCtrlBase *book, int key, int modifiers)
{
    bool asked = false;
    const auto ask = [&](wxBookCtrlEvent &event) {
        asked = true;
        // Skipping lets the sheet's own handlers see the event too, so they can still refuse the
        // change.
        event.Skip();
    };
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, ask);
    wxUIActionSimulator().Char(key, modifiers);
    // The event comes before the page changes and also when the change is then refused, so the
    // wait ends either way.
    EXPECT_TRUE(RunUntil([&] { return asked; }, std::chrono::seconds(10)));
    book->Unbind(wxEVT_BOOKCTRL_PAGE_CHANGING, ask);
}

// A point on the tab of the page, as the book itself places its tabs.
std::optional<wxPoint> TabPoint(wxBookCtrlBase *book, int page)
{
    const wxSize size = book->GetClientSize();
    // Probes a grid of points 4 pixels apart, from (2, 2) down to half the book's height, until
    // the hit test names the page.
    for (int y = 2; y < size.y / 2; y += 4)
        for (int x = 2; x < size.x; x += 4)
            if (book->HitTest(wxPoint(x, y)) == page)
                return wxPoint(x, y);
    return std::nullopt;
}

}  // namespace

DialogActor::DialogActor(std::function<void(wxDialog &)> act) : m_act(std::move(act))
{
    Register();
}

DialogActor::~DialogActor()
{
    Unregister();
}

int DialogActor::Enter(wxDialog *dialog)
{
    if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) {
        boxes.push_back(box->GetMessage().utf8_string());
        // Any result but wxID_NONE becomes the return value of ShowModal, and the box never
        // appears.
        return wxID_OK;
    }
    // The display takes input once it has drawn the dialog.
    auto drawn = std::make_shared<bool>(false);
    dialog->Bind(wxEVT_PAINT, [drawn](wxPaintEvent &event) {
        *drawn = true;
        event.Skip();
    });
    // ShowModal has not started its loop yet, so the act is queued and runs once that loop handles
    // pending calls. It uses this actor, which must therefore outlive the dialog.
    dialog->CallAfter([this, dialog, drawn] {
        RunUntil([&] { return *drawn; });
        // What a window manager does for a new dialog; the test display has none.
        dialog->Raise();
        dialog->SetFocus();
        RunUntil([&] { return wxWindow::FindFocus() != nullptr; }, std::chrono::seconds(5));
        m_act(*dialog);
    });
    return wxID_NONE;
}

std::function<void(wxDialog &)> OnSheet(std::function<void(CAppPropertySheet &)> act)
{
    return [act = std::move(act)](wxDialog &dialog) {
        if (auto *sheet = dynamic_cast<CAppPropertySheet *>(&dialog)) {
            act(*sheet);
            return;
        }
        ADD_FAILURE() << "unexpected dialog " << dialog.GetTitle().utf8_string();
        // Without this the modal loop would wait for an answer that no act gives.
        dialog.EndModal(wxID_CANCEL);
    };
}

std::string Shown(CAppPropertySheet &sheet)
{
    wxBookCtrlBase *book = sheet.GetBookCtrl();
    const int index = book->GetSelection();
    return index < 0 ? "" : book->GetPageText(static_cast<size_t>(index)).utf8_string();
}

std::vector<std::string> Tabs(CAppPropertySheet &sheet)
{
    std::vector<std::string> tabs;
    for (size_t i = 0; i < sheet.GetBookCtrl()->GetPageCount(); ++i)
        tabs.push_back(sheet.GetBookCtrl()->GetPageText(i).utf8_string());
    return tabs;
}

void ChooseTab(CAppPropertySheet &sheet, const std::string &caption)
{
    wxBookCtrlBase *book = sheet.GetBookCtrl();
    const std::optional<wxPoint> tab = TabPoint(book, book->GetSelection());
    ASSERT_TRUE(tab) << "the shown tab is not on the screen";
    ClickAt(book, tab->x, tab->y);
    ASSERT_TRUE(RunUntil([&] { return book->HasFocus(); })) << "the tab took no click";
    // At most one key press per page, so a caption that no tab has ends the loop: with five pages,
    // after five presses.
    for (size_t step = 0; step < book->GetPageCount() && Shown(sheet) != caption; ++step) {
        const int before = book->GetSelection();
        PressOnBook(book, WXK_PAGEDOWN, wxMOD_CONTROL);
        // An unchanged selection means the page refused to be left; the caller can tell from
        // Shown.
        if (book->GetSelection() == before)
            return;
    }
}

void ClickAndEnd(wxDialog &dialog, int button_id)
{
    wxWindow *button = dialog.FindWindow(button_id);
    ASSERT_NE(button, nullptr) << "no button " << button_id;
    ClickAt(button, button->GetClientSize().x / 2, button->GetClientSize().y / 2);
    RunUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(10));
}

void Escape(wxDialog &dialog)
{
    wxUIActionSimulator().Char(WXK_ESCAPE);
    RunUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(5));
}

}  // namespace ide_gui
