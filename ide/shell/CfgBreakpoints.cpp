#include "shell/CfgBreakpoints.h"

#include "shell/CfgRegistry.h"

#include <limits>

namespace {

constexpr const char kSection[] = "Breakpoints";

bool FitsSixteenBits(int32_t value)
{
    return value >= 0 && value <= std::numeric_limits<uint16_t>::max();
}

// Parses one stored entry into the list; malformed texts are skipped.
void LoadEntry(CfgBreakpoints &list, const std::string &text)
{
    size_t last = text.rfind(';');
    if (last == std::string::npos)
        return;
    std::string head = text.substr(0, last);
    std::string_view tail = std::string_view(text).substr(last + 1);
    std::string segmentName;
    size_t previous = head.rfind(';');
    if (previous != std::string::npos) {
        segmentName = head.substr(previous + 1);
        head.resize(previous);
    }
    int32_t segment = 0, line = 0;
    if (!Cfg_ParseHex(tail, segment) || !Cfg_ParseHex(tail, line) ||
        !FitsSixteenBits(segment) || !FitsSixteenBits(line))
        return;
    CfgBreakpoint &breakpoint =
        list.Add(head, static_cast<uint16_t>(segment), static_cast<uint16_t>(line));
    if (!segmentName.empty())
        breakpoint.SetSegmentName(segmentName);
}

} // namespace

CfgBreakpoint::CfgBreakpoint(std::string fileName, uint16_t segment, uint16_t line)
    : fileName_(std::move(fileName)), segment_(segment), line_(line)
{
}

std::string CfgBreakpoint::ToText() const
{
    std::string text = fileName_ + ";";
    // A file name with ';' of its own needs the segment field, even empty, to be read back.
    if (segmentName_ || fileName_.find(';') != std::string::npos)
        text += segmentName_.value_or("") + ";";
    return text + Cfg_FormatHex(segment_) + "," + Cfg_FormatHex(line_);
}

bool CfgBreakpoint::SortsAfter(const CfgBreakpoint &other) const
{
    int order = fileName_.compare(other.fileName_);
    if (order != 0)
        return order > 0;
    if (segment_ != other.segment_)
        return segment_ > other.segment_;
    return line_ > other.line_;
}

CfgBreakpoint &CfgBreakpoints::Add(std::string fileName, uint16_t segment, uint16_t line)
{
    CfgBreakpoint entry(std::move(fileName), segment, line);
    auto position = items_.end();
    while (position != items_.begin() && !entry.SortsAfter(*std::prev(position)))
        --position;
    return *items_.insert(position, std::move(entry));
}

void CfgBreakpoints::Remove(const CfgBreakpoint &breakpoint)
{
    items_.remove_if([&](const CfgBreakpoint &entry) { return &entry == &breakpoint; });
}

void CfgBreakpoints::RemoveAll()
{
    items_.clear();
    modified_ = false;
}

void CfgBreakpoints::SetModified(bool modified)
{
    modified_ = modified;
    if (modified)
        resend_ = true;
}

void CfgBreakpoints::Load()
{
    RemoveAll();
    for (int index = 0, count = Cfg_GetListCount(kSection); index < count; ++index)
        LoadEntry(*this, Cfg_ListItemName(Cfg_GetListItemKey(kSection, index)));
}

void CfgBreakpoints::Save()
{
    if (!modified_)
        return;
    CfgWriteBatch batch;
    Cfg_ClearList(kSection);
    for (const CfgBreakpoint &entry : items_)
        Cfg_AppendListItem(kSection, entry.ToText());
    modified_ = false;
}
