/*
 * Lays out the status bar from a table of slots, of which only the active ones become fields of
 * the toolkit's bar. ShowPane only notes a change; UpdatePaneInfo then rebuilds widths, styles and
 * texts in one go, and UpdatePaneWindows puts the child windows over their fields. Messages and
 * progress share the message pane: progress pushes the message aside and its end brings it back.
 * Idle time asks the active view which panes apply and refreshes the indicators, the network light
 * and the gauge.
 */
#include "app/ui/CKsStatusBar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include <gdk/gdk.h>

#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/utils.h>

#include "app/ui/CIndicatorPos.h"
#include "app/ui/Xref.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/ui/CDlgPropDoc.h"
#include "platform/Diag.h"
#include "server/SrvConn.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"

namespace {

constexpr int kPaneMargin = 12;  // room around an indicator's text
constexpr int kLightSize = 10;

struct MessageColours {
    wxColour text, back;
};

// Indexed by the message kind, so the rows must stay in the order of MessageKind.
const MessageColours kMessageColours[] = {
    {},
    {*wxWHITE, wxColour(0, 0, 128)},
    {*wxBLACK, wxColour(255, 255, 0)},
    {*wxWHITE, wxColour(255, 0, 0)},
};

// Indexed by the distance from Network_Inactive, so the rows must stay in the order of the states.
const wxColour kLightColours[] = {
    wxColour(192, 192, 192),  // inactive
    wxColour(0, 255, 0),      // connected
    wxColour(255, 255, 0),    // busy
};

// The coloured message over the message pane, for the information, warning and error kinds.
class CMessagePane : public wxWindow {
public:
    explicit CMessagePane(wxWindow *parent) : wxWindow(parent, wxID_ANY)
    {
        // The toolkit no longer erases the background, which avoids flicker, so OnPaint has to
        // fill the whole area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CMessagePane::OnPaint, this);
    }

    void SetContent(MessageKind kind, const wxString &text)
    {
        m_kind = kind;
        m_text = text;
        Refresh();
    }

private:
    void OnPaint(wxPaintEvent &)
    {
        wxPaintDC dc(this);
        const MessageColours &colours = kMessageColours[m_kind];
        dc.SetBrush(wxBrush(colours.back));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(GetClientRect());
        dc.SetFont(GUI_SetStandardFont(nullptr));
        dc.SetTextForeground(colours.text);
        // Centres the text vertically: a height of 20 and a character height of 14 give a top of
        // 3.
        const int top = (GetClientSize().y - dc.GetCharHeight()) / 2;
        dc.DrawText(m_text, 1, top);
    }

    MessageKind m_kind = Message_Plain;
    wxString m_text;
};

// The network light: grey, green or yellow, with a highlight. A click on a connected light
// closes the idle connections; on a busy one it beeps.
class CNetworkLight : public wxWindow {
public:
    explicit CNetworkLight(wxWindow *parent) : wxWindow(parent, ID_INDICATOR_NETWORK)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CNetworkLight::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &CNetworkLight::OnClick, this);
        // The second press of a quick pair arrives as a double click and not as another
        // button-down, so both events lead to OnClick.
        Bind(wxEVT_LEFT_DCLICK, &CNetworkLight::OnClick, this);
        SetState(Network_Inactive);
    }

    void SetState(NetworkState state)
    {
        m_state = state;
        SetToolTip(StatusNetwork_ToolTip(state));
        Refresh();
    }

private:
    void OnPaint(wxPaintEvent &)
    {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        const wxSize size = GetClientSize();
        // The light shrinks with a small pane but never grows beyond kLightSize. A client area of
        // 24 by 20 gives a side of 10 with its corner at 7, 5.
        const int side = std::min({size.x, size.y, kLightSize});
        const wxRect circle((size.x - side) / 2, (size.y - side) / 2, side, side);
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(wxBrush(kLightColours[m_state - Network_Inactive]));
        dc.DrawEllipse(circle);
        // Two pixels in from each edge, so a light of 10 has a highlight box of 6. The arc from 90
        // to 180 degrees is its upper left quarter.
        const wxRect shine = circle.Deflate(2, 2);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawEllipticArc(shine.x, shine.y, shine.width, shine.height, 90, 180);
    }

    void OnClick(wxMouseEvent &event)
    {
        if (m_state == Network_Connected)
            SrvConn::CloseAll();
        else if (m_state == Network_Busy)
            wxBell();
        else
            event.Skip();
    }

    NetworkState m_state = Network_Inactive;
};

