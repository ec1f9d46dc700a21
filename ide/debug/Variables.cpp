/*
 * Owns the one variable tree together with the flags that explain its contents, and joins the
 * tree's operations to the debugger requests and user messages they need. Readings started here go
 * through DebugWindow_Request, which marks the debugger busy; the element command then fills the
 * tree through the hooks. Refresh, first expansion and editing need an idle debugger, and the
 * Later variants defer their work until the control's event is over.
 */
#include "debug/Variables.h"

#include "debug/Debugger.h"
#include "debug/VariablesHost.h"

namespace {

enum class TopLevelRead { None, Done, Failed };

constexpr const char *kReadFailed = "The variables could not be read";

// Variables_Note is worked out from outdated and read; outdated also makes Variables_Opened read
// again.
struct VariablesState {
    VariableTree tree;
    bool visible = false;
    bool outdated = false;
    TopLevelRead read = TopLevelRead::None;
};

VariablesState &State()
{
    static VariablesState state;
    return state;
}

bool ReadTopLevel()
{
    return DebugWindow_Request(Variables_ReadTopLevel);
}

// Work posted for an element runs only while the element is still shown: a refresh may
// have dropped it meanwhile.
void PostFor(Variable *var, std::function<void()> work)
{
    // RowOf compares addresses without reading var, which may be destroyed by now. A member hidden
    // in a collapsed container has no row either, so its work is dropped too.
    DebugWindow_Host().Post([var, work = std::move(work)] {
        if (State().tree.RowOf(var) >= 0)
            work();
    });
}

bool SendValue(Variable *var)
{
    return DebugWindow_Request([var] { return Debug_Cmd_SET_ELEMENT(var); });
}

}  // namespace

VariableTree &Variables_Tree()
{
    return State().tree;
}

bool Variables_IsVisible()
{
    return State().visible;
}

void Variables_SetVisible(bool visible)
{
    State().visible = visible;
}

void Variables_Clear()
{
    State().tree.Clear();
    State().outdated = false;
    State().read = TopLevelRead::None;
}

void Variables_MarkAllStale()
{
    State().tree.MarkAllStale();
}

bool Variables_IsEmpty()
{
    return State().tree.IsEmpty();
}

void Variables_InsertRow(std::unique_ptr<Variable> var)
{
    State().tree.Append(std::move(var));
}

bool Variables_Merge(std::unique_ptr<Variable> var, Variable *parent)
{
    std::string refusal;
    if (State().tree.Merge(std::move(var), parent, refusal))
        return true;
    DebugWindow_Host().ShowError(refusal);
    return false;
}

void Variables_AddChild(Variable *parent, std::unique_ptr<Variable> var)
{
    State().tree.AddChild(parent, std::move(var));
}

bool Variables_RefreshExpanded(Variable *parent, int parent_row)
{
    return State().tree.RefreshExpanded(parent, parent_row, [](Variable *var, int row) {
        return Debug_Cmd_GET_ELEMENTS(var, row);
    });
}

void Variables_RemoveStale()
{
    State().tree.RemoveStale();
}

void Variables_MarkOutdated()
{
    State().outdated = true;
}

bool Variables_ReadTopLevel()
{
    VariablesState &state = State();
    // Cleared before the command so that a failure is noted as a failed read instead of an unread
    // stop.
    state.outdated = false;
    const bool read = Debug_Cmd_GET_ELEMENTS(nullptr, 0);
    state.read = read ? TopLevelRead::Done : TopLevelRead::Failed;
    if (!read)
        DebugWindow_Host().ShowError(kReadFailed);
    return read;
}

std::string Variables_Note()
{
    const VariablesState &state = State();
    // The order matters: a stop missed after a failed or empty read is reported as unread, not by
    // the older result.
    if (state.outdated)
        return "The variables were not read at this stop";
    if (state.read == TopLevelRead::Failed)
        return kReadFailed;
    if (state.read == TopLevelRead::Done && state.tree.IsEmpty())
        return "No variables at this stop";
    return {};
}

void Variables_Opened()
{
    // Set before the reading, because the debugger reads elements only while the window counts as
    // open.
    Variables_SetVisible(true);
    if ((State().tree.IsEmpty() || State().outdated) && DebugWindow_Host().DebuggerIdle())
        ReadTopLevel();
}

bool Variables_Refresh()
{
    if (!DebugWindow_Host().DebuggerIdle()) {
        DebugWindow_Host().Beep();
        return false;
    }
    // The tree is emptied first, so the reading builds new rows and the old expansion is lost.
    Variables_Clear();
    return ReadTopLevel();
}

bool Variables_Toggle(Variable *var)
{
    VariableTree &tree = State().tree;
    if (!var || !var->IsContainer())
        return false;
    if (var->TestFlag(Variable_EXPANDED)) {
        tree.Collapse(var);
        return true;
    }
    // The fetch runs only when the container has no members yet; collapsing, or expanding with
    // members at hand, works while the debugger is busy.
    return tree.Expand(var, [](Variable *container, int) {
        if (!DebugWindow_Host().DebuggerIdle()) {
            DebugWindow_Host().Beep();
            return false;
        }
        return DebugWindow_Request([container] { return Debug_Cmd_GET_ELEMENTS(container, -1); });
    });
}

void Variables_ToggleLater(Variable *var)
{
    PostFor(var, [var] { Variables_Toggle(var); });
}

bool Variables_BeginEdit(Variable *var)
{
    if (!var || var->IsContainer())
        return false;
    if (!DebugWindow_Host().DebuggerIdle()) {
        DebugWindow_Host().Beep();
        return false;
    }
    var->SetFlag(Variable_EDITING);
    return true;
}

bool Variables_CommitEdit(Variable *var, const std::string &text)
{
    DebugWindowHost &host = DebugWindow_Host();
    const std::string old = var->ValueText();
    // The element takes the text first because the command is given the element itself. A refused
    // text is not sent; after a busy debugger or a failed request the new value is already in
    // place, so the old one is set back below.
    const bool sent = var->SetValueText(text) && host.DebuggerIdle() && SendValue(var);
    if (sent) {
        host.ShowInfo(std::string(var->TypeName()) + " variable " + var->Name() +
                      " set with new value [" + var->ValueText() + "]");
    } else {
        var->SetValueText(old);
        host.ShowError(var->RefusalText(text));
        host.Beep();
    }
    Variables_EndEdit(var);
    return sent;
}

void Variables_CommitLater(Variable *var, std::string text)
{
    PostFor(var, [var, text = std::move(text)] { Variables_CommitEdit(var, text); });
}

void Variables_EndEdit(Variable *var)
{
    var->ClearFlag(Variable_EDITING);
    State().tree.Changed(var);
}
