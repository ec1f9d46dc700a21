/*
 * Routes each message box to the installed sink and returns the button it reports. MsgBox_Show
 * fills in the request and compares the calling thread with g_uiThread to choose between the
 * sink's two entry points. Until a sink is installed, boxes go to stderr and answer themselves.
 */
#include "platform/MsgBox.h"

#include <cstdio>
#include <thread>

#include "platform/SysUtil.h"

namespace {

class StderrSink final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        Write(box);
        return MsgBox_DefaultResult(box.style);
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }

private:
    static void Write(const MsgBoxRequest &box)
    {
        std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
    }
};

StderrSink g_stderrSink;
MsgBoxSink *g_sink = &g_stderrSink;
// Static initialisation runs on the thread that starts the program.
std::thread::id g_uiThread = std::this_thread::get_id();

}  // namespace

MsgBoxSink *MsgBox_SetSink(MsgBoxSink *sink)
{
    // The built-in sink is reported as null, so handing the result back to this function restores
    // the earlier state. Sinks are not owned here and must outlive their installation.
    MsgBoxSink *previous = g_sink == &g_stderrSink ? nullptr : g_sink;
    g_sink = sink ? sink : &g_stderrSink;
    return previous;
}

void MsgBox_SetUiThread()
{
    g_uiThread = std::this_thread::get_id();
}

bool MsgBox_OnUiThread()
{
    return std::this_thread::get_id() == g_uiThread;
}

int MsgBox_DefaultResult(long style)
{
    const bool second = (style & MsgBox_DefButton2) != 0;
    // Style 0x104 masks to 0x04, YesNo, and its second-button bit makes the answer No.
    switch (style & MsgBox_ButtonMask) {
    case MsgBox_YesNoCancel:
    case MsgBox_YesNo: return second ? MsgBox_IdNo : MsgBox_IdYes;
    case MsgBox_OkCancel: return second ? MsgBox_IdCancel : MsgBox_IdOk;
    case MsgBox_RetryCancel: return second ? MsgBox_IdCancel : MsgBox_IdRetry;
    default: return MsgBox_IdOk;
    }
}

int MsgBox_Show(const char *text, const char *caption, long style)
{
    MsgBoxRequest box{Sys_GetMainWnd(), text ? text : "",
                      caption && *caption ? caption : MsgBox_FrameworkCaption, style};
    return MsgBox_OnUiThread() ? g_sink->Show(box) : g_sink->ShowForThread(box);
}
