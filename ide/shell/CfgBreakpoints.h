// The one breakpoint list of all program files, sorted by file name (byte order), segment and
// line. It is written to the profile only when modified; resend tells the debugger that the
// runtime must be sent the list again.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>

class CfgBreakpoint {
public:
    CfgBreakpoint(std::string file_name, uint16_t segment, uint16_t line);

    const std::string &FileName() const { return m_fileName; }
    // The same file as the runtime names it, filled in by the debugger; never stored.
    const std::optional<std::string> &ResolvedPath() const { return m_resolvedPath; }
    const std::optional<std::string> &SegmentName() const { return m_segmentName; }
    uint16_t Segment() const { return m_segment; }
    uint16_t Line() const { return m_line; }

    void SetResolvedPath(std::optional<std::string> path) { m_resolvedPath = std::move(path); }
    void SetSegmentName(std::optional<std::string> name) { m_segmentName = std::move(name); }

    // The stored form: file name, ';', the segment name and ';' when there is one, then
    // segment and line in hexadecimal, as in "main.prog;CALC;0x2,0x5".
    std::string ToText() const;
    // Whether this entry sorts after other: by file name bytes, then segment, then line.
    bool SortsAfter(const CfgBreakpoint &other) const;

private:
    std::string m_fileName;
    std::optional<std::string> m_resolvedPath;
    std::optional<std::string> m_segmentName;
    uint16_t m_segment;
    uint16_t m_line;
};

class CfgBreakpoints {
public:
    using List = std::list<CfgBreakpoint>;

    // Inserts at the sorted place, before any equal entry.
    CfgBreakpoint &Add(std::string file_name, uint16_t segment, uint16_t line);
    void Remove(const CfgBreakpoint &breakpoint);
    // Empties the list and clears the modified flag (resend stays as it is).
    void RemoveAll();

    const List &Items() const { return m_items; }
    List &Items() { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }

    // True sets both modified and resend; false clears modified only.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    bool NeedsResend() const { return m_resend; }
    void ClearResend() { m_resend = false; }

    void Load();
    // Writes the list when it was modified.
    void Save();

private:
    List m_items;
    bool m_modified = false;
    bool m_resend = false;
};
