/*
 * Starts the GUI toolkit around the whole test run and plays scripted answers to modal dialogs.
 * The toolkit calls ModalDriver::Enter as a dialog is about to open, and each call uses up one
 * step in the order added. The free functions are for use inside those steps: they find controls
 * by id, fill them and click them.
 */
#include "ModalDriver.h"

#include <cstdlib>
#include <filesystem>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

namespace {

// Registered during static initialization, so SetUp runs before the first test. Googletest owns
// the object and deletes it.
const auto *const g_toolkit = ::testing::AddGlobalTestEnvironment(new GuiToolkit);

}  // namespace

void GuiToolkit::SetUp()
{
    // wxEntryStart uses an application object that is already set, so this has to come first.
    wxApp::SetInstance(new wxApp);
    static char name[] = "gui_tests";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    started = wxEntryStart(argc, argv);
    wxImage::AddHandler(new wxPNGHandler);
}

void GuiToolkit::TearDown()
{
    if (started)
        wxEntryCleanup();
}

void ModalDriver::AnswerMessage(int result)
{
    Add([this, result](wxDialog *dialog) {
        // A dialog of another class still uses up the step and gets the result, but leaves no text
        // in m_messages.
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog))
            m_messages.push_back(box->GetMessage().utf8_string());
        return result;
    });
}

int ModalDriver::Enter(wxDialog *dialog)
{
    // Cancelling an unplanned dialog fails the test instead of leaving it waiting for a user.
    if (m_next >= m_steps.size()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    // m_next moves on before the step runs, so a dialog opened from within the step gets the
    // following one.
    return m_steps[m_next++](dialog);
}

void ActLater(wxDialog *dialog, std::function<void()> action)
{
    dialog->CallAfter(std::move(action));
}

void SetText(wxWindow *dialog, int id, const wxString &text)
{
    auto *edit = dynamic_cast<wxTextCtrl *>(dialog->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);
}

wxString GetText(wxWindow *dialog, int id)
{
    auto *edit = dynamic_cast<wxTextCtrl *>(dialog->FindWindow(id));
    return edit ? edit->GetValue() : wxString("<none>");
}

void Click(wxWindow *dialog, int id)
{
    wxWindow *button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // ProcessEvent is synchronous: the button's handlers have run when Click returns.
    button->GetEventHandler()->ProcessEvent(click);
}

void Screenshot(wxWindow *window, const std::string &name)
{
    // Pending paints must reach the window before its pixels are copied.
    window->Update();
    wxYield();
    const wxSize size = window->GetSize();
    wxBitmap bitmap(size);
    wxMemoryDC target(bitmap);
    wxWindowDC source(window);
    target.Blit(0, 0, size.x, size.y, &source, 0, 0);
    // The bitmap has to be released from the DC before it is converted and saved.
    target.SelectObject(wxNullBitmap);
    const std::filesystem::path dir =
        std::filesystem::path(std::getenv("KEST_BINARY_DIR")) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(
        bitmap.ConvertToImage().SaveFile((dir / (name + ".png")).string(), wxBITMAP_TYPE_PNG));
}