std::unique_ptr<CPositionField> MakeField(PositionField field)
{
    switch (field) {
    case Field_ProgLine: return std::make_unique<CProgLinePos>();
    case Field_Line: return std::make_unique<CLinePos>();
    case Field_Col: return std::make_unique<CColPos>();
    case Field_X: return std::make_unique<CXPos>();
    case Field_Y: return std::make_unique<CYPos>();
    case Field_Width: return std::make_unique<CWidthPos>();
    case Field_Height: return std::make_unique<CHeightPos>();
    case Field_Count: break;
    }
    return nullptr;
}

// Indexed by PositionField, and used only to name the class when its window could not be created.
const char *const kFieldClassNames[Field_Count] = {
    "CProgLinePos", "CLinePos", "CColPos", "CXPos", "CYPos", "CWidthPos", "CHeightPos",
};

void AssertCreated(bool created, const char *class_name)
{
    if (!created) {
        const std::string expression =
            std::string("!\"CKsStatusBar::UpdatePaneWindows() failed to create ") + class_name +
            "\"";
        Sys_AssertFailed(expression.c_str(), __FILE__, __LINE__);
    }
}

bool IsIndicator(int slot)
{
    return kStatusPanes[slot].style & PaneStyle_CarriedOver;
}

}  // namespace

// The order counts. Styles and widths are copied from the table because they change at run time.
// The child windows must exist before UpdatePaneInfo, which places them, and the bar becomes the
// connections' status sink only when it can show what they send.
bool CKsStatusBar::Create(wxWindow *parent, long style, wxWindowID id)
{
    if (!wxStatusBar::Create(parent, id, style))
        return false;
    for (int slot = 0; slot < Slot_Count; ++slot) {
        m_styles[slot] = kStatusPanes[slot].style;
        m_widths[slot] = kStatusPanes[slot].width;
    }
    CreatePaneWindows();
    for (int slot :
         {Slot_Message, Slot_Overwrite, Slot_CapsLock, Slot_NumLock, Slot_Network, Slot_Run})
        ShowPane(slot, true, true);
    UpdatePaneInfo();
    UpdateNetworkStatus();
    SrvConn::SetStatusSink(this);
    Bind(wxEVT_IDLE, &CKsStatusBar::OnIdle, this);
    Bind(wxEVT_SIZE, &CKsStatusBar::OnSize, this);
    return true;
}

// The windows exist from the start (hidden); their slots take the fields' widths.
void CKsStatusBar::CreatePaneWindows()
{
    m_gauge = new wxGauge;
    AssertCreated(m_gauge->Create(this, wxID_ANY, 100), "CProgressCtrl");
    m_gauge->Hide();
    m_windows[Slot_ProgressBar] = m_gauge;
    for (int field = 0; field < Field_Count; ++field) {
        std::unique_ptr<CPositionField> window = MakeField(PositionField(field));
        AssertCreated(window->Create(this), kFieldClassNames[field]);
        window->Hide();
        const int slot = kPositionFields[field].slot;
        // The field sized itself to its sample text in Create, and that width replaces the one
        // from the table.
        m_widths[slot] = window->GetSize().x;
        m_fields[field] = window.get();
        // As the wxWidgets parent, the status bar destroys the window, so the unique_ptr gives it
        // up. m_fields and m_windows only point to it.
        m_windows[slot] = window.release();
    }
    m_light = new CNetworkLight(this);
    m_windows[Slot_Network] = m_light;
    m_messageWnd = new CMessagePane(this);
    m_messageWnd->Hide();
}

CKsStatusBar::~CKsStatusBar()
{
    // The connections can outlive the bar, so they must stop reporting to it before it goes.
    SrvConn::SetStatusSink(nullptr);
}

