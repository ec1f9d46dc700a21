// The IDM plug-in's setup dialog through SetupPlugin.
#include <gtest/gtest.h>

#include "DlpModules.h"
#include "ModalDriver.h"

namespace {

TEST(IdmSetup, OkStoresBothVariants)
{
    ASSERT_TRUE(GuiToolkit::started);
    DlpModules modules;
    ModalDriver driver;
    // The handler has to be in place before Setup below opens the dialog it answers.
    driver.Add([](wxDialog *dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Setup IDM Dialog Plug-In");
        ActLater(dialog, [dialog] {
            EXPECT_EQ(GetText(dialog, 1004), "1");
            EXPECT_EQ(GetText(dialog, 1005), "1");
            SetText(dialog, 1004, "3");
            SetText(dialog, 1005, "99");
            Screenshot(dialog, "idm_setup");
            Click(dialog, wxID_OK);
        });
        return wxID_NONE;
    });
    modules.Setup("dlp-idm");
    EXPECT_TRUE(driver.Done());
    PluginDesc &desc = modules.Desc("dlp-idm");
    // The default of -1 differs from both expected numbers, so an item that was never stored can't
    // pass. Field 1004 ends up in FontVariant and 1005 in ColorVariant.
    EXPECT_EQ(desc.GetProfileInt(&desc, "", "FontVariant", -1), 3);
    EXPECT_EQ(desc.GetProfileInt(&desc, "", "ColorVariant", -1), 99);
}

}  // namespace
