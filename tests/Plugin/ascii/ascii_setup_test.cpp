// The ASCII plug-in's setup dialog through SetupPlugin, filled in as a user would.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include "DlpModules.h"
#include "ModalDriver.h"

namespace {

// id_name is the text field of the Add dialog; the other three are controls of the setup dialog,
// where id_add opens the Add dialog.
enum { id_indent = 1004, id_blank_lines = 1005, id_name = 1112, id_add = 1115 };

class AsciiSetup : public ::testing::Test {
protected:
    // The tests show real dialogs, so they need a started toolkit; a failed ASSERT here keeps the
    // test body from running.
    void SetUp() override { ASSERT_TRUE(GuiToolkit::started); }

    int Setting(const char *item)
    {
        PluginDesc &desc = m_modules.Desc("dlp-ascii");
        // The default of -1 lies outside the 0 to 9 that the dialog accepts for the indent, so it
        // shows that nothing was stored.
        return desc.GetProfileInt(&desc, "", item, -1);
    }
    std::string Entry(const char *item)
    {
        PluginDesc &desc = m_modules.Desc("dlp-ascii");
        char buffer[64];
        // The returned std::string copies the characters before the local buffer goes away.
        return desc.GetProfileString(&desc, "TemplateFiles", item, "", buffer, sizeof buffer);
    }

    // A step that types the name into the Add dialog and presses OK (or Cancel).
    static ModalDriver::Step AddName(const char *name, int button = wxID_OK)
    {
        return [name, button](wxDialog *add) {
            // The step only queues the typing and the click and then returns wxID_NONE, so the
            // dialog is ended by the button and not by the step.
            ActLater(add, [add, name, button] {
                SetText(add, id_name, name);
                Click(add, button);
            });
            return wxID_NONE;
        };
    }

    DlpModules m_modules;
};

TEST_F(AsciiSetup, OkStoresTheNumbersAndTheTemplateList)
{
    ModalDriver driver;
    wxDialog *setup = nullptr;
    driver.Add([&](wxDialog *dialog) {
        setup = dialog;
        EXPECT_EQ(dialog->GetTitle(), "Setup ASCII DLG Plug-In");
        ActLater(dialog, [dialog] {
            EXPECT_EQ(GetText(dialog, id_indent), "1");
            SetText(dialog, id_indent, "2");
            SetText(dialog, id_blank_lines, "0");
            // Three clicks meet the five Add dialogs queued below. An empty name and a duplicate
            // answered with No each bring the dialog up again, while an added name or Cancel ends
            // that click.
            Click(dialog, id_add);
            Click(dialog, id_add);
            Click(dialog, id_add);
            Screenshot(dialog, "ascii_setup");
            Click(dialog, wxID_OK);
        });
        return wxID_NONE;
    });
    // Steps and message answers are used up in the order they are added, so each answer has to
    // follow the step that causes its message.
    driver.Add(AddName("C:\\dlg\\base.dlg"));
    driver.Add(AddName(""));
    driver.AnswerMessage(wxID_OK);
    driver.Add(AddName("c:/DLG/BASE.DLG"));
    driver.AnswerMessage(wxID_NO);
    driver.Add(AddName("", wxID_CANCEL));
    driver.Add(AddName("c:/DLG/BASE.DLG"));
    driver.AnswerMessage(wxID_YES);
    m_modules.Setup("dlp-ascii");
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.Messages(),
              (std::vector<std::string>{
                  "An entry in the field named \"File Name\" is required.",
                  "This file name seems to be already in the list:\n\"c:/DLG/BASE.DLG\"\n\nDo "
                  "you want to add it anyway?",
                  "This file name seems to be already in the list:\n\"c:/DLG/BASE.DLG\"\n\nDo "
                  "you want to add it anyway?"}));
    EXPECT_EQ(Setting("Indent"), 2);
    EXPECT_EQ(Setting("BlankLines"), 0);
    PluginDesc &desc = m_modules.Desc("dlp-ascii");
    EXPECT_EQ(desc.GetProfileInt(&desc, "TemplateFiles", "Total", -1), 2);
    // Backslashes are stored as slashes and the case is kept. The duplicate check ignores case,
    // which is why c:/DLG/BASE.DLG raised the question above and is stored as a second entry only
    // after Yes.
    EXPECT_EQ(Entry("1"), "C:/dlg/base.dlg");
    EXPECT_EQ(Entry("2"), "c:/DLG/BASE.DLG");
}

TEST_F(AsciiSetup, IndentOfTenIsRefused)
{
    ModalDriver driver;
    driver.Add([](wxDialog *dialog) {
        ActLater(dialog, [dialog] {
            SetText(dialog, id_indent, "10");
            Click(dialog, wxID_OK);
            // The refused OK leaves the dialog open, so the step has to close it with Cancel, or
            // Setup would not return.
            EXPECT_TRUE(dialog->IsModal());
            Click(dialog, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    driver.AnswerMessage(wxID_OK);
    m_modules.Setup("dlp-ascii");
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(driver.Messages()[0], "Please enter an integer between 0 and 9.");
    EXPECT_EQ(Setting("Indent"), -1);
}

}  // namespace
