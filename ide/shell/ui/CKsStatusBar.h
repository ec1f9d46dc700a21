// The main window's status bar. This version has the message pane and the fixed
// indicators; the coloured messages, progress display and position fields come with the
// full bar.
#pragma once

#include <cstdarg>

#include <wx/statusbr.h>

class CKsStatusBar : public wxStatusBar {
public:
    bool Create(wxWindow *parent, long style, wxWindowID id);

    void ShowMessage(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowInfo(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowWarning(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void ShowError(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void SetMessage(int kind, const char *text);

    void ShowLinePanes(bool show);
    void ShowProgLinePanes(bool show);
    void SetDlgObject(const void *object);
    void UpdateNetworkStatus();
    // The "RUN" pane shows while a debug session exists.
    void ShowRunPane(bool on);
    // The Line, Col and Line Number panes of the caret.
    void SetPositionTexts(const char *, const char *, const char *) {}

private:
    void SetMessageV(int kind, const char *format, va_list args);
};
