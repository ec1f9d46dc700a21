// The commands that drive a running session, and the stop report each run or step gets back.
#include <memory>

#include "debug/Callstack.h"
#include "debug/DebugHost.h"
#include "debug/DebugState.h"
#include "debug/Debugger.h"
#include "debug/Variables.h"
#include "files/FileAccess.h"
#include "platform/Diag.h"
#include "platform/PathUtil.h"
#include "platform/UserException.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"
#include "shell/CfgBreakpoints.h"

namespace {

// The last file and segment shown at a stop, and the last file that could not be shown
// (so that it is not looked up again at every stop).
struct RememberedLocations {
    // No value until a location has been shown. An empty optional differs from every string, so
    // the first location counts as a new file.
    std::optional<std::string> shown_file;
    std::uint16_t shown_segment = 0;
    std::optional<std::string> unresolved_file;
};

RememberedLocations g_remembered;

SrvQueue &Queue()
{
    KS_ASSERT(DebugQueue);
    return *DebugQueue;
}

bool IsRemoteSession()
{
    return DebugQueue && DebugQueue->GetConn() && !DebugQueue->GetConn()->login.empty();
}

// A transaction on a shared connection to the debug server, with the session's context.
std::unique_ptr<SrvQueue> ServerTransaction()
{
    // Needs a session with a connection; both callers test IsRemoteSession() first.
    // Debug_Cmd_SET_BREAKPT() has already begun its request on the session's queue when it
    // resolves file names, so path questions must travel on a queue of their own.
    SrvConn *conn = Queue().GetConn();
    std::unique_ptr<SrvQueue> queue(SrvConn::Connect(conn->host.c_str(), conn->service.c_str(),
                                                     conn->login.c_str(), conn->password.c_str()));
    if (queue)
        queue->context = DebugState_Context();
    return queue;
}

// Status 0 and the result string of a path request; none for another status.
std::optional<std::string> AskPath(SrvQueue &queue, std::int16_t op, const std::string &path,
                                   bool raw_request)
{
    queue.PutInt16(op);
    // Runtime names travel raw: with raw_request the name sent is the runtime's, otherwise the
    // name that comes back is, so the raw call is on the opposite side each time.
    if (raw_request)
        queue.PutStringRaw(path.c_str());
    else
        queue.PutString(path.c_str());
    queue.Go();
    std::int16_t status = -1;
    queue.GetInt16(status);
    if (status != 0)
        return std::nullopt;
    const char *result = nullptr;
    if (raw_request)
        queue.GetString(result);
    else
        queue.GetStringRaw(result);
    return std::string(result);
}

// The path of a runtime file name in this IDE; empty when there is none. False after a
// transfer failure.
bool ResolveIdePath(const std::string &runtime_name, std::string &path)
{
    path.clear();
    if (!IsRemoteSession()) {
        path = runtime_name;
        DIR_NormalizePath(path);
        return true;
    }
    std::unique_ptr<SrvQueue> queue = ServerTransaction();
    if (!queue)
        return false;
    try {
        if (std::optional<std::string> found =
                AskPath(*queue, SrvOp_SERVER_PATH, runtime_name, true))
            path = queue->GetConn()->host + "://" + *found;
        return true;
    } catch (const UserException &) {
        return false;
    }
}

// The document of a stop that no document remembers; null when none was found or made.
bool FindDocument(const std::string &runtime_name, DebugDoc *&doc)
{
    DebugHost &host = Debug_Host();
    std::string path;
    if (!ResolveIdePath(runtime_name, path))
        return false;
    // An absolute path is looked for among the open documents before it is opened. Otherwise the
    // runtime's copy is read over the session's queue. Without a reader doc stays as the caller
    // set it, null, and the result is still true.
    if (!path.empty() && DIR_IsAbsolutePath(path)) {
        doc = host.FindByPath(path);
        if (!doc)
            doc = host.OpenByPath(path);
    } else if (std::unique_ptr<FileReader> reader = FileReader::OpenDebug(Queue(), runtime_name)) {
        doc = host.OpenDebugCopy(runtime_name, *reader);
    }
    if (doc)
        doc->SetDebugName(runtime_name);
    return true;
}

// Holds the answer for one file name, failures included, so neighbouring breakpoints in the same
// file cost one lookup. Files a, a, b, a cost three.
struct BreakpointLookup {
    std::optional<std::string> file;
    std::optional<std::string> result;
};

void ResolveBreakpoints(CfgBreakpoints &list, BreakpointLookup &last)
{
    for (CfgBreakpoint &record : list.Items()) {
        // A path resolved earlier is kept. A record whose lookup fails stays unresolved, and
        // PutBreakpoints() leaves it out.
        if (record.ResolvedPath())
            continue;
        if (last.file != record.FileName()) {
            std::string name;
            last.file = record.FileName();
            last.result = Debug_GetRuntimeFileName(record.FileName(), name)
                              ? std::optional<std::string>(name)
                              : std::nullopt;
        }
        if (last.result)
            record.SetResolvedPath(last.result);
    }
}

void PutBreakpoints(SrvQueue &queue, const CfgBreakpoints &list)
{
    // The count goes out ahead of the records, so it must use the same test as the loop that sends
    // them: of three records with one unresolved, the count is 2 and two records follow.
    std::int16_t count = 0;
    for (const CfgBreakpoint &record : list.Items())
        count = static_cast<std::int16_t>(count + (record.ResolvedPath() ? 1 : 0));
    queue.PutInt16(count);
    for (const CfgBreakpoint &record : list.Items()) {
        if (!record.ResolvedPath())
            continue;
        queue.PutStringRaw(record.ResolvedPath()->c_str());
        queue.PutInt16(static_cast<std::int16_t>(record.Segment()));
        queue.PutInt16(static_cast<std::int16_t>(record.Line()));
    }
}

void ReadLocation(SrvQueue &queue, DebugLocation &location)
{
    // The reads must follow the order of the fields in the reply. The texts are copied into
    // location, so it stays valid when the queue is reset for the next request.
    const char *file = nullptr;
    const char *texts[3] = {};
    queue.GetStringRaw(file);
    queue.GetUInt16(location.segment);
    queue.GetUInt16(location.line);
    for (const char *&text : texts)
        queue.GetProgramText(text);
    location.file = file;
    location.text1 = texts[0];
    location.text2 = texts[1];
    location.text3 = texts[2];
}

// The variables are read after a stop while their window is open; a parked tree is out of
// date from then on.
bool RefreshVariables()
{
    if (Variables_IsVisible())
        return Variables_ReadTopLevel();
    Variables_MarkOutdated();
    return true;
}

// A stop that cannot be shown leaves no box of its own (the failures that have one showed
// it); the trace says why, for whoever wonders where the stop went.
bool NotShown(const DebugLocation &location, const char *reason)
{
    Diag_Trace('Q', 1, "Debug_ShowLocation() file=\"%s\", segment=%u, line=%u not shown: %s",
               location.file.c_str(), location.segment, location.line, reason);
    return false;
}

// The order matters. The location is part of the stop's reply and must be read before
// Debug_Cmd_CALLSTACK() resets the queue, and Debug_ShowLocation() may ask for the call stack
// window, which has to happen before that command tests whether it is visible.
bool ShowStop()
{
    DebugLocation location;
    return Debug_GetLocation(location) && Debug_ShowLocation(location, true, false) &&
           Debug_Cmd_CALLSTACK();
}

}  // namespace

