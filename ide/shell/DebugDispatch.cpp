#include "shell/DebugDispatch.h"

#include "shell/Diag.h"

bool DebugDispatch::CanDebugCommand() const
{
    return !issuing && !(backend.SessionExists() && backend.QueueBusy());
}

bool DebugDispatch::EnsureDebugSession(bool step)
{
    if (backend.SessionExists())
        return true;
    backend.StartSession(step);
    return false;
}

void DebugDispatch::SetCommand(int kind, int mode)
{
    command_kind = kind;
    command_mode = mode;
}

void DebugDispatch::SendContinue(int mode)
{
    SetCommand(DebugKind_Continue, mode);
    if (!backend.Continue(mode))
        backend.CheckSession();
}

void DebugDispatch::Run()
{
    if (!CanDebugCommand())
        return;
    issuing = true;
    EnsureDebugSession(false);
    if (backend.SessionExists())
        SendContinue(DebugMode_Run);
    issuing = false;
}

void DebugDispatch::Step(int mode)
{
    KS_ASSERT(mode >= DebugMode_StepInto && mode <= DebugMode_StepOut);
    if (!CanDebugCommand())
        return;
    issuing = true;
    // A session started by a step stops at its first statement by itself.
    if (EnsureDebugSession(true))
        SendContinue(mode);
    issuing = false;
}

void DebugDispatch::Halt()
{
    if (!backend.SessionExists())
        return;
    halt_pending = true;
    if (!backend.Break()) {
        backend.CheckSession();
        halt_pending = false;
    }
}

void DebugDispatch::Stop()
{
    if (CanDebugCommand())
        backend.EndSession();
    else if (backend.SessionExists())
        backend.CancelQueue();
}

void DebugDispatch::Cancel()
{
    if (backend.SessionExists() && backend.QueueBusy())
        backend.CancelQueue();
}

DebugCmdState DebugDispatch::UpdateCmd(int kind, int mode) const
{
    return {CanDebugCommand(), issuing && kind == command_kind && mode == command_mode};
}

DebugCmdState DebugDispatch::UpdateHalt()
{
    if (halt_pending && !issuing)
        halt_pending = false;
    const bool session = backend.SessionExists();
    return {session, session && halt_pending};
}

DebugCmdState DebugDispatch::UpdateStop() const
{
    return {backend.SessionExists(), false};
}

bool DebugDispatch::ConfirmClose(bool user_agrees)
{
    if (!user_agrees)
        return false;
    if (CanDebugCommand()) {
        backend.EndSession();
        return true;
    }
    // The command in progress fails on the cancel; the user closes again once it returned.
    backend.CancelQueue();
    return false;
}
