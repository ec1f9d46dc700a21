// Reading and setting the running program's variables: element paths and element records.
#include <vector>

#include "debug/DebugHost.h"
#include "debug/Debugger.h"
#include "debug/Variables.h"
#include "platform/Diag.h"
#include "platform/UserException.h"
#include "server/SrvQueue.h"

namespace {

// Reads the reply's elements and hands each to the window: the members of a container read
// for the first time, the rows of an empty list, or merged into what is there.
void TakeElements(SrvQueue &queue, Variable *parent, int index, bool list_was_empty)
{
    // The reply carries one root handle for all its elements, then their count, then the elements
    // themselves.
    std::int32_t root_handle = 0;
    std::uint16_t count = 0;
    queue.GetInt32(root_handle);
    queue.GetUInt16(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<Variable> var = Debug_GetElement(queue, root_handle);
        // A negative index asks for all members of the parent. Parent with -1 appends, parent with
        // 3 merges one member, no parent appends rows to an empty list and otherwise merges.
        if (parent && index < 0)
            Variables_AddChild(parent, std::move(var));
        else if (!parent && list_was_empty)
            Variables_InsertRow(std::move(var));
        else
            Variables_Merge(std::move(var), parent);
    }
}

void TraceGetElements(const Variable *parent, int index)
{
    if (parent)
        Diag_Trace('Q', 2, "Debug_Cmd_GET_ELEMENTS(parent=%s, idx=%d)", parent->Name().c_str(),
                   index);
    else
        Diag_Trace('Q', 2, "Debug_Cmd_GET_ELEMENTS(parent=%s)", "(null)");
}

}  // namespace

void Debug_PutElementPath(SrvQueue &queue, const Variable *element)
{
    std::vector<std::int16_t> indices;
    // Walking up and inserting at the front puts the outermost index first: member 4 of member 2
    // of top-level element 7 is sent as the root handle, 3, then 7, 2, 4. A null element sends
    // handle 0 and count 0, meaning the top level.
    for (const Variable *at = element; at; at = at->Parent())
        indices.insert(indices.begin(), static_cast<std::int16_t>(at->index));
    queue.PutInt32(element ? element->TopLevel()->root_handle : 0);
    queue.PutInt16(static_cast<std::int16_t>(indices.size()));
    for (std::int16_t index : indices)
        queue.PutInt16(index);
}

std::unique_ptr<Variable> Debug_GetElement(SrvQueue &queue, std::int32_t root_handle)
{
    // Kept so that a bad type byte is reported at the start of its element. The code after the
    // check relies on DecodeFailure not returning.
    const std::uint32_t at = queue.ReadPosition();
    std::uint16_t index = 0;
    std::uint8_t type = 0;
    const char *name = nullptr;
    const char *value = nullptr;
    queue.GetUInt16(index);
    queue.GetProgramText(name);
    queue.GetByte(type);
    queue.GetProgramText(value);
    std::unique_ptr<Variable> var = Variable::Make(type, name, value);
    if (!var)
        queue.DecodeFailure("Element Type", at);
    var->root_handle = root_handle;
    var->index = index;
    return var;
}

bool Debug_Cmd_GET_ELEMENTS(Variable *parent, int index)
{
    TraceGetElements(parent, index);
    if (!Variables_IsVisible())
        return true;
    // Must be sampled before the reply is taken, since the first inserted row would make the list
    // non-empty.
    const bool list_was_empty = !parent && Variables_IsEmpty();
    if (!parent)
        Variables_MarkAllStale();
    try {
        SrvQueue &queue = *DebugQueue;
        queue.Reset();
        queue.PutInt16(SrvOp_GET_ELEMENTS);
        Debug_PutElementPath(queue, parent);
        queue.Go();
        Debug_Response(DebugQueue, Debug_Host());
        TakeElements(queue, parent, index, list_was_empty);
    } catch (const UserException &) {
        return false;
    }
    // Members read for the first time are new, so none of them is expanded and needs a refresh.
    if (parent && index < 0)
        return true;
    if (!Variables_RefreshExpanded(parent, index))
        return false;
    // Rows still marked stale are removed only after the whole refresh succeeded; a failure leaves
    // them listed.
    if (!parent)
        Variables_RemoveStale();
    return true;
}

// Sends the value the element already holds, so the caller must store the new text in it first.
bool Debug_Cmd_SET_ELEMENT(Variable *element)
{
    Diag_Trace('Q', 2, "Debug_Cmd_SET_ELEMENT()");
    KS_ASSERT(element && "var");
    try {
        SrvQueue &queue = *DebugQueue;
        queue.Reset();
        queue.PutInt16(SrvOp_SET_ELEMENT);
        Debug_PutElementPath(queue, element);
        queue.PutProgramText(element->ValueText().c_str());
        queue.Go();
        Debug_Response(DebugQueue, Debug_Host());
        return true;
    } catch (const UserException &) {
        return false;
    }
}
