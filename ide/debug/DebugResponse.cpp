/*
 * Reads replies on the debug queue until one says that the request is done, leaving the queue at
 * the data behind that code. Output messages go to the sink on the way; an error message is shown
 * and then thrown as UserException, so callers read on only after a done code.
 */
#include "debug/DebugResponse.h"

#include <cstdint>

#include "platform/MsgBox.h"
#include "platform/UserException.h"
#include "server/SrvQueue.h"

namespace {

enum : std::int16_t { kDone = 0, kOutput = 1, kError = 2 };

void ReadOutput(SrvQueue &queue, DebugOutputSink &output)
{
    std::uint8_t more = 0;
    do {
        const char *text = nullptr;
        queue.GetProgramText(text);
        queue.GetByte(more);
        output.QueueDebugText(text);
    } while (more != 0);
    if (!(queue.flags & SrvQueue_OUTPUT_SHOWN)) {
        output.ShowTabOnIdle();
        queue.flags |= SrvQueue_OUTPUT_SHOWN;
    }
}

}  // namespace

bool Debug_ReadMessage(SrvQueue &queue, DebugOutputSink &output)
{
    std::uint32_t at = queue.ReadPosition();
    std::int16_t code = 0;
    queue.GetInt16(code);
    if (code == kDone)
        return true;
    if (code == kError) {
        const char *text = nullptr;
        queue.GetString(text);
        MsgBox_Show(text, "Run/Continue", MsgBox_Ok | MsgBox_IconError);
        throw UserException();
    }
    if (code != kOutput)
        queue.DecodeFailure("Reply Code", at);
    ReadOutput(queue, output);
    return false;
}

void Debug_Response(SrvQueue *const &queue, DebugOutputSink &output)
{
    for (;;) {
        // queue refers to the caller's own pointer, so a session that goes away while output is
        // handled is noticed here before the next read.
        if (!queue)
            throw UserException();
        if (Debug_ReadMessage(*queue, output))
            return;
        queue->Continue();
    }
}
