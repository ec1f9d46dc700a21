/*
 * Checks which property pages a mask selects, the order they take and which one is shown first.
 * Pages are single bits, and both the full list and the place of an added page follow the sheet's
 * order. PropPages_FirstShown also depends on the static PropSheetMemory::lastActivePage, which
 * outlives a test.
 */
#include "shell/PropPages.h"

#include "shell/CfgRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<std::string> Captions(unsigned mask)
{
    std::vector<std::string> captions;
    for (const AppPropPageInfo &page : PropPages_InOrder(mask))
        captions.push_back(page.caption);
    return captions;
}

TEST(PropPages, MasksGiveTheirPagesInTheSheetsOrder)
{
    EXPECT_EQ(Captions(kAppPropMaskMain),
              (std::vector<std::string>{"General", "Server", "Edit", "Program", "Debug",
                                        "Passwords", "Environment", "Colors", "Plug-In", "Help"}));
    EXPECT_EQ(Captions(kAppPropMaskText), (std::vector<std::string>{"File", "Edit"}));
    EXPECT_EQ(Captions(kAppPropMaskProgram), (std::vector<std::string>{"File", "Edit", "Program"}));
}

TEST(PropPages, DocumentMaskAndEditCategoryFollowTheFileMode)
{
    // Binary program files get the Program page besides File and Edit. A plug-in file falls into
    // edit category 1, the same as text.
    EXPECT_EQ(PropPages_DocumentMask(CfgFileMode_BinaryPROGv6), kAppPropMaskProgram);
    EXPECT_EQ(PropPages_DocumentMask(CfgFileMode_Text_LF), kAppPropMaskText);
    EXPECT_EQ(PropPages_EditCategory(CfgFileMode_BinaryPROG), 0);
    EXPECT_EQ(PropPages_EditCategory(CfgFileMode_Text_CR), 1);
    EXPECT_EQ(PropPages_EditCategory(CfgFileMode_PlugIn), 1);
}

TEST(PropPages, AnAddedPageTakesItsPlaceInTheOrder)
{
    std::vector<unsigned> shown = {AppPropPage_File, AppPropPage_Edit};
    EXPECT_EQ(PropPages_InsertPosition(shown, AppPropPage_Program), 2u);
    // Colors comes after General and before Help in the sheet's order, hence position 1.
    EXPECT_EQ(PropPages_InsertPosition({AppPropPage_General, AppPropPage_Help}, AppPropPage_Colors),
              1u);
}

TEST(PropPages, TheLastPageSeenIsShownFirstWhenThere)
{
    std::vector<unsigned> shown = {AppPropPage_General, AppPropPage_Colors, AppPropPage_Help};
    // Zero stands for no page seen yet. A remembered page that is not in the list, like Program
    // below, also falls back to the first.
    PropSheetMemory::lastActivePage = 0;
    EXPECT_EQ(PropPages_FirstShown(shown), 0u);
    PropSheetMemory::lastActivePage = AppPropPage_Colors;
    EXPECT_EQ(PropPages_FirstShown(shown), 1u);
    PropSheetMemory::lastActivePage = AppPropPage_Program;
    EXPECT_EQ(PropPages_FirstShown(shown), 0u);
    // The value is static, so it is put back for tests that run later in the same process.
    PropSheetMemory::lastActivePage = 0;
}

}  // namespace
