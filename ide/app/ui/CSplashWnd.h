// The start-up splash window: the product picture for a fixed time, shown only when no
// file was named on the command line.
#pragma once

#include <wx/splash.h>

class CSplashWnd : public wxSplashScreen {
public:
    static constexpr int kDisplayMilliseconds = 2500;

    explicit CSplashWnd(wxWindow *parent);
    ~CSplashWnd() override;

    // The product picture with its texts, each fitted inside its right margin.
    static wxBitmap Picture();
    static constexpr int kRightMargin = 16;
};
