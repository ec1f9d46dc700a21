#include "debug/Callstack.h"

#include <vector>

#include "debug/Debugger.h"
#include "debug/VariablesHost.h"
#include "editor/TextAttr.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"

namespace {

// Keyed by the line's identity, not its position in the text.
struct CallstackLink {
    std::uint32_t line_ident;
    DebugLocation location;
};

// Stands for the window while none is installed.
class HeadlessWindow final : public CallstackWindow {
public:
    bool IsVisible() override { return m_open; }
    void Activate() override { m_open = true; }
    void Close() override { m_open = false; }
    void TextChanged() override {}

private:
    bool m_open = false;
};

struct CallstackState {
    CallstackState() { ResetText(); }

    void ResetText()
    {
        text.Clear();
        text.SetFlag(TextObj_NO_UNDO | TextObj_READONLY);
        // Puts back one empty line after clearing, since the text must never be without one;
        // NewLastLine later fills it.
        new TextLine(&text);
        text.ClearFlag(TextObj_MODIFIED);
        links.clear();
    }

    TextObj text;
    std::vector<CallstackLink> links;
    HeadlessWindow headless;
    CallstackWindow *window = &headless;
};

CallstackState &State()
{
    static CallstackState state;
    return state;
}

// The first line goes into the empty line of an empty text, the others after the last line.
TextLine *NewLastLine(CallstackState &state)
{
    TextLine *last = state.text.LastLine();
    // The first call fills the empty line, the second appends. Testing the links as well keeps a
    // call whose own text is empty from being overwritten.
    if (state.links.empty() && state.text.NumLines() == 1 && last->DataSize() == 0)
        return last;
    return new TextLine(last, TextLineInsert_AFTER);
}

}  // namespace

void Callstack_SetWindow(CallstackWindow *window)
{
    State().window = window ? window : &State().headless;
}

TextObj &Callstack_Text()
{
    return State().text;
}

bool Callstack_IsVisible()
{
    return State().window->IsVisible();
}

void Callstack_Show(bool show)
{
    if (!show) {
        State().window->Close();
        return;
    }
    // Read before activating, which itself opens the window; asked afterwards, the stack would
    // never be requested.
    const bool was_open = Callstack_IsVisible();
    Callstack_Activate();
    if (!was_open && DebugWindow_Host().DebuggerIdle())
        DebugWindow_Request([] { return Debug_Cmd_CALLSTACK(); });
}

void Callstack_Activate()
{
    State().window->Activate();
}

void Callstack_Clear()
{
    State().ResetText();
    State().window->TextChanged();
}

void Callstack_AddLine(const DebugLocation &location)
{
    CallstackState &state = State();
    TextLine *line = NewLastLine(state);
    const std::string text = location.StackLine();
    line->Insert(0, text.c_str(), TextAttr(&state.text), 0);
    // Inserting counts as an edit, so the mark is cleared after each line.
    state.text.ClearFlag(TextObj_MODIFIED);
    state.links.push_back({line->Ident(), location});
    state.window->TextChanged();
}

const DebugLocation *Callstack_LocationOf(std::uint32_t line_idx)
{
    TextLine *line = State().text.Line(line_idx);
    if (!line)
        return nullptr;
    // The returned pointer leads into the vector and is good only until the next added line or
    // clear.
    for (const CallstackLink &link : State().links)
        if (link.line_ident == line->Ident())
            return &link.location;
    return nullptr;
}

bool Callstack_ShowLine(std::uint32_t line_idx)
{
    if (!DebugQueue)
        return false;
    const DebugLocation *linked = Callstack_LocationOf(line_idx);
    if (!linked || linked->file.empty())
        return false;
    DebugLocation location;
    location.file = linked->file;
    location.segment = linked->segment;
    location.line = linked->line;
    return Debug_ShowLocation(location, false, true);
}
