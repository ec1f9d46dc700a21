#include "Screenshot.h"

#include <cairo.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/window.h>

#include "WaitUntil.h"

namespace {

void SavePng(const wxBitmap &shot, const wxString &path)
{
    Screenshot_WriteBitmap(shot, path);
}

// The drawing library keeps the pixels it last read from a window's surface and hands them
// out again until it is told that the surface changed. The display changes behind its back,
// so without this every picture of a window (or of the screen) after the first would show
// what the first read saw.
void ForgetReadPixels(const wxDC &source)
{
    if (auto *context = static_cast<cairo_t *>(source.GetHandle()))
        cairo_surface_mark_dirty(cairo_get_target(context));
}

void CopyFrom(wxDC &source, const wxRect &area, wxBitmap &shot)
{
    ForgetReadPixels(source);
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, area.width, area.height, &source, area.x, area.y);
    memory.SelectObject(wxNullBitmap);
}

}  // namespace

void Screenshot_WriteBitmap(const wxBitmap &bitmap, const wxString &path)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
}

void Screenshot_Save(wxWindow *window, const wxString &path)
{
    // The display draws a newly shown window a little later; the picture waits for it.
    window->Raise();
    WaitUntil([window] { return window->IsShownOnScreen(); });
    window->Refresh();
    window->Update();
    WaitUntilQuiet();
    Screenshot_Write(window, path);
}

void Screenshot_Write(wxWindow *window, const wxString &path)
{
    // At a display scale above 1 the picture keeps the display's pixels.
    const wxRect rect = window->GetScreenRect();
    wxBitmap shot;
    shot.CreateWithDIPSize(rect.GetSize(), window->GetDPIScaleFactor());
    wxScreenDC screen;
    CopyFrom(screen, rect, shot);
    SavePng(shot, path);
}

wxBitmap Screenshot_Client(wxWindow *window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size);
    wxClientDC source(window);
    CopyFrom(source, wxRect(size), shot);
    return shot;
}

void Screenshot_WriteClient(wxWindow *window, const wxString &path)
{
    SavePng(Screenshot_Client(window), path);
}
