/*
 * Shows the program's message boxes as wx dialogs, translating MsgBox_ style bits into wx styles
 * and the answer back into a MsgBox_Id value. ShowForThread posts a request to the UI thread and
 * blocks its caller until the box is answered. Log messages of wxWidgets itself go the other way,
 * into MsgBox_Show. MsgBoxSink_Install sets up both paths.
 */
#include "shell/ui/MsgBoxSink.h"
#include "shell/ui/Workbench.h"

#include <future>
#include <memory>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "platform/MsgBox.h"

namespace {

struct ButtonStyle {
    long msgbox;
    long wx;
};

// Retry/Cancel borrows wx's OK and Cancel buttons: Show relabels OK, and Result turns its answer
// back into Retry.
const ButtonStyle kButtons[] = {
    {MsgBox_Ok, wxOK},
    {MsgBox_OkCancel, wxOK | wxCANCEL},
    {MsgBox_YesNoCancel, wxYES_NO | wxCANCEL},
    {MsgBox_YesNo, wxYES_NO},
    {MsgBox_RetryCancel, wxOK | wxCANCEL},
};

// Read in both directions: DialogStyle goes from MsgBox to wx, IconOf from wx to MsgBox.
const ButtonStyle kIcons[] = {
    {MsgBox_IconError, wxICON_ERROR},
    {MsgBox_IconQuestion, wxICON_QUESTION},
    {MsgBox_IconWarning, wxICON_WARNING},
    {MsgBox_IconInformation, wxICON_INFORMATION},
};

long DialogStyle(long style)
{
    // Stays in force when the button bits match no row.
    long wx = wxOK;
    for (const ButtonStyle &b : kButtons)
        if (b.msgbox == (style & MsgBox_ButtonMask))
            wx = b.wx;
    for (const ButtonStyle &i : kIcons)
        if (i.msgbox == (style & MsgBox_IconMask))
            wx |= i.wx;
    // The second button is No in a yes/no box, with or without Cancel, and Cancel in the others.
    if (style & MsgBox_DefButton2)
        wx |= (wx & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    return wx;
}

int Result(int answer, long style)
{
    // Must come before the switch, whose default would report this answer as OK.
    if (answer == wxID_OK && (style & MsgBox_ButtonMask) == MsgBox_RetryCancel)
        return MsgBox_IdRetry;
    switch (answer) {
    case wxID_YES: return MsgBox_IdYes;
    case wxID_NO: return MsgBox_IdNo;
    case wxID_CANCEL: return MsgBox_IdCancel;
    default: return MsgBox_IdOk;
    }
}

class WxMsgBoxSink final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        // The splash stays on top: it would cover the box (the plug-in host's at start-up).
        if (wxTheApp)
            Workbench::Get().CloseSplash();
        wxMessageDialog dialog(static_cast<wxWindow *>(box.parent), wxString::FromUTF8(box.text),
                               wxString::FromUTF8(box.caption), DialogStyle(box.style));
        if ((box.style & MsgBox_ButtonMask) == MsgBox_RetryCancel)
            dialog.SetOKCancelLabels("&Retry", wxID_CANCEL);
        return Result(dialog.ShowModal(), box.style);
    }

    int ShowForThread(const MsgBoxRequest &box) override
    {
        if (!wxTheApp)
            return MsgBox_DefaultResult(box.style);
        auto answer = std::make_shared<std::promise<int>>();
        std::future<int> result = answer->get_future();
        // The request is copied into the call. The caller must not be the UI thread, which would
        // wait here for a call that only it can run.
        wxTheApp->CallAfter([this, box, answer] { answer->set_value(Show(box)); });
        try {
            return result.get();
        } catch (const std::future_error &) {
            // The program ended before the box could be shown.
            return MsgBox_DefaultResult(box.style);
        }
    }
};

// The toolkit's own error and warning boxes go through the one wrapper too, so that they carry
// the product caption like every other box.
class WrapperLogBoxes final : public wxLogGui {
    void DoShowSingleLogMessage(const wxString &message, const wxString &, int style) override
    {
        MsgBox_Show(message.utf8_str(), MsgBox_FrameworkCaption, IconOf(style));
    }

    void DoShowMultipleLogMessages(const wxArrayString &messages, const wxArrayInt &,
                                   const wxArrayLong &, const wxString &, int style) override
    {
        // The '\0' turns off wxJoin's escaping, so the messages are joined by newlines and
        // otherwise unchanged.
        MsgBox_Show(wxJoin(messages, '\n', '\0').utf8_str(), MsgBox_FrameworkCaption,
                    IconOf(style));
    }

    static long IconOf(int style)
    {
        // The first matching icon wins; a style with none of them gives a plain OK box.
        for (const ButtonStyle &i : kIcons)
            if (style & i.wx)
                return MsgBox_Ok | i.msgbox;
        return MsgBox_Ok;
    }
};

WxMsgBoxSink g_sink;

}  // namespace

void MsgBoxSink_Install()
{
    MsgBox_SetUiThread();
    MsgBox_SetSink(&g_sink);
    // SetActiveTarget hands back the previous target, which then belongs to the caller and is
    // deleted here.
    delete wxLog::SetActiveTarget(new WrapperLogBoxes);
}
