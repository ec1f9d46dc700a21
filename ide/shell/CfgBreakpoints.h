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
    CfgBreakpoint(std::string fileName, uint16_t segment, uint16_t line);

    const std::string &FileName() const { return fileName_; }
    // The same file as the runtime names it, filled in by the debugger; never stored.
    const std::optional<std::string> &ResolvedPath() const { return resolvedPath_; }
    const std::optional<std::string> &SegmentName() const { return segmentName_; }
    uint16_t Segment() const { return segment_; }
    uint16_t Line() const { return line_; }

    void SetResolvedPath(std::optional<std::string> path) { resolvedPath_ = std::move(path); }
    void SetSegmentName(std::optional<std::string> name) { segmentName_ = std::move(name); }

    // The stored form: file name, ';', the segment name and ';' when there is one, then
    // segment and line in hexadecimal, as in "main.prog;CALC;0x2,0x5".
    std::string ToText() const;
    // Whether this entry sorts after other: by file name bytes, then segment, then line.
    bool SortsAfter(const CfgBreakpoint &other) const;

private:
    std::string fileName_;
    std::optional<std::string> resolvedPath_;
    std::optional<std::string> segmentName_;
    uint16_t segment_;
    uint16_t line_;
};

class CfgBreakpoints {
public:
    using List = std::list<CfgBreakpoint>;

    // Inserts at the sorted place, before any equal entry.
    CfgBreakpoint &Add(std::string fileName, uint16_t segment, uint16_t line);
    void Remove(const CfgBreakpoint &breakpoint);
    // Empties the list and clears the modified flag (resend stays as it is).
    void RemoveAll();

    const List &Items() const { return items_; }
    List &Items() { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }

    // True sets both modified and resend; false clears modified only.
    void SetModified(bool modified);
    bool IsModified() const { return modified_; }
    bool NeedsResend() const { return resend_; }
    void ClearResend() { resend_ = false; }

    void Load();
    // Writes the list when it was modified.
    void Save();

private:
    List items_;
    bool modified_ = false;
    bool resend_ = false;
};
