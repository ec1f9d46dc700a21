// The lines in memory until the call stack window exists; it counts as open once shown.
#include "server/Callstack.h"

namespace {

struct CallstackState {
    std::vector<CallstackLine> lines;
    bool open = false;
};

CallstackState &State()
{
    static CallstackState state;
    return state;
}

}  // namespace

bool Callstack_IsOpen()
{
    return State().open;
}

void Callstack_SetOpen(bool open)
{
    State().open = open;
}

void Callstack_Clear()
{
    State().lines.clear();
}

void Callstack_Append(const DebugLocation &location)
{
    State().lines.push_back(CallstackLine{location.StackLine(), location});
}

void Callstack_Show()
{
    State().open = true;
}

const std::vector<CallstackLine> &Callstack_Lines()
{
    return State().lines;
}
