// Reading and setting the running program's variables: element paths and element records.
#include <vector>

#include "platform/UserException.h"
#include "server/DebugHost.h"
#include "server/Debugger.h"
#include "server/SrvQueue.h"
#include "server/Variables.h"
#include "shell/Diag.h"

namespace {

// Reads the reply's elements and hands each to the window.
void TakeElements(SrvQueue &queue, DebugElement *parent, int index)
{
    std::int32_t root_handle = 0;
    std::uint16_t count = 0;
    // The root handle comes once, ahead of the count, and is stamped on each element of the reply.
    queue.GetInt32(root_handle);
    queue.GetUInt16(count);
    for (std::uint16_t i = 0; i < count; ++i)
        Variables_Take(parent, index, Debug_GetElement(queue, root_handle));
}

void TraceGetElements(const DebugElement *parent, int index)
{
    const char *name = parent ? parent->name.c_str() : "(null)";
    if (parent)
        Diag_Trace('Q', 2, "Debug_Cmd_GET_ELEMENTS(parent=%s, idx=%d)", name, index);
    else
        Diag_Trace('Q', 2, "Debug_Cmd_GET_ELEMENTS(parent=%s)", name);
}

// Every expanded container row below parent that the reply kept gets its children again.
bool RefreshExpanded(DebugElement *parent)
{
    // Calls back into Debug_Cmd_GET_ELEMENTS with a row number that is never negative, so each
    // child fetched goes on to refresh its own expanded rows, down the whole tree. The first
    // failure stops the walk.
    std::vector<DebugElement *> rows = Variables_Children(parent);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        DebugElement *child = rows[row];
        // A stale row was not in the latest reply, so it is not asked for again.
        if (child->IsContainer() && child->expanded && !child->stale &&
            !Debug_Cmd_GET_ELEMENTS(child, static_cast<int>(row)))
            return false;
    }
    return true;
}

}  // namespace

void Debug_PutElementPath(SrvQueue &queue, const DebugElement *element)
{
    // The walk goes from the element outwards, so each index is put in front to send the outermost
    // first. An element with index 2 in a parent with index 5 and root handle 7 goes out as 7, 2,
    // 5, 2: handle, count, indices. A null element sends 0 and 0, which asks for the top level.
    std::vector<std::int16_t> indices;
    const DebugElement *outermost = element;
    for (const DebugElement *at = element; at; at = at->parent) {
        indices.insert(indices.begin(), static_cast<std::int16_t>(at->index));
        outermost = at;
    }
    queue.PutInt32(outermost ? outermost->root_handle : 0);
    queue.PutInt16(static_cast<std::int16_t>(indices.size()));
    for (std::int16_t index : indices)
        queue.PutInt16(index);
}

std::unique_ptr<DebugElement> Debug_GetElement(SrvQueue &queue, std::int32_t root_handle)
{
    // Taken before the first field, so that a decode failure points at the start of the record.
    const std::uint32_t at = queue.ReadPosition();
    auto element = std::make_unique<DebugElement>();
    const char *name = nullptr;
    const char *value = nullptr;
    queue.GetUInt16(element->index);
    queue.GetString(name);
    queue.GetByte(element->type);
    queue.GetString(value);
    std::optional<DebugElementKind> kind = DebugElement::KindOf(element->type);
    // The dereference below needs a kind, so DecodeFailure must not return here.
    if (!kind)
        queue.DecodeFailure("Element Type", at);
    element->kind = *kind;
    element->name = name;
    element->value = value;
    element->root_handle = root_handle;
    return element;
}

bool Debug_Cmd_GET_ELEMENTS(DebugElement *parent, int index)
{
    TraceGetElements(parent, index);
    // With the window closed nothing is sent, and that counts as success.
    if (!Variables_IsOpen())
        return true;
    // A top-level request marks the old rows first and removes those still stale only after
    // everything has been refreshed. A failure in between returns early and leaves them in place.
    if (!parent)
        Variables_MarkStale();
    try {
        SrvQueue &queue = *DebugQueue;
        queue.Reset();
        queue.PutInt16(SrvOp_GET_ELEMENTS);
        Debug_PutElementPath(queue, parent);
        queue.Go();
        Debug_Response(DebugQueue, Debug_Host());
        TakeElements(queue, parent, index);
    } catch (const UserException &) {
        return false;
    }
    // A negative index with a parent fetches this one level and leaves expanded rows below it
    // alone.
    if (parent && index < 0)
        return true;
    if (!RefreshExpanded(parent))
        return false;
    if (!parent)
        Variables_RemoveStale();
    return true;
}

bool Debug_Cmd_SET_ELEMENT(DebugElement *element)
{
    Diag_Trace('Q', 2, "Debug_Cmd_SET_ELEMENT()");
    KS_ASSERT(element);
    // The new text must already be in element->value. The reply is checked for failure, but no
    // element is read from it.
    try {
        SrvQueue &queue = *DebugQueue;
        queue.Reset();
        queue.PutInt16(SrvOp_SET_ELEMENT);
        Debug_PutElementPath(queue, element);
        queue.PutString(element->value.c_str());
        queue.Go();
        Debug_Response(DebugQueue, Debug_Host());
        return true;
    } catch (const UserException &) {
        return false;
    }
}
