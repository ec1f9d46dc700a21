// Message boxes of the IDE. Every box goes through this wrapper, which applies the caption
// rules, gives the box the main window as parent and keeps boxes on the UI thread. The
// window toolkit installs a sink that draws them; tests install one that captures them.
#pragma once

#include <string>

// Styles and results keep the values callers pass around as plain integers.
enum : long {
    MsgBox_Ok = 0x00,
    MsgBox_OkCancel = 0x01,
    MsgBox_YesNoCancel = 0x03,
    MsgBox_YesNo = 0x04,
    MsgBox_RetryCancel = 0x05,
    MsgBox_ButtonMask = 0x0F,
    MsgBox_IconError = 0x10,
    MsgBox_IconQuestion = 0x20,
    MsgBox_IconWarning = 0x30,
    MsgBox_IconInformation = 0x40,
    MsgBox_IconMask = 0xF0,
    MsgBox_DefButton2 = 0x100,  // the second button is the default one
};

enum : int {
    MsgBox_IdOk = 1,
    MsgBox_IdCancel = 2,
    MsgBox_IdRetry = 4,
    MsgBox_IdYes = 6,
    MsgBox_IdNo = 7,
};

// Caption of boxes whose caller gives none.
inline constexpr const char *MsgBox_FrameworkCaption = "Kestrel IDE";

struct MsgBoxRequest {
    void *parent;  // main window or null
    std::string text;
    std::string caption;
    long style;
};

class MsgBoxSink {
public:
    virtual ~MsgBoxSink() = default;
    // Shows the box modally on the UI thread and returns the button pressed.
    virtual int Show(const MsgBoxRequest &box) = 0;
    // Hands a box from another thread over to the UI thread and waits for the button pressed
    // there.
    virtual int ShowForThread(const MsgBoxRequest &box) = 0;
};

// Installs a sink and returns the previous one; null restores the default, which writes
// each box to standard error and answers with the default button.
MsgBoxSink *MsgBox_SetSink(MsgBoxSink *sink);

// Marks the calling thread as the UI thread (the thread that started the program is the
// UI thread until this is called).
void MsgBox_SetUiThread();
bool MsgBox_OnUiThread();

// Shows a box; a null or empty caption becomes the framework caption. Called off the UI
// thread, the box is shown by the UI thread while the caller waits.
int MsgBox_Show(const char *text, const char *caption, long style);

// The result of the default button of the style, taken when nobody can answer.
int MsgBox_DefaultResult(long style);
