#include "explore/ui/ExploreImages.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>

namespace {

// In index order; the desktop theme's names where the toolkit has no standard one.
const wxArtID kImages[] = {
    wxART_HARDDISK,         // 0 fixed drive
    wxART_REMOVABLE,        // 1 removable
    wxART_CDROM,            // 2 optical
    wxART_FOLDER,           // 3 directory
    wxART_FOLDER_OPEN,      // 4 selected directory
    "network-server",       // 5 server, network mount
    "computer",             // 6 My Computer
    "network-workgroup",    // 7 network root
    "network-workgroup",    // 8 domain
    wxART_EXECUTABLE_FILE,  // 9 executable
    wxART_NORMAL_FILE,      // 10 other file
    "text-x-generic",       // 11 text file
    "text-x-script",        // 12 program file
};

wxBitmap Picture(const wxArtID &id, int size)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(size, size));
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(size, size));
    if (bitmap.IsOk() && (bitmap.GetWidth() != size || bitmap.GetHeight() != size))
        bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(size, size, wxIMAGE_QUALITY_HIGH));
    return bitmap.IsOk() ? bitmap : wxBitmap(size, size);
}

}  // namespace

wxImageList *Explore_CreateImageList(int size)
{
    auto *list = new wxImageList(size, size, true, std::size(kImages));
    for (const wxArtID &id : kImages)
        list->Add(Picture(id, size));
    return list;
}