void DebugState_ForgetLocations()
{
    g_remembered = RememberedLocations{};
}

bool Debug_Cmd_CONT(int mode)
{
    Diag_Trace('Q', 2, "Debug_Cmd_CONT()");
    // Changed breakpoints reach the runtime before it runs on; when that fails, nothing is run.
    if (!Debug_UpdateBreakpoints())
        return false;
    try {
        Queue().Reset();
        Queue().PutInt16(SrvOp_CONT);
        Queue().PutInt16(static_cast<std::int16_t>(mode));
        Queue().PutInt16(Debug_Host().TraceOn() ? 1 : 0);
        Queue().Go();
        // Waits for the stop and throws when it cannot be shown, so false from this command covers
        // a failed display as well as a failed transfer.
        Debug_ReportStop();
        return true;
    } catch (const UserException &) {
        return false;
    }
}

bool Debug_Cmd_BREAK()
{
    Diag_Trace('Q', 2, "Debug_Cmd_BREAK()");
    try {
        // No reply is read here: a run may still be waiting for its own, and the stop that follows
        // is reported by Debug_Cmd_CONT().
        Queue().ResetSend();
        Queue().PutInt16(SrvOp_BREAK);
        Queue().SendOneWay();
        return true;
    } catch (const UserException &) {
        return false;
    }
}

bool Debug_Cmd_CALLSTACK()
{
    Diag_Trace('Q', 2, "Debug_Cmd_CALLSTACK()");
    // Cleared even while the window is hidden, so that the lines of an earlier stop do not remain.
    // A hidden window costs no request.
    Callstack_Clear();
    if (!Callstack_IsVisible())
        return true;
    try {
        Queue().Reset();
        Queue().PutInt16(SrvOp_CALLSTACK);
        Queue().Go();
        Debug_Response(DebugQueue, Debug_Host());
        std::uint16_t count = 0;
        Queue().GetUInt16(count);
        for (std::uint16_t i = 0; i < count; ++i) {
            DebugLocation location;
            // Debug_GetLocation() turns a transfer failure into false, so the result has to be
            // tested. The lines added before a broken entry stay in the window.
            if (!Debug_GetLocation(location))
                return false;
            Callstack_AddLine(location);
        }
        return true;
    } catch (const UserException &) {
        return false;
    }
}

