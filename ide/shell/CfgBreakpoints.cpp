/*
 * Holds breakpoints in sorted order and converts them to and from the text entries of a profile
 * section. Load parses each entry and inserts it through Add, and Save writes the whole list back,
 * but only after SetModified(true). Add and Remove do not touch the modified flag themselves, so
 * code that edits the list must set it or the change is not saved.
 */
#include "shell/CfgBreakpoints.h"

#include "shell/CfgRegistry.h"

#include <limits>

namespace {

constexpr const char kSection[] = "Breakpoints";

bool FitsSixteenBits(int32_t value)
{
    // Checked before the casts to uint16_t, where 65536 would turn into 0.
    return value >= 0 && value <= std::numeric_limits<uint16_t>::max();
}

// Parses one stored entry into the list; malformed texts are skipped.
void LoadEntry(CfgBreakpoints &list, const std::string &text)
{
    // Split from the right, since a file name may contain ';'. For "main.prog;CALC;0x2,0x5" the
    // tail is "0x2,0x5", then the segment name is "CALC" and the head shrinks to "main.prog".
    size_t last = text.rfind(';');
    if (last == std::string::npos)
        return;
    std::string head = text.substr(0, last);
    std::string_view tail = std::string_view(text).substr(last + 1);
    std::string segment_name;
    size_t previous = head.rfind(';');
    if (previous != std::string::npos) {
        segment_name = head.substr(previous + 1);
        head.resize(previous);
    }
    int32_t segment = 0, line = 0;
    if (!Cfg_ParseHex(tail, segment) || !Cfg_ParseHex(tail, line) || !FitsSixteenBits(segment) ||
        !FitsSixteenBits(line))
        return;
    CfgBreakpoint &breakpoint =
        list.Add(head, static_cast<uint16_t>(segment), static_cast<uint16_t>(line));
    // An empty field only marks where the file name ends, so no segment name is set.
    if (!segment_name.empty())
        breakpoint.SetSegmentName(segment_name);
}

}  // namespace

CfgBreakpoint::CfgBreakpoint(std::string file_name, uint16_t segment, uint16_t line)
    : m_fileName(std::move(file_name)), m_segment(segment), m_line(line)
{
}

std::string CfgBreakpoint::ToText() const
{
    std::string text = m_fileName + ";";
    // A file name with ';' of its own needs the segment field, even empty, to be read back.
    if (m_segmentName || m_fileName.find(';') != std::string::npos)
        text += m_segmentName.value_or("") + ";";
    return text + Cfg_FormatHex(m_segment) + "," + Cfg_FormatHex(m_line);
}

bool CfgBreakpoint::SortsAfter(const CfgBreakpoint &other) const
{
    int order = m_fileName.compare(other.m_fileName);
    if (order != 0)
        return order > 0;
    if (m_segment != other.m_segment)
        return m_segment > other.m_segment;
    return m_line > other.m_line;
}

CfgBreakpoint &CfgBreakpoints::Add(std::string file_name, uint16_t segment, uint16_t line)
{
    CfgBreakpoint entry(std::move(file_name), segment, line);
    // Searching from the end makes loading an already sorted list cheap: one comparison places
    // each distinct entry.
    auto position = m_items.end();
    while (position != m_items.begin() && !entry.SortsAfter(*std::prev(position)))
        --position;
    // List nodes do not move, so the reference stays valid until that entry is removed.
    return *m_items.insert(position, std::move(entry));
}

void CfgBreakpoints::Remove(const CfgBreakpoint &breakpoint)
{
    // Matches by address, not by value, so of two equal entries only the given one goes; a copy of
    // an entry removes nothing.
    m_items.remove_if([&](const CfgBreakpoint &entry) { return &entry == &breakpoint; });
}

void CfgBreakpoints::RemoveAll()
{
    m_items.clear();
    m_modified = false;
}

void CfgBreakpoints::SetModified(bool modified)
{
    m_modified = modified;
    if (modified)
        m_resend = true;
}

void CfgBreakpoints::Load()
{
    RemoveAll();
    for (const std::string &item_key : Cfg_GetListItemKeys(kSection))
        LoadEntry(*this, Cfg_ListItemName(item_key));
}

void CfgBreakpoints::Save()
{
    if (!m_modified)
        return;
    std::vector<std::string> texts;
    for (const CfgBreakpoint &entry : m_items)
        texts.push_back(entry.ToText());
    Cfg_WriteList(kSection, texts);
    m_modified = false;
}
