/*
 * Keeps the pane and position-field tables and the rules that work on them. A slot number is at
 * once a row of kStatusPanes and a bit in the two masks of StatusPanes, so a pane's place in the
 * bar is counted from the active slots before it. Message and progress state live in small objects
 * of their own, while the network and field functions depend only on their arguments and the
 * tables. Nothing is drawn here: ShowPane and Step report whether something changed, and the
 * caller updates the window.
 */
#include "shell/StatusPanes.h"

#include <cstdint>
#include <limits>

#include "platform/Diag.h"

namespace {

constexpr unsigned kLabel = PaneStyle_NoBorders;
constexpr unsigned kIndicator = PaneStyle_CarriedOver;
constexpr std::int64_t kLineMaximum = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kProgLineMaximum = 32767;  // program lines are 1 to 32767
constexpr std::int64_t kCoordMaximum = std::numeric_limits<std::int32_t>::max();

std::uint32_t Bit(int slot)
{
    // The slot must stay below 32, the width of the masks; the 22 slots fit.
    return 1U << slot;
}

bool IsDigit(int ch)
{
    return ch >= '0' && ch <= '9';
}

}  // namespace

// The rows stand in the order of StatusSlot, so a new slot needs its row at the same place. Row 4,
// for example, is Slot_ProgLine with id 59158.
const StatusPaneDef kStatusPanes[Slot_Count] = {
    {0, "", 0, PaneStyle_NoBorders | PaneStyle_Stretch, false},
    {0, "", 0, PaneStyle_Normal, false},
    {0, nullptr, 0, PaneStyle_NoBorders | PaneStyle_Stretch, true},
    {59157, "Line Number:", 0, kLabel, false},
    {59158, nullptr, 0, PaneStyle_Normal, true},
    {59145, "Line:", 0, kLabel, false},
    {59147, nullptr, 0, PaneStyle_Normal, true},
    {59146, "Col:", 0, kLabel, false},
    {59148, nullptr, 0, PaneStyle_Normal, true},
    {59162, "X:", 0, kLabel, false},
    {59163, nullptr, 0, PaneStyle_Normal, true},
    {59164, "Y:", 0, kLabel, false},
    {59165, nullptr, 0, PaneStyle_Normal, true},
    {59166, "Width:", 0, kLabel, false},
    {59167, nullptr, 0, PaneStyle_Normal, true},
    {59168, "Height:", 0, kLabel, false},
    {59169, nullptr, 0, PaneStyle_Normal, true},
    {59140, "OVR", 0, kIndicator, false},
    {59137, "CAP", 0, kIndicator, false},
    {59138, "NUM", 0, kIndicator, false},
    {59150, nullptr, 10, PaneStyle_Disabled | PaneStyle_NoBorders, true},
    {59144, "RUN", 0, kIndicator, false},
};

// The rows follow PositionField, which indexes them. Each id repeats the one in the kStatusPanes
// row of the same slot, so the two must change together.
const PositionFieldDef kPositionFields[Field_Count] = {
    {59158, Slot_ProgLine, "000000", 1, kProgLineMaximum},
    {59147, Slot_Line, "000000", 1, kLineMaximum},
    {59148, Slot_Col, "0000", 1, kLineMaximum},
    {59163, Slot_X, "0000", -kCoordMaximum, kCoordMaximum},
    {59165, Slot_Y, "0000", -kCoordMaximum, kCoordMaximum},
    {59167, Slot_Width, "0000", 0, kCoordMaximum},
    {59169, Slot_Height, "0000", 0, kCoordMaximum},
};

bool StatusPanes::ShowPane(int slot, bool show, bool show_window)
{
    // A slot already in the wanted state returns before its window bit is touched, so show_window
    // counts only when a hidden slot becomes active.
    if (show == IsActive(slot))
        return false;
    if (show) {
        m_active |= Bit(slot);
        m_showWindow = show_window ? m_showWindow | Bit(slot) : m_showWindow & ~Bit(slot);
    } else {
        // The window bit keeps its old value here; the next showing sets it afresh.
        m_active &= ~Bit(slot);
    }
    return true;
}

