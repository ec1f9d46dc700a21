// The pages of the properties sheet: which ones a caller's mask shows and in what order, the
// page shown first, and the choices that follow a document's file mode. The last page seen
// and the last Edit category are remembered for the run of the program only.
#pragma once

#include <cstddef>
#include <vector>

enum AppPropPageMask : unsigned {
    AppPropPage_General = 1,
    AppPropPage_Server = 2,
    AppPropPage_Debug = 4,
    AppPropPage_Edit = 8,
    AppPropPage_Colors = 16,
    AppPropPage_File = 32,
    AppPropPage_Help = 64,
    AppPropPage_Program = 128,
    AppPropPage_Passwords = 256,
    AppPropPage_Environment = 512,
    AppPropPage_PlugIn = 1024,
    AppPropPage_DialogFile = 2048,
};

// The main Properties command: every page but the two File pages.
constexpr unsigned kAppPropMaskMain = 2015;
// A program or text document: Edit and File, and Program for a program mode.
constexpr unsigned kAppPropMaskText = AppPropPage_Edit | AppPropPage_File;
constexpr unsigned kAppPropMaskProgram = kAppPropMaskText | AppPropPage_Program;

struct AppPropPageInfo {
    unsigned bit;
    const char *caption;
    int helpResource;  // the resource id whose topic explains the page
};

// The pages of the mask in the sheet's order.
std::vector<AppPropPageInfo> PropPages_InOrder(unsigned mask);
// The position in the order where the page of the bit goes when added later.
std::size_t PropPages_InsertPosition(const std::vector<unsigned> &shown, unsigned bit);
// The mask of a program or text document of the file mode.
unsigned PropPages_DocumentMask(int file_mode);
// The Edit category that goes with a file mode: 0 program files, 1 text files.
int PropPages_EditCategory(int file_mode);

// The page to show first: the last one seen when it is there, else the first.
std::size_t PropPages_FirstShown(const std::vector<unsigned> &shown);

struct PropSheetMemory {
    static unsigned lastActivePage;  // bit of the page most recently shown, 0 at start
    static int lastEditCategory;
};

struct IntRange {
    int low;
    int high;
    bool Contains(int value) const { return value >= low && value <= high; }
};

constexpr IntRange kAutoSaveIntervalRange{1, 60};
constexpr IntRange kTabSizeRange{1, 30};
constexpr IntRange kIndentSizeRange{0, 30};
constexpr IntRange kLineNumberRange{1, 32767};
