// The main frame's debug commands: Run/Continue, the three steps, Halt, Stop and the
// cancel that a local runtime's exit sends. Each command runs to its end before the next
// one starts; a command that arrives while one waits for its reply does nothing.
#pragma once

// The debug session as the dispatcher sees it; the debugger provides it.
class DebugBackend {
public:
    virtual bool SessionExists() const = 0;  // DebugQueue exists
    virtual bool QueueBusy() const = 0;      // DebugQueue has SrvQueue_BUSY
    virtual void StartSession(bool step) = 0;
    virtual bool Continue(int mode) = 0;
    virtual bool Break() = 0;
    virtual bool CheckSession() = 0;
    virtual void EndSession() = 0;
    virtual void CancelQueue() = 0;

protected:
    ~DebugBackend() = default;
};

enum : int {
    DebugKind_Continue = 2,
    DebugMode_Run = 0,
    DebugMode_StepInto = 1,
    DebugMode_StepOver = 2,
    DebugMode_StepOut = 3,
    DebugMode_RunToCursor = 1001,  // shown while a run to the cursor is in progress
};

struct DebugCmdState {
    bool enabled = false;
    bool checked = false;
};

class DebugDispatch {
public:
    explicit DebugDispatch(DebugBackend &backend) : m_backend(backend) {}

    // The main frame's dispatcher, which the debug windows consult; null without a main frame.
    static DebugDispatch *Main();
    static void SetMain(DebugDispatch *dispatch);

    bool CanDebugCommand() const;
    // TRUE when a session existed; otherwise starts one and returns FALSE.
    bool EnsureDebugSession(bool step);

    void Run();  // 0x717
    // A run that stops at the line the caller marked (0x71E).
    void RunToCursor();
    void Step(int mode);  // 0x71B-0x71D, mode 1 to 3
    void Halt();          // 0x718
    void Stop();          // 0x719
    void Cancel();        // 0x71A

    // Update state of a run or step command; checked while that command is in progress.
    DebugCmdState UpdateCmd(int kind, int mode) const;
    DebugCmdState UpdateHalt();
    DebugCmdState UpdateStop() const;

    // The debug-session step of closing the main window, after the user was asked whether
    // to stop the session: TRUE when the close may go on.
    bool ConfirmClose(bool user_agrees);

    // For commands issued elsewhere (Run to cursor in the editor view).
    void SetCommand(int kind, int mode);
    void SetIssuing(bool on) { m_issuing = on; }

    bool IsIssuing() const { return m_issuing; }
    bool IsHaltPending() const { return m_halt_pending; }
    int CommandKind() const { return m_command_kind; }
    int CommandMode() const { return m_command_mode; }

    bool Trace() const { return m_trace; }
    void ToggleTrace() { m_trace = !m_trace; }

private:
    void RunAs(int shown_mode);
    void SendContinue(int mode, int shown_mode);

    DebugBackend &m_backend;
    bool m_issuing = false;
    bool m_halt_pending = false;
    bool m_trace = false;
    int m_command_kind = 0;
    int m_command_mode = 0;
};
