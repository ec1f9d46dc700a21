/*
 * Supplies the two shared fonts and the measurements that windows use to lay themselves out, plus
 * list-column sizing and byte-to-text conversion. Each font is chosen on first use and kept; the
 * standard and edit functions pass theirs to the general ones, which take any font. Text is
 * measured through a device context of the caller's window, so measuring needs a window that
 * already exists.
 */
#include "shell/ui/GuiUtil.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "platform/Diag.h"

namespace {

// Room beside a heading (the header's padding) and beside a row's text (the list's inset).
constexpr int kListHeadingMargin = 15;
constexpr int kListCellMargin = 12;

// One font's cell size; the flag tells whether the two numbers have been filled in.
struct CachedCell {
    bool measured = false;
    int width = 0;
    int height = 0;
};

const wxFont &StandardFont()
{
    // A local static is built at the first call, by which time the toolkit is running; system
    // fonts cannot be had during static initialization.
    static const wxFont font = [] {
        wxFont found = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        if (!found.IsOk())
            found = wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT);
        if (!found.IsOk())
            KS_ASSERT(!"GUI_SetStandardFont() failed on GetStockObject()");
        return found;
    }();
    return font;
}

// The desktop's fixed font when it really is fixed, else the toolkit's teletype family.
const wxFont &EditFont()
{
    static const wxFont font = [] {
        wxFont found = wxSystemSettings::GetFont(wxSYS_ANSI_FIXED_FONT);
        // A font that is missing or proportional would break column alignment. The replacement
        // keeps the found font's point size, or takes 10 when there was none.
        if (!found.IsOk() || !found.IsFixedWidth())
            found = wxFont(
                wxFontInfo(found.IsOk() ? found.GetPointSize() : 10).Family(wxFONTFAMILY_TELETYPE));
        if (!found.IsOk())
            KS_ASSERT(!"GUI_SetEditFont() failed on GetStockObject()");
        return found;
    }();
    return font;
}

void CachedCellSize(CachedCell &cell, wxWindow *window, const wxFont &font, int &width, int &height)
{
    KS_ASSERT(window);
    // Only the first call measures, so its window decides the size that later callers get. Each
    // cell must therefore be used with one font only.
    if (!cell.measured) {
        GUI_GetFontCellSize(window, font, cell.width, cell.height);
        cell.measured = true;
    }
    width = cell.width;
    height = cell.height;
}

}  // namespace

wxFont GUI_SetFont(wxWindow *window, const wxFont &font)
{
    if (window)
        window->SetFont(font);
    return font;
}

wxFont GUI_SetStandardFont(wxWindow *window)
{
    return GUI_SetFont(window, StandardFont());
}

wxFont GUI_SetEditFont(wxWindow *window)
{
    return GUI_SetFont(window, EditFont());
}

void GUI_GetFontCellSize(wxWindow *window, const wxFont &font, int &cell_width, int &cell_height)
{
    KS_ASSERT(window);
    wxClientDC dc(window);
    dc.SetFont(font);
    const wxFontMetrics metrics = dc.GetFontMetrics();
    // Both sizes are at least 1, so callers can divide by them to count rows or columns.
    cell_width = std::max(metrics.averageWidth, 1);
    cell_height = std::max(metrics.height + metrics.externalLeading, 1);
}

void GUI_GetStandardCellSize(wxWindow *window, int &cell_width, int &cell_height)
{
    static CachedCell cell;
    CachedCellSize(cell, window, StandardFont(), cell_width, cell_height);
}

void GUI_GetEditCellSize(wxWindow *window, int &cell_width, int &cell_height)
{
    static CachedCell cell;
    CachedCellSize(cell, window, EditFont(), cell_width, cell_height);
}

wxSize GUI_GetFontTextExtent(wxWindow *window, const wxFont &font, const wxString &text)
{
    KS_ASSERT(window);
    wxClientDC dc(window);
    dc.SetFont(font);
    return dc.GetTextExtent(text);
}

wxSize GUI_GetStandardTextExtent(wxWindow *window, const wxString &text)
{
    return GUI_GetFontTextExtent(window, StandardFont(), text);
}

wxSize GUI_GetEditTextExtent(wxWindow *window, const wxString &text)
{
    return GUI_GetFontTextExtent(window, EditFont(), text);
}

// For example, a window 100 high grown by 3 rows of 16 with an edge of 2 becomes 150 high; the
// width stays the same.
void GUI_ExtendWindowHeight(wxWindow *window, int cell_height, int rows)
{
    KS_ASSERT(window);
    const wxSize size = window->GetSize();
    // The toolkit may not know the edge (-1).
    const int edge = std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_Y, window), 0);
    window->SetSize(size.x, size.y + rows * cell_height + edge);
}

void GUI_FitListColumn(wxListCtrl *list, int column, const wxRect *rect)
{
    // With a width of 400 and other columns of 120 and 90, this column gets 190; if the others
    // already exceed the width, it gets 0 rather than a negative number, which wx would read as an
    // autosize request.
    int width = rect ? rect->width : list->GetClientSize().x;
    for (int other = 0; other < list->GetColumnCount(); ++other)
        if (other != column)
            width -= list->GetColumnWidth(other);
    list->SetColumnWidth(column, std::max(width, 0));
}

int GUI_ListColumnTextWidth(wxListCtrl *list, int column)
{
    wxListItem heading;
    // The mask tells GetColumn which fields to fetch; without it the heading's text may come back
    // empty.
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, heading);
    int width = list->GetTextExtent(heading.GetText()).x + kListHeadingMargin;
    int image = 0;
    // Only the first column carries the small image, and only if the list has an image list. A
    // 16-pixel image adds 16 + 12 = 28, so a text of 80 needs 80 + 28 + 12 = 120, which beats a
    // heading of 90 + 15 = 105.
    if (column == 0)
        if (const wxImageList *images = list->GetImageList(wxIMAGE_LIST_SMALL))
            image = images->GetSize().x + kListCellMargin;
    for (long row = 0; row < list->GetItemCount(); ++row)
        width = std::max(width, list->GetTextExtent(list->GetItemText(row, column)).x + image +
                                    kListCellMargin);
    return width;
}

std::string GUI_BytesToUtf8(const std::string &bytes)
{
    // Every byte is a valid ISO 8859-1 character, so nothing is lost: 0xE9 becomes the two bytes
    // 0xC3 0xA9. Passing the size keeps embedded zeros.
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size()).utf8_string();
}

std::string GUI_Utf8ToBytes(const std::string &utf8)
{
    std::string bytes;
    // Works by character, not by UTF-8 byte, so é gives back the single byte 0xE9 while the euro
    // sign (U+20AC) becomes one '?'.
    for (wxUniChar ch : wxString::FromUTF8(utf8))
        bytes += ch.GetValue() <= 0xFF ? char(ch.GetValue()) : '?';
    return bytes;
}