std::vector<int> StatusPanes::ActiveSlots() const
{
    std::vector<int> slots;
    for (int slot = 0; slot < Slot_Count; ++slot)
        if (IsActive(slot))
            slots.push_back(slot);
    return slots;
}

int StatusPanes::PaneIdx(int slot) const
{
    if (!IsActive(slot))
        Sys_AssertFailed("!\"CKsStatusBar::PaneIdx() pane is inactive\"", __FILE__, __LINE__);
    int index = 0;
    // With slots 0, 3 and 4 active, slot 4 has two active slots before it and gets index 2.
    for (int before = 0; before < slot; ++before)
        index += IsActive(before) ? 1 : 0;
    return index;
}

void StatusMessage::Set(MessageKind kind, const std::string &text)
{
    m_text = text;
    // An empty text drops the kind too, so no colour outlives its message.
    m_kind = text.empty() ? Message_Plain : kind;
}

void StatusMessage::Overwritten()
{
    m_text.clear();
    m_kind = Message_Plain;
}

void StatusMessage::BeginProgress()
{
    // The text must be saved before Overwritten clears it. The kind is not saved, so an error
    // message comes back after the progress as a plain one.
    m_saved = m_text;
    Overwritten();
}

void StatusMessage::EndProgress()
{
    Set(Message_Plain, m_saved);
    m_saved.clear();
}

void StatusProgress::Start(std::int64_t lower, std::int64_t upper)
{
    KS_ASSERT(lower <= upper);
    m_lower = lower;
    m_upper = upper;
    // No percentage is -1, so the first Step after Start reports a value even when it is 0.
    m_lastPercent = -1;
}

std::optional<int> StatusProgress::Step(std::int64_t position)
{
    const int percent = Percent(position, m_lower, m_upper);
    if (percent == m_lastPercent)
        return std::nullopt;
    m_lastPercent = percent;
    return percent;
}

// The product is taken in 64 bits: a 32-bit one overflows past 21 million.
int StatusProgress::Percent(std::int64_t position, std::int64_t lower, std::int64_t upper)
{
    // The last position of a half-open range counts as done: from 0 to 200, position 50 gives 25
    // and position 199 gives 100. This test comes before the one for 0, so in the range 0 to 1
    // position 0 is already 100.
    if (position >= upper - 1)
        return 100;
    if (position <= lower || upper == lower)
        return 0;
    return static_cast<int>((position - lower) * 100 / (upper - lower));
}

NetworkState StatusNetwork_State(bool any_active, bool any_busy)
{
    // Without an active connection the busy flag is ignored.
    if (!any_active)
        return Network_Inactive;
    return any_busy ? Network_Busy : Network_Connected;
}

const char *StatusNetwork_ToolTip(NetworkState state)
{
    switch (state) {
    case Network_Connected: return "Network Status: CONNECTED (click to disconnect)";
    case Network_Busy: return "Network Status: BUSY";
    case Network_Inactive: break;
    }
    return "Network Status: INACTIVE";
}

bool PositionField_AcceptChar(PositionField field, int ch, bool replaces_all)
{
    if (IsDigit(ch))
        return true;
    // Only X and Y have a minimum below 0. The minus must replace the whole content, which keeps
    // it at the front of the text.
    return ch == '-' && kPositionFields[field].minimum < 0 && replaces_all;
}

std::optional<std::int64_t> PositionField_Parse(PositionField field, const std::string &text)
{
    const PositionFieldDef &def = kPositionFields[field];
    const bool negative = def.minimum < 0 && !text.empty() && text[0] == '-';
    const size_t first = negative ? 1 : 0;
    // An empty text or a lone "-" holds no number.
    if (text.size() == first)
        return std::nullopt;
    std::int64_t value = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps the value far from 64-bit overflow, however long the
        // text. For the program line, "32768" is refused at its last digit. A negative number is
        // held to the same magnitude, which suits the symmetric range of X and Y.
        if (value > def.maximum)
            return std::nullopt;
    }
    const std::int64_t result = negative ? -value : value;
    // This refuses "0" in the line and column fields, whose minimum is 1.
    if (result < def.minimum)
        return std::nullopt;
    return result;
}
