// What the debugger needs from the rest of the IDE: the program documents, the Debug tab,
// the breakpoint list, the status bar and the main window. The window layer provides it;
// tests provide their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "debug/DebugResponse.h"

class CfgBreakpoints;
class FileReader;

// A program document as the debugger sees it.
class DebugDoc {
public:
    virtual ~DebugDoc() = default;
    // The file name the runtime uses for this document, once known.
    virtual void SetDebugName(const std::string &runtime_name) = 0;
    // Selects the segment in the browse tree and goes to the line within it; false when the
    // segment has no item there. mark: the line becomes the current statement and the main
    // window comes to the front; activate: the document's view is activated.
    virtual bool GoToLocation(std::uint16_t segment, std::uint16_t line, bool mark,
                              bool activate) = 0;
};

// The program document in the foreground, for "Execute current window".
struct DebugActiveProgram {
    bool exists = false;
    bool program_mode = false;  // the document is in a program file mode
    std::string path;
};

class DebugHost : public DebugOutputSink {
public:
    virtual int CurrentSession() = 0;
    virtual bool TraceOn() = 0;
    virtual CfgBreakpoints &Breakpoints() = 0;

    virtual DebugDoc *FindByDebugName(const std::string &runtime_name) = 0;
    virtual DebugDoc *FindByPath(const std::string &path) = 0;
    virtual DebugDoc *OpenByPath(const std::string &path) = 0;
    // A new read-only document holding the runtime's copy of the file; null when none
    // could be made (the reader's data is used up by then).
    virtual DebugDoc *OpenDebugCopy(const std::string &runtime_name, FileReader &reader) = 0;
    virtual void ClearExecLineAll() = 0;
    // The breakpoint records of the open documents' line marks join the list, and leave it.
    virtual void CollectBreakpointsAll() = 0;
    virtual void DropBreakpointRecordsAll() = 0;

    virtual DebugActiveProgram ActiveProgram() = 0;
    // Saves the foreground document when modified; false when the save failed.
    virtual bool SaveActiveProgram() = 0;

    virtual void ClearDebugTab() = 0;
    // Neither the tab nor the output waiting for it holds text.
    virtual bool DebugTabEmpty() = 0;
    virtual void ShowWarning(const char *text) = 0;
    virtual void BringMainWindowToFront() = 0;

protected:
    ~DebugHost() = default;
};

// The debugger works with this host from now on.
void Debug_SetHost(DebugHost *host);
DebugHost &Debug_Host();
