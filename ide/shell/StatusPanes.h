// The status bar's rules without the window: the fixed table of 22 panes and which of them
// show, the message with its colour kind, the progress percentage, the network light and
// the numbers typed into the position fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum StatusSlot {
    Slot_Message,
    Slot_ProgressText,
    Slot_ProgressBar,
    Slot_ProgLineLabel,
    Slot_ProgLine,
    Slot_LineLabel,
    Slot_Line,
    Slot_ColLabel,
    Slot_Col,
    Slot_XLabel,
    Slot_X,
    Slot_YLabel,
    Slot_Y,
    Slot_WidthLabel,
    Slot_Width,
    Slot_HeightLabel,
    Slot_Height,
    Slot_Overwrite,
    Slot_CapsLock,
    Slot_NumLock,
    Slot_Network,
    Slot_Run,
    Slot_Count
};

enum StatusPaneStyle : unsigned {
    PaneStyle_Normal = 0,
    PaneStyle_NoBorders = 1,
    PaneStyle_Stretch = 2,
    PaneStyle_Disabled = 4,
    PaneStyle_CarriedOver = 8,  // enabled or not as the update handlers last said
};

struct StatusPaneDef {
    int id;
    const char *text;  // label or indicator text; null for a pane with a window
    int width;         // 0: the width of the text; -1 or less: 0
    unsigned style;
    bool has_window;
};

extern const StatusPaneDef kStatusPanes[Slot_Count];

// Which slots show (active) and which of their windows may show.
class StatusPanes {
public:
    // True when the set of active slots changed, so the list must be rebuilt.
    bool ShowPane(int slot, bool show, bool show_window);
    bool IsActive(int slot) const { return (m_active >> slot) & 1U; }
    bool ShowsWindow(int slot) const { return (m_showWindow >> slot) & 1U; }
    // The slots the bar lists, in slot order.
    std::vector<int> ActiveSlots() const;
    // The position of an active slot among the listed ones; an inactive slot is a fault of
    // the caller.
    int PaneIdx(int slot) const;
    std::uint32_t ActiveMask() const { return m_active; }

private:
    std::uint32_t m_active = 0;
    std::uint32_t m_showWindow = 0;
};

enum MessageKind { Message_Plain, Message_Info, Message_Warning, Message_Error };

// The message pane's text and colour, and the text put aside while progress shows.
class StatusMessage {
public:
    void Set(MessageKind kind, const std::string &text);
    // The framework wrote its own text (a menu prompt) into the pane.
    void Overwritten();
    void BeginProgress();
    void EndProgress();
    MessageKind Kind() const { return m_kind; }
    // What the pane shows: a blank for no text.
    std::string PaneText() const { return m_text.empty() ? " " : m_text; }

private:
    std::string m_text;
    MessageKind m_kind = Message_Plain;
    std::string m_saved;
};

// The progress range and the last percentage the bar was given.
class StatusProgress {
public:
    // lower <= upper is the caller's duty.
    void Start(std::int64_t lower, std::int64_t upper);
    // The new percentage when it differs from the last one sent.
    std::optional<int> Step(std::int64_t position);
    // -1 before the first step.
    int LastPercent() const { return m_lastPercent; }
    static int Percent(std::int64_t position, std::int64_t lower, std::int64_t upper);

private:
    std::int64_t m_lower = 0;
    std::int64_t m_upper = 0;
    int m_lastPercent = -1;
};

enum NetworkState { Network_Inactive = 1, Network_Connected = 2, Network_Busy = 3 };

NetworkState StatusNetwork_State(bool any_active, bool any_busy);
const char *StatusNetwork_ToolTip(NetworkState state);

// The seven fields where the user types a position.
enum PositionField {
    Field_ProgLine,
    Field_Line,
    Field_Col,
    Field_X,
    Field_Y,
    Field_Width,
    Field_Height,
    Field_Count
};

struct PositionFieldDef {
    int id;
    int slot;
    const char *sample;    // the text whose width the field gets
    std::int64_t minimum;  // below 0: a leading "-" may be typed
    std::int64_t maximum;
};

extern const PositionFieldDef kPositionFields[Field_Count];

// Whether the field takes a typed character; `replaces_all` is true while the field is
// empty or its whole text is selected.
bool PositionField_AcceptChar(PositionField field, int ch, bool replaces_all);
// The value of the field's text: digits only (a leading "-" where allowed) within the
// field's range; nothing otherwise.
std::optional<std::int64_t> PositionField_Parse(PositionField field, const std::string &text);
