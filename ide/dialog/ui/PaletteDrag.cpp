/*
 * Runs one palette drag at a time as a small state machine kept in two static pointers. Start()
 * creates a DragRun, which takes over the source window's events, capture and cursor until Drop()
 * or End(). StartWhenReleased() may put a ReleaseWait timer in front of it, which calls Start()
 * once the left button is up. Both objects can be finished from inside their own callbacks, so
 * they leave their static pointer at once and are deleted later through CallAfter.
 */
#include "dialog/ui/PaletteDrag.h"

#include <memory>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// A null target means that no drop window lies under the pointer; client then has no meaning.
struct DropPlace {
    PaletteDropTarget *target = nullptr;
    wxPoint client;
};

DropPlace PlaceAt(const wxPoint &screen)
{
    // The innermost window may be a child lying on the target, so the search climbs through the
    // parents. It tests the top-level window too but goes no further, so the owner of a dialog is
    // not taken for a target.
    for (wxWindow *window = wxFindWindowAtPoint(screen); window; window = window->GetParent()) {
        if (auto *target = dynamic_cast<PaletteDropTarget *>(window))
            return {target, window->ScreenToClient(screen)};
        if (window->IsTopLevel())
            break;
    }
    return {};
}

// One drag: an event handler pushed onto the source window, so that it sees the source's
// mouse and key events before the window does.
class DragRun final : public wxEvtHandler {
public:
    DragRun(wxWindow &source, const PaletteDragData &data, bool held)
        : m_source(source), m_data(data), m_held(held)
    {
        Bind(wxEVT_MOTION, &DragRun::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &DragRun::OnRelease, this);
        // A quick second click arrives as a double-click event instead of a press, so those are
        // bound as well.
        for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN,
                                wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DCLICK})
            Bind(type, &DragRun::OnPress, this);
        Bind(wxEVT_KEY_DOWN, &DragRun::OnKey, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent &) { End(); });
        source.PushEventHandler(this);
        source.CaptureMouse();
        source.SetCursor(wxCursor(wxCURSOR_NO_ENTRY));
    }

    // Ends the active drag: the source gets its handlers, capture and cursor back.
    static void End()
    {
        // Emptying s_active first makes a nested End() return at once, for instance when giving up
        // the capture leads back here.
        std::unique_ptr<DragRun> run = std::move(s_active);
        if (!run)
            return;
        // False keeps wxWidgets from deleting the handler, which run still owns.
        run->m_source.PopEventHandler(false);
        // After a lost capture the window no longer has it, and releasing it again would be an
        // error.
        if (run->m_source.HasCapture())
            run->m_source.ReleaseMouse();
        run->m_source.SetCursor(wxNullCursor);
        // The handler may be running one of its own functions.
        wxTheApp->CallAfter([done = run.release()] { delete done; });
    }

    static inline std::unique_ptr<DragRun> s_active;

private:
    DropPlace PlaceOf(const wxMouseEvent &event) const
    {
        return PlaceAt(m_source.ClientToScreen(event.GetPosition()));
    }
    bool Accepts(const DropPlace &place) const
    {
        return place.target && place.target->CanDropPaletteObject(m_data, place.client);
    }
    void OnMotion(wxMouseEvent &event)
    {
        const bool accepted = Accepts(PlaceOf(event));
        m_source.SetCursor(wxCursor(accepted ? wxCURSOR_HAND : wxCURSOR_NO_ENTRY));
    }
    // In a click-and-click drag the release belongs to the click that started it, so it is
    // swallowed without a drop.
    void OnRelease(wxMouseEvent &event)
    {
        if (m_held)
            Drop(event);
    }
    void OnPress(wxMouseEvent &event)
    {
        if (!m_held)
            Drop(event);
    }
    void OnKey(wxKeyEvent &event)
    {
        if (event.GetKeyCode() == WXK_ESCAPE)
            End();
        else
            event.Skip();
    }
    void Drop(const wxMouseEvent &event)
    {
        // Place, data and Ctrl state are copied before End(), and no member is used after it. The
        // target's drop code may start the next drag or run events that delete this handler.
        const DropPlace place = PlaceOf(event);
        const PaletteDragData data = m_data;
        const bool ctrl = event.ControlDown();
        End();
        if (place.target && place.target->CanDropPaletteObject(data, place.client))
            place.target->DropPaletteObject(data, place.client, ctrl);
    }

    // Held by reference, so the source window must outlive the drag.
    wxWindow &m_source;
    PaletteDragData m_data;
    bool m_held;
};

// Polls the left button after a Ctrl drop; the drag starts again when it is up.
class ReleaseWait final : public wxTimer {
public:
    ReleaseWait(wxWindow &source, const PaletteDragData &data) : m_source(source), m_data(data) {}
    static bool ButtonUp() { return !wxGetMouseState().LeftIsDown(); }
    void Notify() override
    {
        if (!ButtonUp())
            return;
        Stop();
        // The toolkit reads the timer once this returns.
        ReleaseWait *done = s_waiting.release();
        wxTheApp->CallAfter([done] { delete done; });
        PaletteDrag::Start(m_source, m_data, false);
    }
    // Destroying a wxTimer stops it, so no late Notify() follows.
    static void Cancel() { s_waiting.reset(); }

    static inline std::unique_ptr<ReleaseWait> s_waiting;

private:
    wxWindow &m_source;
    PaletteDragData m_data;
};

constexpr int kReleasePollMilliseconds = 20;

}  // namespace

void PaletteDrag::StartWhenReleased(wxWindow &source, const PaletteDragData &data)
{
    Cancel();
    if (ReleaseWait::ButtonUp()) {
        Start(source, data, false);
        return;
    }
    ReleaseWait::s_waiting = std::make_unique<ReleaseWait>(source, data);
    ReleaseWait::s_waiting->Start(kReleasePollMilliseconds);
}

void PaletteDrag::Start(wxWindow &source, const PaletteDragData &data, bool button_held)
{
    ReleaseWait::Cancel();
    // The old handler has to be popped before the new one is pushed, since PopEventHandler() takes
    // off the topmost one.
    DragRun::End();
    DragRun::s_active = std::make_unique<DragRun>(source, data, button_held);
}

bool PaletteDrag::Active()
{
    return DragRun::s_active != nullptr || ReleaseWait::s_waiting != nullptr;
}

void PaletteDrag::Cancel()
{
    ReleaseWait::Cancel();
    DragRun::End();
}