// A connection may block before the loop runs again (the name lookup), so the text is
// painted at once.
void CKsStatusBar::ShowStatus(const char *text)
{
    SetMessage(Message_Plain, text);
    Update();
}

// The toolkit counts these calls, so each true needs a matching false or the busy cursor stays.
void CKsStatusBar::WaitCursor(bool on)
{
    if (on)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

void CKsStatusBar::SetMessage(int kind, const char *text)
{
    KS_ASSERT(text);
    // Ending the progress first restores the message pane and shows the earlier message. The new
    // text is set after that, so it is the one that remains.
    SetProgress(nullptr, 0, 0);
    m_message.Set(MessageKind(kind), text);
    ShowMessagePane();
}

// The help text goes straight into the field and is not stored in m_message. A later call with
// show false therefore brings back whatever text m_message holds by then.
void CKsStatusBar::GiveHelp(const wxString &text, bool show)
{
    m_message.Overwritten();
    ShowMessagePane();
    if (show)
        SetStatusText(text, PaneIdx(Slot_Message));
}

// The pane's text, and the coloured window over it for a coloured kind.
void CKsStatusBar::ShowMessagePane()
{
    // Each byte becomes the character of the same value, so the conversion cannot fail and leave
    // an empty text.
    const wxString text = wxString::From8BitData(m_message.PaneText().c_str());
    SetStatusText(text, PaneIdx(Slot_Message));
    wxRect rect;
    // The coloured window is one pixel smaller than the field on each side. A field of 2 pixels or
    // less would leave it no width, so then the plain text alone is shown.
    const bool coloured = m_message.Kind() != Message_Plain &&
                          GetFieldRect(PaneIdx(Slot_Message), rect) && rect.width > 2;
    if (coloured) {
        static_cast<CMessagePane *>(m_messageWnd)->SetContent(m_message.Kind(), text);
        m_messageWnd->SetSize(rect.Deflate(1));
    }
    m_messageWnd->Show(coloured);
    RefreshRect(MessagePaneArea());
}

// The message pane with its border.
wxRect CKsStatusBar::MessagePaneArea() const
{
    wxRect rect;
    return GetFieldRect(PaneIdx(Slot_Message), rect) ? rect.Inflate(1) : wxRect();
}

// A new text shows with the next repaint, as in every other window, so that a run of messages
// costs one paint. Whatever must show before long work begins paints at once itself, as the
// progress display does.
void CKsStatusBar::DoUpdateStatusText(int field)
{
    wxRect rect;
    if (GetFieldRect(field, rect))
        RefreshRect(rect);
}

bool CKsStatusBar::ShowsColouredMessage() const
{
    return m_messageWnd->IsShown();
}

// A text with an upper bound other than 0 starts the display, or restarts it with a new range if
// it is already showing. A null text or an upper bound of 0 ends it, and does nothing when none is
// showing.
void CKsStatusBar::SetProgress(const char *text, std::int64_t lower, std::int64_t upper)
{
    KS_ASSERT(lower <= upper);
    if (text && upper != 0) {
        m_progressText = *text ? wxString::From8BitData(text) : wxString(" ");
        m_widths[Slot_ProgressText] =
            GUI_GetStandardTextExtent(this, m_progressText).x + kPaneMargin;
        // Only the first call swaps the panes. Later calls find the gauge active and must not call
        // BeginProgress again.
        if (!m_panes.IsActive(Slot_ProgressBar)) {
            m_message.BeginProgress();
            SetStatusText(" ", PaneIdx(Slot_Message));
            m_messageWnd->Hide();
            m_styles[Slot_Message] = PaneStyle_Disabled | PaneStyle_NoBorders;
            // Without the stretch style SlotWidth turns -1 into 0, so the message pane takes no
            // room during the progress.
            m_widths[Slot_Message] = -1;
            ShowPane(Slot_ProgressText, true, true);
            ShowPane(Slot_ProgressBar, true, true);
        }
        // On a repeated call ShowPane is not reached, yet the new text may need another width, so
        // the rebuild is asked for here.
        m_dirty = true;
        UpdatePaneInfo();
        m_progress.Start(lower, upper);
        m_progress.Step(lower);
        ShowGaugeValue();
        Update();  // shows at once, before the long work begins
    } else if (m_panes.IsActive(Slot_ProgressBar)) {
        // The table still holds the message pane's normal style and width. EndProgress follows the
        // rebuild and comes before ShowMessagePane, which then finds the message text again.
        m_styles[Slot_Message] = kStatusPanes[Slot_Message].style;
        m_widths[Slot_Message] = kStatusPanes[Slot_Message].width;
        ShowPane(Slot_ProgressText, false, false);
        ShowPane(Slot_ProgressBar, false, false);
        UpdatePaneInfo();
        m_message.EndProgress();
        ShowMessagePane();
    }
}

// The gauge redraws itself on every new value and a repaint at once waits for the display:
// a caller that steps once per object of a large file sets and paints it now and then, and
// idle time shows the last value.
void CKsStatusBar::StepProgress(std::int64_t position)
{
    if (!m_panes.IsActive(Slot_ProgressBar) || !m_progress.Step(position))
        return;
    const auto now = std::chrono::steady_clock::now();
    // Between repaints the newest value stays in m_progress, from where OnIdle brings it to the
    // gauge. m_gaugeShown moves only on a real repaint, so frequent steps cannot keep putting it
    // off.
    if (now - m_gaugeShown >= kGaugeRepaintEvery) {
        ShowGaugeValue();
        m_gauge->Update();
        m_gaugeShown = now;
    }
}

void CKsStatusBar::ShowGaugeValue()
{
    if (m_gauge->GetValue() != m_progress.LastPercent())
        m_gauge->SetValue(m_progress.LastPercent());
}

int CKsStatusBar::ProgressPercent() const
{
    return m_panes.IsActive(Slot_ProgressBar) ? m_progress.LastPercent() : -1;
}

void CKsStatusBar::ShowLinePanes(bool show)
{
    // Called on every idle pass, so an unchanged state returns before any pane is touched.
    if (show == m_panes.IsActive(Slot_Line))
        return;
    // Relies on the slot order: everything from the line label to the column field is switched
    // together.
    for (int slot = Slot_LineLabel; slot <= Slot_Col; ++slot)
        ShowPane(slot, show, true);
    UpdatePaneInfo();
}

void CKsStatusBar::ShowProgLinePanes(bool show)
{
    if (show == m_panes.IsActive(Slot_ProgLine))
        return;
    ShowPane(Slot_ProgLineLabel, show, true);
    ShowPane(Slot_ProgLine, show, true);
    UpdatePaneInfo();
}

void CKsStatusBar::SetPositionTexts(const char *line, const char *col, const char *prog_line)
{
    m_fields[Field_Line]->UpdateText(line);
    m_fields[Field_Col]->UpdateText(col);
    m_fields[Field_ProgLine]->UpdateText(prog_line);
}

void CKsStatusBar::FocusField(PositionField field)
{
    // A field is hidden when the active view does not claim it, and then the request only beeps.
    wxWindow *window = m_fields[field];
    if (window->IsShown())
        window->SetFocus();
    else
        wxBell();
}

// A read-only dialog shows the labels without their fields.
void CKsStatusBar::SetDlgObject(DlgObject *object)
{
    // Idle time comes here again and again while no dialog view is set. With the panes already
    // hidden nothing becomes dirty, and UpdatePaneInfo returns at once.
    if (!object) {
        for (int slot = Slot_XLabel; slot <= Slot_Height; ++slot)
            ShowPane(slot, false, false);
        m_dlgObject = nullptr;
        UpdatePaneInfo();
        return;
    }
    const bool editable = !object->Root().Test(DlgRoot::F_READONLY);
    // The slots run in pairs, a label followed by its field, so the step is 2 and slot + 1 is the
    // field. New slots in this range must keep that pattern.
    for (int slot = Slot_XLabel; slot <= Slot_Height; slot += 2) {
        ShowPane(slot, true, true);
        ShowPane(slot + 1, editable, editable);
    }
    UpdatePaneInfo();
    // The panes are updated even for the same object, as its dialog may have become read-only. The
    // cross-reference and the property window hear only of a different object.
    if (object == m_dlgObject)
        return;
    m_dlgObject = object;
    Xref_SelectDlgObject(*object);
    if (DlgProp_IsVisible())
        DlgProp_ShowObject(*object);
}

void CKsStatusBar::SetDlgCoordTexts(int x, int y, int width, int height)
{
    const int values[] = {x, y, width, height};
    const PositionField fields[] = {Field_X, Field_Y, Field_Width, Field_Height};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        m_fields[fields[i]]->UpdateText(wxString::Format("%d", values[i]));
}

void CKsStatusBar::SetDlgView(DlgCoordTarget *view)
{
    CDlgPosField::SetTarget(view);
}

DlgCoordTarget *CKsStatusBar::DlgView() const
{
    return CDlgPosField::Target();
}

void CKsStatusBar::UpdateNetworkStatus()
{
    const NetworkState state = StatusNetwork_State(SrvConn::IsAnyActive(), SrvConn::IsAnyBusy());
    // Polled on every idle pass; the light gets a new tooltip and a repaint only when the state
    // changes.
    if (state == m_network)
        return;
    m_network = state;
    static_cast<CNetworkLight *>(m_light)->SetState(state);
}

void CKsStatusBar::ShowRunPane(bool on)
{
    SetIndicator(Slot_Run, on);
}

void CKsStatusBar::SetIndicator(int slot, bool on)
{
    if (m_indicatorOn[slot] == on)
        return;
    // The state is kept even while the pane is inactive, and SlotText reads it when the pane is
    // next built.
    m_indicatorOn[slot] = on;
    if (m_panes.IsActive(slot))
        SetStatusText(SlotText(slot), PaneIdx(slot));
}

void CKsStatusBar::ShowPane(int slot, bool show, bool show_window)
{
    if (m_panes.ShowPane(slot, show, show_window)) {
        // The two flags have different jobs. m_dirty asks for the next rebuild, and
        // m_updatePending tells UpdatePaneWindows that the toolkit's fields do not yet match the
        // active slots, so that no window is placed over a wrong one.
        m_dirty = true;
        m_updatePending = true;
    }
}

// A negative width makes the toolkit share out the remaining room. A width set in m_widths is used
// as it is, and 0 with a text means measure: a text of 30 pixels gives 42 with the margin.
int CKsStatusBar::SlotWidth(int slot) const
{
    if (m_styles[slot] & PaneStyle_Stretch)
        return -1;
    if (m_widths[slot] != 0 || !kStatusPanes[slot].text)
        return std::max(m_widths[slot], 0);
    return GetTextExtent(kStatusPanes[slot].text).x + kPaneMargin;
}

int CKsStatusBar::SlotStyle(int slot) const
{
    // Flat are the panes that ask for no borders, and those of normal style that carry a window or
    // have no id, such as plain labels. The rest are sunken.
    const bool flat = m_styles[slot] & PaneStyle_NoBorders ||
                      (m_styles[slot] == PaneStyle_Normal &&
                       (kStatusPanes[slot].has_window || kStatusPanes[slot].id == 0));
    return flat ? wxSB_FLAT : wxSB_SUNKEN;
}

wxString CKsStatusBar::SlotText(int slot) const
{
    if (slot == Slot_Message)
        return wxString::From8BitData(m_message.PaneText().c_str());
    if (slot == Slot_ProgressText)
        return m_progressText;
    if (kStatusPanes[slot].has_window)
        return " ";
    // An indicator that is off has no text but keeps its width, because SlotWidth measures the
    // table's text. The neighbouring panes therefore do not move when it changes.
    if (IsIndicator(slot) && !m_indicatorOn[slot])
        return wxEmptyString;
    return kStatusPanes[slot].text;
}

wxString CKsStatusBar::PaneText(int slot) const
{
    return m_panes.IsActive(slot) ? SlotText(slot) : wxString();
}

// Callers may switch several panes and then call this once; without a change it costs nothing. The
// field count has to be set before the styles and texts, because the toolkit expects both to match
// the fields it has.
void CKsStatusBar::UpdatePaneInfo()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    const std::vector<int> slots = m_panes.ActiveSlots();
    // Both lists follow the order of the active slots. In the last pane a stretch width of -1 is
    // left alone, since adding a grip of 22 would make it a fixed 21; a fixed width of 40 becomes
    // 62.
    std::vector<int> widths, styles;
    for (int slot : slots) {
        widths.push_back(SlotWidth(slot));
        styles.push_back(SlotStyle(slot));
    }
    // The size grip is drawn over the last pane: a square of the bar's height.
    if (!widths.empty() && widths.back() > 0)
        widths.back() += std::max(GetClientSize().y, GetBestSize().y);
    SetFieldsCount(int(slots.size()), widths.data());
    SetStatusStyles(int(slots.size()), styles.data());
    for (size_t index = 0; index < slots.size(); ++index)
        SetStatusText(SlotText(slots[index]), int(index));
    // Cleared before the windows are placed, as UpdatePaneWindows would otherwise hide them all.
    m_updatePending = false;
    UpdatePaneWindows();
    Refresh();
}

