/*
 * Shows the frame's messages in a stretching first pane and the RUN mark in the last one. The four
 * printf-style functions differ only in the kind they pass on; each goes through SetMessageV to
 * SetMessage, which writes the text in the same way whatever the kind.
 */
#include "shell/ui/CKsStatusBar.h"

#include <cstdarg>
#include <cstdio>

namespace {

enum Pane { Message, Overwrite, CapsLock, NumLock, Run, PaneCount };

const char *const kPaneTexts[PaneCount] = {"", "OVR", "CAP", "NUM", "RUN"};

wxString FormatMessage(const char *format, va_list args)
{
    // A message longer than 8191 characters is cut there, since vsnprintf keeps the last byte for
    // the terminator.
    char text[8192];
    std::vsnprintf(text, sizeof text, format, args);
    return wxString::From8BitData(text);
}

}  // namespace

bool CKsStatusBar::Create(wxWindow *parent, long style, wxWindowID id)
{
    if (!wxStatusBar::Create(parent, id, style))
        return false;
    // The -1 lets the message pane take the width the others leave; those get their text's width
    // plus 12 pixels.
    int widths[PaneCount] = {-1};
    for (int pane = 1; pane < PaneCount; ++pane)
        widths[pane] = GetTextExtent(kPaneTexts[pane]).GetWidth() + 12;
    SetFieldsCount(PaneCount, widths);
    SetStatusText(" ", Message);
    return true;
}

void CKsStatusBar::SetMessageV(int kind, const char *format, va_list args)
{
    SetMessage(kind, FormatMessage(format, args).To8BitData().data());
}

void CKsStatusBar::ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(0, format, args);
    va_end(args);
}

void CKsStatusBar::ShowInfo(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(1, format, args);
    va_end(args);
}

void CKsStatusBar::ShowWarning(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(2, format, args);
    va_end(args);
}

void CKsStatusBar::ShowError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    SetMessageV(3, format, args);
    va_end(args);
}

void CKsStatusBar::SetMessage(int, const char *text)
{
    SetStatusText(*text ? wxString::From8BitData(text) : wxString(" "), Message);
}

void CKsStatusBar::ShowLinePanes(bool) {}
void CKsStatusBar::ShowProgLinePanes(bool) {}
void CKsStatusBar::SetDlgObject(const void *) {}
void CKsStatusBar::UpdateNetworkStatus() {}

void CKsStatusBar::ShowRunPane(bool on)
{
    const wxString text = on ? kPaneTexts[Run] : "";
    // The frame calls this on each update of the RUN indicator, so an unchanged text is left alone
    // to avoid needless repainting.
    if (GetStatusText(Run) != text)
        SetStatusText(text, Run);
}
