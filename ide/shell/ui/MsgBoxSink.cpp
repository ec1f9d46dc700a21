#include "shell/ui/MsgBoxSink.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/MsgBox.h"

namespace {

struct ButtonStyle {
    long msgbox;
    long wx;
};

const ButtonStyle kButtons[] = {
    {MsgBox_Ok, wxOK},
    {MsgBox_OkCancel, wxOK | wxCANCEL},
    {MsgBox_YesNoCancel, wxYES_NO | wxCANCEL},
    {MsgBox_YesNo, wxYES_NO},
    {MsgBox_RetryCancel, wxOK | wxCANCEL},
};

const ButtonStyle kIcons[] = {
    {MsgBox_IconError, wxICON_ERROR},
    {MsgBox_IconQuestion, wxICON_QUESTION},
    {MsgBox_IconWarning, wxICON_WARNING},
    {MsgBox_IconInformation, wxICON_INFORMATION},
};

long DialogStyle(long style)
{
    long wx = wxOK;
    for (const ButtonStyle &b : kButtons)
        if (b.msgbox == (style & MsgBox_ButtonMask))
            wx = b.wx;
    for (const ButtonStyle &i : kIcons)
        if (i.msgbox == (style & MsgBox_IconMask))
            wx |= i.wx;
    if (style & MsgBox_DefaultButton2)
        wx |= (wx & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    return wx;
}

int Result(int answer, long style)
{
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
        wxMessageDialog dialog(static_cast<wxWindow *>(box.parent), wxString::FromUTF8(box.text),
                               wxString::FromUTF8(box.caption), DialogStyle(box.style));
        if ((box.style & MsgBox_ButtonMask) == MsgBox_RetryCancel)
            dialog.SetOKCancelLabels("&Retry", wxID_CANCEL);
        return Result(dialog.ShowModal(), box.style);
    }

    void Post(const MsgBoxRequest &box) override
    {
        if (wxTheApp)
            wxTheApp->CallAfter([this, box] { Show(box); });
    }
};

WxMsgBoxSink g_sink;

}  // namespace

void MsgBoxSink_Install()
{
    MsgBox_SetUiThread();
    MsgBox_SetSink(&g_sink);
}
