// The main Properties sheet in the IDE started by the test program: opened from the frame's
// command, its tabs clicked and its fields typed into with the display's own mouse and keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "Screenshot.h"
#include "app/ui/CAppPropertySheet.h"
#include "app/ui/CMainFrame.h"
#include "shell/PropPages.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::ClickAt;
using ide_gui::Command;
using ide_gui::RunUntil;
using ide_gui::TypeInto;

// Acts on each properties sheet once its modal loop runs; answers message boxes with OK and
// keeps their texts; any other dialog is a failure.
class SheetHook final : public wxModalDialogHook {
public:
    explicit SheetHook(std::function<void(CAppPropertySheet &)> act) : m_act(std::move(act))
    {
        Register();
    }
    ~SheetHook() override { Unregister(); }

    std::vector<std::string> boxes;

protected:
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) {
            boxes.push_back(box->GetMessage().utf8_string());
            return wxID_OK;
        }
        auto *sheet = dynamic_cast<CAppPropertySheet *>(dialog);
        if (!sheet) {
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
            return wxID_CANCEL;
        }
        // The display takes input once it has drawn the sheet.
        auto drawn = std::make_shared<bool>(false);
        sheet->Bind(wxEVT_PAINT, [drawn](wxPaintEvent &event) {
            *drawn = true;
            event.Skip();
        });
        sheet->CallAfter([this, sheet, drawn] {
            RunUntil([&] { return *drawn; });
            // What a window manager does for a new dialog; the test display has none.
            sheet->Raise();
            sheet->SetFocus();
            RunUntil([&] { return wxWindow::FindFocus() != nullptr; }, std::chrono::seconds(5));
            m_act(*sheet);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog *) override {}

private:
    std::function<void(CAppPropertySheet &)> m_act;
};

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

// Presses the key on the book and waits until the book has been asked to change its page.
void PressOnBook(wxBookCtrlBase *book, int key, int modifiers)
{
    bool asked = false;
    const auto ask = [&](wxBookCtrlEvent &event) {
        asked = true;
        event.Skip();
    };
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, ask);
    wxUIActionSimulator().Char(key, modifiers);
    EXPECT_TRUE(RunUntil([&] { return asked; }, std::chrono::seconds(10)));
    book->Unbind(wxEVT_BOOKCTRL_PAGE_CHANGING, ask);
}

// A point on the tab of the page, as the book itself places its tabs.
std::optional<wxPoint> TabPoint(wxBookCtrlBase *book, int page)
{
    const wxSize size = book->GetClientSize();
    for (int y = 2; y < size.y / 2; y += 4)
        for (int x = 2; x < size.x; x += 4)
            if (book->HitTest(wxPoint(x, y)) == page)
                return wxPoint(x, y);
    return std::nullopt;
}

// Goes to the tab with the caption as a user does when not every tab fits: a click on the
// shown tab, then Ctrl+Page Down. Stops where the sheet refuses to leave a page.
void ChooseTab(CAppPropertySheet &sheet, const std::string &caption)
{
    wxBookCtrlBase *book = sheet.GetBookCtrl();
    const std::optional<wxPoint> tab = TabPoint(book, book->GetSelection());
    ASSERT_TRUE(tab) << "the shown tab is not on the screen";
    ClickAt(book, tab->x, tab->y);
    ASSERT_TRUE(RunUntil([&] { return book->HasFocus(); })) << "the tab took no click";
    for (size_t step = 0; step < book->GetPageCount() && Shown(sheet) != caption; ++step) {
        const int before = book->GetSelection();
        PressOnBook(book, WXK_PAGEDOWN, wxMOD_CONTROL);
        if (book->GetSelection() == before)
            return;
    }
}

std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Escape(CAppPropertySheet &sheet)
{
    wxUIActionSimulator().Char(WXK_ESCAPE);
    RunUntil([&] { return !sheet.IsModal(); }, std::chrono::seconds(5));
}

class PropertiesSheetGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ide_gui::Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

TEST_F(PropertiesSheetGui, OpensOnItsFirstPageAndReopensOnTheLastSeen)
{
    std::string opened;
    std::vector<std::string> tabs;
    {
        SheetHook hook([&](CAppPropertySheet &sheet) {
            opened = Shown(sheet);
            tabs = Tabs(sheet);
            ChooseTab(sheet, "Colors");
            Escape(sheet);
        });
        Command(ID_APP_PROPERTIES);
    }
    EXPECT_EQ(opened, "General");
    EXPECT_EQ(tabs,
              (std::vector<std::string>{"General", "Server", "Edit", "Program", "Debug",
                                        "Passwords", "Environment", "Colors", "Plug-In", "Help"}));
    {
        SheetHook hook([&](CAppPropertySheet &sheet) {
            opened = Shown(sheet);
            Escape(sheet);
        });
        Command(ID_APP_PROPERTIES);
    }
    EXPECT_EQ(opened, "Colors");
}

// An auto-save interval out of range keeps the General page in front when the user moves to
// the next tab; one in range lets the next page show.
TEST_F(PropertiesSheetGui, AnIntervalOutOfRangeKeepsGeneralInFront)
{
    struct Case {
        const char *interval;
        const char *shown;
        size_t boxes;  // the box that says why the page stays
    };
    const Case cases[] = {{"0", "General", 1}, {"61", "General", 1}, {"60", "Server", 0}};
    for (const Case &c : cases) {
        std::string shown;
        PropSheetMemory::lastActivePage = AppPropPage_General;
        SheetHook hook([&](CAppPropertySheet &sheet) {
            wxWindow *general = sheet.FindPage(AppPropPage_General);
            wxTextCtrl *interval = nullptr;
            for (wxWindow *child : general->GetChildren())
                if (!interval)
                    interval = dynamic_cast<wxTextCtrl *>(child);
            ASSERT_NE(interval, nullptr);
            TypeInto(interval, c.interval);
            ChooseTab(sheet, "Server");
            shown = Shown(sheet);
            Escape(sheet);
        });
        Command(ID_APP_PROPERTIES);
        EXPECT_EQ(shown, c.shown) << "interval " << c.interval;
        EXPECT_EQ(hook.boxes.size(), c.boxes) << "interval " << c.interval;
    }
}

// Each page shows itself: no two pictures of the pages are alike. The main window shows the
// Browse bar's Help tab once the sheet is gone.
TEST_F(PropertiesSheetGui, EveryPageShowsItsOwnForm)
{
    std::vector<std::string> tabs;
    std::set<std::string> pictures;
    PropSheetMemory::lastActivePage = AppPropPage_General;
    {
        SheetHook hook([&](CAppPropertySheet &sheet) {
            tabs = Tabs(sheet);
            for (const std::string &tab : tabs) {
                ChooseTab(sheet, tab);
                ASSERT_EQ(Shown(sheet), tab);
                sheet.Refresh();
                sheet.Update();
                const std::filesystem::path shot =
                    ide_gui::OutputFile("properties/page-" + tab + ".png");
                Screenshot_WriteClient(&sheet, wxString(shot.string()));
                pictures.insert(FileBytes(shot.string()));
            }
            Escape(sheet);
        });
        Command(ID_APP_PROPERTIES);
    }
    EXPECT_EQ(pictures.size(), tabs.size());
    const std::filesystem::path help = ide_gui::OutputFile("properties/help-tab.png");
    std::filesystem::remove(help);
    Screenshot_Save(ide_gui::Frame(), wxString(help.string()));
    EXPECT_TRUE(std::filesystem::exists(help));
}

}  // namespace
