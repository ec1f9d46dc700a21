/*
 * Decides which property pages a mask shows, where a page added later goes and which one is shown
 * first. The PAGES table alone sets the order; the bit values play no part in it. The file mode
 * picks a document's mask and Edit category.
 */
#include "shell/PropPages.h"

#include "shell/CfgRegistry.h"
#include "shell/HelpTopics.h"

#include <algorithm>
#include <array>

// The starting 0 is no page's bit, so the first page is shown until one is remembered.
unsigned PropSheetMemory::lastActivePage = 0;
int PropSheetMemory::lastEditCategory = 0;

namespace {

// The sheet's order of pages.
constexpr std::array<AppPropPageInfo, 12> PAGES = {{
    {AppPropPage_General, "General", 106},
    {AppPropPage_Server, "Server", 108},
    {AppPropPage_File, "File", 206},
    {AppPropPage_DialogFile, "File", 254},
    {AppPropPage_Edit, "Edit", 200},
    {AppPropPage_Program, "Program", 236},
    {AppPropPage_Debug, "Debug", 197},
    {AppPropPage_Passwords, "Passwords", 244},
    {AppPropPage_Environment, "Environment", 249},
    {AppPropPage_Colors, "Colors", HELP_RESOURCE_PROP_COLORS},
    {AppPropPage_PlugIn, "Plug-In", 251},
    {AppPropPage_Help, "Help", 211},
}};

size_t OrderOf(unsigned bit)
{
    for (size_t i = 0; i < PAGES.size(); ++i) {
        if (PAGES[i].bit == bit)
            return i;
    }
    // An unknown bit ranks after every page in the table.
    return PAGES.size();
}

}  // namespace

std::vector<AppPropPageInfo> PropPages_InOrder(unsigned mask)
{
    std::vector<AppPropPageInfo> pages;
    for (const AppPropPageInfo &page : PAGES) {
        if (mask & page.bit)
            pages.push_back(page);
    }
    return pages;
}

size_t PropPages_InsertPosition(const std::vector<unsigned> &shown, unsigned bit)
{
    size_t order = OrderOf(bit);
    // Counts the shown pages that rank earlier: adding File to General, Edit and Help gives 1, as
    // only General precedes it.
    return static_cast<size_t>(std::count_if(
        shown.begin(), shown.end(), [order](unsigned other) { return OrderOf(other) < order; }));
}

unsigned PropPages_DocumentMask(int file_mode)
{
    return CfgFileMode_IsProgram(file_mode) ? kAppPropMaskProgram : kAppPropMaskText;
}

int PropPages_EditCategory(int file_mode)
{
    return CfgFileMode_IsProgram(file_mode) ? 0 : 1;
}

size_t PropPages_FirstShown(const std::vector<unsigned> &shown)
{
    auto last = std::find(shown.begin(), shown.end(), PropSheetMemory::lastActivePage);
    return last == shown.end() ? 0 : static_cast<size_t>(last - shown.begin());
}