void CKsStatusBar::UpdatePaneWindows()
{
    const wxRect client = GetClientRect();
    for (int slot = 0; slot < Slot_Count; ++slot) {
        wxWindow *window = m_windows[slot];
        if (!window)
            continue;
        wxRect rect;
        // GetFieldRect comes last, so a field index is asked for only when the slot is active and
        // the layout is current.
        const bool placed = m_panes.IsActive(slot) && !m_updatePending &&
                            m_panes.ShowsWindow(slot) && GetFieldRect(PaneIdx(slot), rect);
        if (placed && window->GetRect() != rect)
            window->SetSize(rect);
        // On a narrow bar a field may begin beyond the right edge, and its window is then hidden.
        window->Show(placed && client.Contains(rect.GetTopLeft()));
    }
    // The coloured message is not one of the slot windows, so it is fitted to its field
    // separately.
    if (m_messageWnd->IsShown())
        ShowMessagePane();
}

// The keyboard indicators and the overwrite mode have no update events of their own. The
// toolkit's keymap follows the lock keys from the display's notices; asking the display
// instead would cost round trips on every idle call.
void CKsStatusBar::UpdateIndicators()
{
    // Without a keymap both lock indicators show as off.
    GdkKeymap *keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    SetIndicator(Slot_CapsLock, keymap && gdk_keymap_get_caps_lock_state(keymap));
    SetIndicator(Slot_NumLock, keymap && gdk_keymap_get_num_lock_state(keymap));
    SetIndicator(Slot_Overwrite, ActiveViewEnables(ID_INDICATOR_OVR));
}

