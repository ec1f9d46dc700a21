/*
 * Paints a 440 by 260 picture into a bitmap in memory and hands it to wxSplashScreen, which shows
 * it centred and on top until the time-out. The bitmap is finished before the base class is
 * constructed, and the destructor tells the application object that the window has gone.
 */
#include "app/ui/CSplashWnd.h"

#include <wx/dcmemory.h>

#include "app/ui/CKsApp.h"
#include "banner.h"

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 260;
constexpr int kTextLeft = 34;
constexpr int kTextRight = kWidth - CSplashWnd::kRightMargin;

// Draws the text at the point size given, smaller when it would run past the picture.
void DrawFitted(wxDC &dc, const wxString &text, int y, wxFont font)
{
    dc.SetFont(font);
    // The text has 390 pixels of room (440 - 16 - 34). The font shrinks one point at a time and
    // stops at 6, so a very long text can still pass the margin.
    while (dc.GetTextExtent(text).x > kTextRight - kTextLeft && font.GetPointSize() > 6) {
        font.SetPointSize(font.GetPointSize() - 1);
        dc.SetFont(font);
    }
    dc.DrawText(text, kTextLeft, y);
}

}  // namespace

// The product picture, drawn rather than shipped as a file.
wxBitmap CSplashWnd::Picture()
{
    wxBitmap bitmap(kWidth, kHeight);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(0, 0, kWidth, kHeight), wxColour(18, 52, 86),
                          wxColour(52, 120, 150), wxSOUTH);
    // A kestrel's wings against the sky.
    dc.SetPen(wxPen(wxColour(240, 196, 120), 4));
    const wxPoint wings[] = {{300, 90}, {340, 70}, {370, 84}, {392, 62}, {420, 96}};
    dc.DrawSpline(WXSIZEOF(wings), wings);
    dc.SetTextForeground(*wxWHITE);
    DrawFitted(dc, "Kestrel IDE", 100, wxFont(wxFontInfo(30).Bold()));
    dc.SetTextForeground(wxColour(210, 230, 240));
    DrawFitted(dc, wxString::Format("Version %s", kest_version), 152, wxFont(wxFontInfo(11)));
    DrawFitted(dc, "Development environment for business BASIC programs", 176,
               wxFont(wxFontInfo(11)));
    // The bitmap has to leave the memory DC before it can be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

CSplashWnd::CSplashWnd(wxWindow *parent)
    : wxSplashScreen(Picture(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, kDisplayMilliseconds,
                     parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR)
{
    SetTitle("Kestrel IDE");
    // Paints at once instead of at the next turn of the event loop.
    Update();
}

CSplashWnd::~CSplashWnd()
{
    wxGetApp().SplashGone();
}
