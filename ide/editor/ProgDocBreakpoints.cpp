// Breakpoint marks of a program document and the global breakpoint records: a record names
// a line by its segment's index and the line's ordinal among the numbered lines of that
// segment, so that it stays right when lines are renumbered.
#include <optional>
#include <string>
#include <vector>

#include "editor/ProgDocCore.h"

void ProgDocCore::CollectSegments()
{
    // Needs the program still loaded, so callers run it before clearing the program. Indexes count
    // from 1 in the program's order; with no program the list stays empty.
    m_segments.clear();
    ProgIter iter(m_program ? m_program->Root() : nullptr, nullptr);
    for (int index = 1; iter.seg != nullptr; ++index) {
        const unsigned first_line = m_program->LineNumber(iter);
        // The first segment is left out when it has no line; later ones stay even then, with
        // first_line 0, and SegmentOf passes over them.
        if (index > 1 || first_line != 0)
            m_segments.push_back({m_program->SegmentName(iter), index, first_line});
        if (!iter.NextSegment())
            break;
    }
}

// The segment whose lines hold the program line number, or none.
const ProgSegment *ProgDocCore::SegmentOf(unsigned prog_line) const
{
    const ProgSegment *found = nullptr;
    for (const ProgSegment &segment : m_segments) {
        if (segment.first_line != 0 && segment.first_line <= prog_line)
            found = &segment;
    }
    return found;
}

// Adds a record for each marked line in a segment and tells whether a mark on the lines was
// removed. Existing records stay, so StoreBreakpoints deletes them first.
bool ProgDocCore::CollectBreakpoints(CfgBreakpoints &list, bool temp_stops)
{
    if (!CfgFileMode_IsProgram(m_mode) || m_path.empty())
        return false;
    const std::uint32_t marks =
        TextLine_BREAKPOINT | (temp_stops ? std::uint32_t{TextLine_TEMPSTOP} : 0u);
    bool changed = false;
    for (TextLine *line = m_text.FirstLine(); line != nullptr; line = line->Next()) {
        if (!line->TestFlag(marks))
            continue;
        const ProgSegment *segment = line->prog_line != 0 ? SegmentOf(line->prog_line) : nullptr;
        // A line without a number, or before the first segment, can't be named by a record, so its
        // mark goes.
        if (segment == nullptr) {
            line->ClearFlag(TextLine_BREAKPOINT);
        } else {
            std::uint16_t ordinal = 0;
            for (TextLine *back = line->Prev(); back != nullptr; back = back->Prev()) {
                if (back->prog_line != 0 && back->prog_line < segment->first_line)
                    break;
                if (back->prog_line != 0)
                    ++ordinal;
            }
            CfgBreakpoint &record = list.Add(m_path, std::uint16_t(segment->index), ordinal);
            record.SetSegmentName(segment->name);
        }
        // Tested before the flag is cleared below, or temporary stops would go unnoticed.
        changed =
            changed || segment == nullptr || (temp_stops && line->TestFlag(TextLine_TEMPSTOP));
        if (temp_stops)
            line->ClearFlag(TextLine_TEMPSTOP);
    }
    return changed;
}

namespace {

// The stored forms of the list's records of a file, in list order.
std::vector<std::string> RecordTexts(const CfgBreakpoints &list, const std::string &path)
{
    std::vector<std::string> texts;
    for (const CfgBreakpoint &record : list.Items())
        if (record.FileName() == path)
            texts.push_back(record.ToText());
    return texts;
}

}  // namespace

// Replaces the file's records by ones made from the marks on its lines. The result tells of
// changed line marks, not of a changed list.
bool ProgDocCore::StoreBreakpoints(CfgBreakpoints &list, bool temp_stops)
{
    if (!CfgFileMode_IsProgram(m_mode) || m_path.empty())
        return false;
    const std::vector<std::string> before = RecordTexts(list, m_path);
    // Erasing the records would lose the resolved path, so it is carried over; of several, the
    // last found goes to every new record of the file.
    std::optional<std::string> runtime_name;
    std::erase_if(list.Items(), [&](const CfgBreakpoint &record) {
        if (record.FileName() != m_path)
            return false;
        if (record.ResolvedPath())
            runtime_name = record.ResolvedPath();
        return true;
    });
    const bool marks_changed = CollectBreakpoints(list, temp_stops);
    for (CfgBreakpoint &record : list.Items())
        if (record.FileName() == m_path)
            record.SetResolvedPath(runtime_name);
    // An unchanged set of records leaves the list's modified state as it was.
    if (RecordTexts(list, m_path) != before)
        list.SetModified(true);
    return marks_changed;
}

// The marked line a record of this file names, or none.
TextLine *ProgDocCore::BreakpointLine(const CfgBreakpoint &record)
{
    if (!CfgFileMode_IsProgram(m_mode) || m_path.empty() || record.FileName() != m_path)
        return nullptr;
    for (const ProgSegment &segment : m_segments)
        if (segment.index == record.Segment())
            return m_text.FindByProgLine(std::uint16_t(segment.first_line), record.Line());
    return nullptr;
}

bool ProgDocCore::ClearBreakpoint(const CfgBreakpoint &record)
{
    TextLine *line = BreakpointLine(record);
    // False when the line had no mark to clear.
    if (!line || !line->TestFlag(TextLine_BREAKPOINT))
        return false;
    line->ClearFlag(TextLine_BREAKPOINT);
    return true;
}

void ProgDocCore::ApplyBreakpoints(CfgBreakpoints &list)
{
    if (!CfgFileMode_IsProgram(m_mode) || m_path.empty())
        return;
    // Sets marks and clears none, so marks already on the lines remain.
    for (const CfgBreakpoint &record : list.Items()) {
        if (record.FileName() != m_path)
            continue;
        if (!record.SegmentName())
            list.SetModified(true);
        for (const ProgSegment &segment : m_segments) {
            if (segment.index != record.Segment())
                continue;
            TextLine *line =
                m_text.FindByProgLine(std::uint16_t(segment.first_line), record.Line());
            if (line != nullptr)
                line->SetFlag(TextLine_BREAKPOINT);
        }
    }
}