// Asked the way the frame updates a command: the active window answers first.
bool CKsStatusBar::ActiveViewEnables(int id)
{
    wxUpdateUIEvent update(id);
    update.SetEventObject(this);
    const bool handled = GetParent()->ProcessWindowEvent(update);
    // An answer counts only if some handler really set the enabled state. A command that nobody
    // handled would otherwise look enabled by default, and its panes would show with no view
    // behind them.
    return handled && update.GetSetEnabled() && update.GetEnabled();
}

void CKsStatusBar::OnIdle(wxIdleEvent &event)
{
    // Lets the other idle handlers run as well.
    event.Skip();
    // The caret panes show while the active view claims them.
    ShowLinePanes(ActiveViewEnables(ID_INDICATOR_LINE));
    ShowProgLinePanes(ActiveViewEnables(ID_INDICATOR_PROG_LINE));
    if (!DlgView())  // nor the geometry panes
        SetDlgObject(nullptr);
    UpdateIndicators();
    UpdateNetworkStatus();
    if (m_panes.IsActive(Slot_ProgressBar))
        ShowGaugeValue();
}

// The toolkit lays the panes out in its own size handler, so the windows follow after it.
void CKsStatusBar::OnSize(wxSizeEvent &event)
{
    event.Skip();
    // Runs from the event loop after this handler has returned, when GetFieldRect gives the fields
    // of the new size.
    CallAfter(&CKsStatusBar::UpdatePaneWindows);
}