bool Debug_Cmd_SET_BREAKPT()
{
    Diag_Trace('Q', 2, "Debug_Cmd_SET_BREAKPT()");
    DebugHost &host = Debug_Host();
    bool ok = true;
    try {
        Queue().Reset();
        Queue().PutInt16(SrvOp_SET_BREAKPT);
        // The records of the open documents join the list only for this request. They must be in
        // before paths are resolved and counted, and they are dropped on the failure path too.
        host.CollectBreakpointsAll();
        BreakpointLookup last;
        ResolveBreakpoints(host.Breakpoints(), last);
        PutBreakpoints(Queue(), host.Breakpoints());
        host.DropBreakpointRecordsAll();
        Queue().Go();
        Debug_Response(DebugQueue, host);
    } catch (const UserException &) {
        host.DropBreakpointRecordsAll();
        ok = false;
    }
    return ok;
}

bool Debug_UpdateBreakpoints()
{
    CfgBreakpoints &list = Debug_Host().Breakpoints();
    if (!list.NeedsResend()) {
        Debug_Host().ClearExecLineAll();
        return true;
    }
    list.ClearResend();
    return Debug_Cmd_SET_BREAKPT();
}

void Debug_ReportStop()
{
    Debug_Response(DebugQueue, Debug_Host());
    // A stop shown only in part leaves the variables of the stop before.
    if (!ShowStop()) {
        Variables_MarkOutdated();
        throw UserException();
    }
    if (!RefreshVariables())
        throw UserException();
}

bool Debug_GetLocation(DebugLocation &location)
{
    try {
        ReadLocation(Queue(), location);
    } catch (const UserException &) {
        return false;
    }
    Diag_Trace('Q', 2, "Debug_GetLocation() file=\"%s\", segment=%u, line=%u",
               location.file.c_str(), location.segment, location.line);
    return true;
}

bool Debug_ShowLocation(const DebugLocation &location, bool stop, bool from_list)
{
    DebugHost &host = Debug_Host();
    DebugDoc *doc = host.FindByDebugName(location.file);
    if (!doc && g_remembered.unresolved_file != location.file) {
        g_remembered.unresolved_file.reset();
        if (!FindDocument(location.file, doc))
            return NotShown(location, "its file could not be looked up on the server");
    }
    // Both are compared before g_remembered is updated at the end. Moving from segment 3 to
    // segment 4 of one file clears the variables but does not by itself activate the view; a new
    // file does both.
    const bool file_changed = g_remembered.shown_file != location.file;
    const bool segment_changed = g_remembered.shown_segment != location.segment;
    if (stop)
        host.ClearExecLineAll();
    if (file_changed || segment_changed)
        Variables_Clear();
    if (doc) {
        g_remembered.unresolved_file.reset();
        if (!doc->GoToLocation(location.segment, location.line, stop, file_changed || from_list))
            return NotShown(location, "the program has no such segment");
    } else {
        Diag_Trace('Q', 2, "Debug_ShowLocation() no program holds \"%s\": the call stack shows it",
                   location.file.c_str());
        g_remembered.unresolved_file = location.file;
        if (stop)
            Callstack_Show(true);
    }
    // Reached when a document showed the location or the call stack stands in for it. After
    // NotShown() the earlier values stay, and the next location is compared with those.
    g_remembered.shown_file = location.file;
    g_remembered.shown_segment = location.segment;
    return true;
}

bool Debug_GetRuntimeFileName(const std::string &path, std::string &name)
{
    if (!DebugQueue)
        return false;
    const bool remote_path = DIR_IsRemotePath(path);
    // Without a remote session the runtime's name is the path itself, and a remote path is
    // refused. A remote session is the reverse: only a remote path will do, and its server part is
    // what gets translated.
    if (!IsRemoteSession()) {
        name = path;
        return !remote_path;
    }
    std::optional<std::string> server_path = DIR_GetRemotePart(path);
    if (!remote_path || !server_path)
        return false;
    std::unique_ptr<SrvQueue> queue = ServerTransaction();
    if (!queue)
        return false;
    try {
        std::optional<std::string> found = AskPath(*queue, SrvOp_RUNTIME_PATH, *server_path, false);
        if (found)
            name = *found;
        return found.has_value();
    } catch (const UserException &) {
        return false;
    }
}
