/*
 * Decides which debug commands may go to the backend and keeps one run or step from starting
 * inside another. These check CanDebugCommand(), raise m_issuing for the length of the backend
 * calls and lower it afterwards, while the update methods read the same state to enable and check
 * the menu entries. Halt, Stop and Cancel do not depend on m_issuing being clear, so they can
 * reach a session whose command is still in progress.
 */
#include "debug/DebugDispatch.h"

#include "platform/Diag.h"

namespace {
DebugDispatch *g_main = nullptr;
}

DebugDispatch *DebugDispatch::Main()
{
    return g_main;
}

void DebugDispatch::SetMain(DebugDispatch *dispatch)
{
    g_main = dispatch;
}

bool DebugDispatch::CanDebugCommand() const
{
    return !m_issuing && !(m_backend.SessionExists() && m_backend.QueueBusy());
}

// False says that a start was requested, not that a session exists now. RunAs() therefore asks
// SessionExists() again, while Step() sends nothing more.
bool DebugDispatch::EnsureDebugSession(bool step)
{
    if (m_backend.SessionExists())
        return true;
    m_backend.StartSession(step);
    return false;
}

void DebugDispatch::SetCommand(int kind, int mode)
{
    m_command_kind = kind;
    m_command_mode = mode;
}

// shown_mode is the command in progress as the menus show it.
void DebugDispatch::SendContinue(int mode, int shown_mode)
{
    // Recorded before the call because UpdateCmd() compares with it while Continue() is under way.
    // A run to the cursor sends mode 0 but records 1001, so that its own entry is checked.
    SetCommand(DebugKind_Continue, shown_mode);
    if (!m_backend.Continue(mode))
        m_backend.CheckSession();
}

void DebugDispatch::Run()
{
    RunAs(DebugMode_Run);
}

void DebugDispatch::RunToCursor()
{
    RunAs(DebugMode_RunToCursor);
}

void DebugDispatch::RunAs(int shown_mode)
{
    if (!CanDebugCommand())
        return;
    m_issuing = true;
    EnsureDebugSession(false);
    if (m_backend.SessionExists())
        SendContinue(DebugMode_Run, shown_mode);
    m_issuing = false;
}

void DebugDispatch::Step(int mode)
{
    KS_ASSERT(mode >= DebugMode_StepInto && mode <= DebugMode_StepOut);
    if (!CanDebugCommand())
        return;
    m_issuing = true;
    // A session started by a step stops at its first statement by itself.
    if (EnsureDebugSession(true))
        SendContinue(mode, mode);
    m_issuing = false;
}

void DebugDispatch::Halt()
{
    if (!m_backend.SessionExists())
        return;
    m_halt_pending = true;
    if (!m_backend.Break()) {
        m_backend.CheckSession();
        m_halt_pending = false;
    }
}

void DebugDispatch::Stop()
{
    if (CanDebugCommand())
        m_backend.EndSession();
    else if (m_backend.SessionExists())
        m_backend.CancelQueue();
}

void DebugDispatch::Cancel()
{
    if (m_backend.SessionExists() && m_backend.QueueBusy())
        m_backend.CancelQueue();
}

DebugCmdState DebugDispatch::UpdateCmd(int kind, int mode) const
{
    return {CanDebugCommand(), m_issuing && kind == m_command_kind && mode == m_command_mode};
}

DebugCmdState DebugDispatch::UpdateHalt()
{
    // A successful halt stays pending until the command in progress has returned; the flag is
    // dropped at the first update after that.
    if (m_halt_pending && !m_issuing)
        m_halt_pending = false;
    const bool session = m_backend.SessionExists();
    return {session, session && m_halt_pending};
}

DebugCmdState DebugDispatch::UpdateStop() const
{
    return {m_backend.SessionExists(), false};
}

bool DebugDispatch::ConfirmClose(bool user_agrees)
{
    if (!user_agrees)
        return false;
    if (CanDebugCommand()) {
        m_backend.EndSession();
        return true;
    }
    // The command in progress fails on the cancel; the user closes again once it returned.
    m_backend.CancelQueue();
    return false;
}
