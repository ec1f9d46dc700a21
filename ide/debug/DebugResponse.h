// The debug response: the runtime's messages that answer a debug request, program output
// first, then either the operation's result or an error.
#pragma once

class SrvQueue;

// Where program output goes (the Debug tab of the output window).
class DebugOutputSink {
public:
    virtual ~DebugOutputSink() = default;
    virtual void QueueDebugText(const char *text) = 0;
    // Asks for the Debug tab to be shown at the next idle time.
    virtual void ShowTabOnIdle() = 0;
};

// Reads messages on the session's queue (read again after each wait: null once the session
// has ended) until the done message, whose
// result items follow for the caller. An error message is shown and thrown as UserException,
// as is any failure; an unknown reply code is a decode failure.
void Debug_Response(SrvQueue *const &queue, DebugOutputSink &output);
// Reads one message of a debug response: true for the done message, false for program
// output (the next message is still to come).
bool Debug_ReadMessage(SrvQueue &queue, DebugOutputSink &output);
