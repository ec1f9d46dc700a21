/*
 * Copies pixels from the screen or a window's client area into a bitmap and saves it as PNG.
 * Screenshot_Save gives pending drawing time to finish before it calls Screenshot_Write, and the
 * copying functions all end in Screenshot_WriteBitmap.
 */
#include "shell/ui/Screenshot.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// The display draws a newly shown window a little later; the screenshot waits for it.
constexpr int kSettleRounds = 10;
constexpr int kSettleMilliseconds = 20;

void SavePng(const wxBitmap &shot, const wxString &path)
{
    Screenshot_WriteBitmap(shot, path);
}

}  // namespace

void Screenshot_WriteBitmap(const wxBitmap &bitmap, const wxString &path)
{
    // SaveFile needs the PNG handler; the test keeps it from being added twice.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
}

void Screenshot_Save(wxWindow *window, const wxString &path)
{
    window->Raise();
    window->Refresh();
    // Ten rounds of 20 ms wait at least 200 ms. wxYield lets paint events through, but other
    // handlers can run here too.
    for (int round = 0; round < kSettleRounds; ++round) {
        window->Update();
        wxYield();
        wxMilliSleep(kSettleMilliseconds);
    }
    Screenshot_Write(window, path);
}

void Screenshot_Write(wxWindow *window, const wxString &path)
{
    // At a display scale above 1 the picture keeps the display's pixels.
    const wxRect rect = window->GetScreenRect();
    wxBitmap shot;
    // At scale 2 a window 400 units wide gets a bitmap of 800 pixels.
    shot.CreateWithDIPSize(rect.GetSize(), window->GetDPIScaleFactor());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    SavePng(shot, path);
}

void Screenshot_WriteClient(wxWindow *window, const wxString &path)
{
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    wxClientDC source(window);
    memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
    memory.SelectObject(wxNullBitmap);
    SavePng(shot, path);
}
