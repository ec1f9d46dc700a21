// Starting and ending debug sessions.
#include <cstring>
#include <memory>
#include <utility>

#include "debug/Callstack.h"
#include "debug/DebugHost.h"
#include "debug/DebugLocal.h"
#include "debug/DebugState.h"
#include "debug/Debugger.h"
#include "debug/Variables.h"
#include "editor/RecordLists.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "platform/SysUtil.h"
#include "platform/UserException.h"
#include "server/PswdCipher.h"
#include "server/ServerInfo.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"
#include "shell/CfgBreakpoints.h"
#include "shell/CfgRegistry.h"
#include "shell/DebugArgs.h"

// This pointer owns the session's queue: Debug_StartLocal and Debug_StartRemote store a new one
// here, and Debug_DeleteQueue sets it back to null and destroys the object.
SrvQueue *DebugQueue = nullptr;

namespace {

constexpr const char *kDefaultRuntime = "kestcore";

// Not owned. Debug_SetHost has to store it before anything here runs, since Debug_Host asserts
// that it is set.
DebugHost *g_host = nullptr;
// Set by Debug_StartSession and copied into the queue's context by the local and remote starts, so
// it must be stored before either of them runs.
const void *g_context = nullptr;

void Warn(const char *text, const char *caption)
{
    MsgBox_Show(text, caption, MsgBox_Ok | MsgBox_IconWarning);
}

void Inform(const char *text, const char *caption)
{
    MsgBox_Show(text, caption, MsgBox_Ok | MsgBox_IconInformation);
}

void WarnNoSetup()
{
    Warn("Please setup your Debug Session Parameters\nin the Application Properties\n"
         "before you start a Debug Session.",
         "Debug Session [1]");
}

// The environment words of the text, each expanded after the split.
std::vector<std::string> ExpandedWords(const std::string &text, const char *host, const char *login)
{
    std::vector<std::string> words;
    DebugArgs::SplitWords(text, words);
    // Expansion comes after the split so that a replaced variable whose value holds blanks stays
    // inside its one word.
    for (std::string &word : words)
        word = Debug_ExpandVars(word, host, login);
    return words;
}

std::vector<std::string> LocalEnvironment(const std::string &text)
{
    DebugArgs args;
    args.PutEnv(nullptr);
    // Host and login are null because a local session has no server entry to take them from.
    for (const std::string &word : ExpandedWords(text, nullptr, nullptr))
        args.PutEnv(word.c_str());
    return args.BuildEnvironment("");
}

// The runtime program: the setting, a relative value taken in the bin directory.
std::optional<std::string> RuntimeProgram()
{
    // The bin directory is required even when the setting turns out to be an absolute path that
    // does not use it.
    const char *bin = Sys_GetBinDir();
    if (!bin) {
        Diag_GeneralFailure("The Kestrel runtime has not been properly setup.\n"
                            "Please execute the Kestrel runtime setup program.");
        return std::nullopt;
    }
    // An empty setting becomes "kestcore", which has no leading slash and is therefore joined to
    // the bin directory. This replacement also guarantees that program[0] below is a real
    // character.
    std::string program = Cfg_GetString("Runtime", "LocalProgram");
    if (program.empty())
        program = kDefaultRuntime;
    if (program[0] == '/')
        return program;
    std::string path = bin;
    DIR_NormalizePath(path);
    DIR_JoinPath(path, program);
    return path;
}

// One reason to refuse the foreground program: when failed is true, the text and caption are shown
// and the start is given up.
struct FileCheck {
    bool failed;
    const char *text;
    const char *caption;
};

// "Execute current window": the foreground program's path without its extension.
std::optional<std::string> CurrentFileArgument()
{
    DebugHost &host = Debug_Host();
    const char *required = "This command requires a program window in the foreground.\n"
                           "This is neccessary since the \"Execute current window\"\n"
                           "option is active for the current debug session.\n";
    DebugActiveProgram active = host.ActiveProgram();
    if (!active.exists || !active.program_mode) {
        Inform(required, "Local Debug Session [10]");
        return std::nullopt;
    }
    if (!host.SaveActiveProgram())
        return std::nullopt;
    // The state is read again after the save, so that the checks and the returned path describe
    // the program as it was saved, not as it was before.
    active = host.ActiveProgram();
    // All three conditions are evaluated while the array is built; the order of the rows decides
    // which message is shown when more than one has failed.
    const FileCheck checks[] = {
        {!active.exists || !active.program_mode,
         "The foreground window dows not contain a program file.\n"
         "This is neccessary since the \"Execute current window\"\n"
         "option is active for the current debug session.\n",
         "Local Debug Session [11]"},
        {DIR_IsRemotePath(active.path),
         "The program file in the foreground window\nis located at a remote server.\n"
         "The \"Execute current window\" option currently\ncannot deal with remote servers.\n"
         "Please save the file with a local file name.\n",
         "Local Debug Session [12]"},
        {!DIR_IsProgFile(active.path),
         "The file name of the program in the foreground window\n"
         "does not have a .PROG file extension.\n"
         "To use the \"Execute current window\" option with this\n"
         "program, please save the file with a .PROG file extension.\n",
         "Local Debug Session [13]"},
    };
    for (const FileCheck &check : checks) {
        if (check.failed) {
            Inform(check.text, check.caption);
            return std::nullopt;
        }
    }
    return DIR_StripExtension(active.path);
}

// Waits for the runtime's first message and reads it: the whole stop report for a step,
// else only its debug response.
void ReadFirstMessage(bool step)
{
    // A local start sends no request of its own, so Continue stands where the remote start calls
    // Go. The flag is set before any part of the message is read.
    DebugQueue->flags |= SrvQueue_CONVERT;
    DebugQueue->Continue();
    if (step)
        Debug_ReportStop();
    else
        Debug_Response(DebugQueue, Debug_Host());
}

// Collects everything the spawn needs before a queue exists, so a false result leaves the caller
// nothing to clean up.
bool FillLocalStart(const DebugINFO &session, DebugLocalStart &start)
{
    std::optional<std::string> program = RuntimeProgram();
    if (!program)
        return false;
    start.program = *program;
    if (session.appendCurrentFile) {
        std::optional<std::string> file = CurrentFileArgument();
        if (!file)
            return false;
        start.current_file = *file;
    }
    // An empty command is accepted when the current file supplies the program: "" with
    // "/work/main" passes, while both empty leads to the setup warning.
    if (session.command.empty() && start.current_file.empty()) {
        WarnNoSetup();
        return false;
    }
    DebugArgs::SplitWords(session.command, start.command_words);
    start.environment = LocalEnvironment(session.environment);
    start.start_directory = session.startDirectory;
    start.show_console = !session.hideLocalKestCORE;
    return true;
}

// The queue must already be listening, because its host and service form the address the runtime
// connects back to: host "h" and service "5000" give "h:5000". On failure the queue is deleted, so
// that DebugQueue is null again as Debug_StartSession demands.
bool SpawnRuntime(DebugLocalStart &start)
{
    SrvConn *conn = DebugQueue->GetConn();
    start.address = conn->host + ":" + conn->service;
    // Selects between the two messages below; the error code itself is passed to the box in both
    // cases.
    bool pipe_failed = false;
    const int error = DebugLocal_Spawn(start, pipe_failed);
    if (error == 0)
        return true;
    if (pipe_failed) {
        Sys_ErrorBox(error,
                     "The local KestCORE process cannot be started:\n"
                     "Failed to redirect stdin/stdout/stderr.\n",
                     "Local Debug Session [14]", MsgBox_Ok | MsgBox_IconError);
    } else {
        std::string text = "The local KestCORE process cannot be started.\nExecutable File: \"" +
                           start.program + "\".\n";
        Sys_ErrorBox(error, text.c_str(), "Local Debug Session [15]", MsgBox_Ok | MsgBox_IconError);
    }
    Debug_DeleteQueue();
    return false;
}

// Loads the stored sessions anew on each call and returns a copy of the selected one. A negative
// index means none is selected; an index past the end is a selection the list no longer covers.
// With three sessions, 2 is accepted and 3 gives the second warning.
std::optional<DebugINFO> CurrentSessionEntry()
{
    const int current = Debug_Host().CurrentSession();
    if (current < 0) {
        WarnNoSetup();
        return std::nullopt;
    }
    std::vector<DebugINFO> sessions = Debug_LoadSessions();
    if (current >= static_cast<int>(sessions.size())) {
        Warn("Please check your Debug Session Parameters\nin the Application Properties,\n"
             "the selected debug session seems to be invalid.",
             "Debug Session [2]");
        return std::nullopt;
    }
    return sessions[static_cast<std::size_t>(current)];
}

// The count goes first so that the receiver knows how many strings follow: {"main", "-v"} is sent
// as 2, "main", "-v", and an empty list as a lone 0.
void PutWords(SrvQueue &queue, const std::vector<std::string> &words)
{
    queue.PutInt16(static_cast<std::int16_t>(words.size()));
    for (const std::string &word : words)
        queue.PutString(word.c_str());
}

}  // namespace

// Keeps the bare pointer, so the host must outlive its use by the debugger.
void Debug_SetHost(DebugHost *host)
{
    g_host = host;
}

DebugHost &Debug_Host()
{
    KS_ASSERT(g_host);
    return *g_host;
}

const void *DebugState_Context()
{
    return g_context;
}

void Debug_ResetState()
{
    Debug_Host().ClearDebugTab();
    Variables_Clear();
    Callstack_Clear();
    DebugState_ForgetLocations();
}

// Starts the selected session and then sends it the breakpoints; a null result means that no
// session is left running. It may be called only while DebugQueue is null.
SrvQueue *Debug_StartSession(const void *context, bool step)
{
    KS_ASSERT(!DebugQueue);
    g_context = context;
    Debug_ResetState();
    std::optional<DebugINFO> session = CurrentSessionEntry();
    if (!session)
        return nullptr;
    // Index 0 stands for the local runtime, so servers count from 1 in the session entry and from
    // 0 in the server list: serverIndex 3 selects list entry 2.
    SrvQueue *queue = session->serverIndex == 0 ? Debug_StartLocal(step)
                                                : Debug_StartRemote(session->serverIndex - 1, step);
    if (!queue)
        return nullptr;
    CfgBreakpoints &breakpoints = Debug_Host().Breakpoints();
    breakpoints.ClearResend();
    // Runtime names found for an earlier session may name other files in this one.
    for (CfgBreakpoint &record : breakpoints.Items())
        record.SetResolvedPath(std::nullopt);
    // A session without its breakpoints is not kept: the failure takes the full end, which also
    // clears the windows filled so far.
    if (!Debug_Cmd_SET_BREAKPT()) {
        Debug_EndSession();
        return nullptr;
    }
    // The global is returned instead of the local copy, because a session can end while a command
    // waits; DebugQueue is then null, but queue would still hold the old address.
    return DebugQueue;
}

// The order matters: settings are checked first, then the queue listens, then the runtime is
// spawned with the queue's address, and only then is its connection accepted and its first message
// read.
SrvQueue *Debug_StartLocal(bool step)
{
    std::optional<DebugINFO> session = CurrentSessionEntry();
    DebugLocalStart start;
    if (!session || !FillLocalStart(*session, start))
        return nullptr;
    DebugQueue = SrvConn::DebugListen();
    if (!DebugQueue)
        return nullptr;
    DebugQueue->context = g_context;
    if (!SpawnRuntime(start))
        return nullptr;
    try {
        DebugQueue->Accept();
        // The session may have ended during the wait in Accept, which leaves the global null.
        // Throwing joins the common failure path, where deleting a null queue does nothing.
        if (!DebugQueue)
            throw UserException();
        ReadFirstMessage(step);
        return DebugQueue;
    } catch (const UserException &) {
        // The queue is deleted before the box opens, so nothing that runs while the box is up
        // finds a half-started session.
        Debug_DeleteQueue();
        Warn("The current local debug session cannot be started:\n"
             "Failed to establish inter-process communication.\n",
             "Local Debug Session [16]");
        return nullptr;
    }
}

SrvQueue *Debug_StartRemote(int server_index, bool step)
{
    std::optional<DebugINFO> session = CurrentSessionEntry();
    if (!session)
        return nullptr;
    // The current file cannot stand in for the command here as it can in a local start, so an
    // empty command is refused at once.
    if (session->command.empty()) {
        WarnNoSetup();
        return nullptr;
    }
    if (session->appendCurrentFile) {
        Warn("The \"Execute current window\" option is currently\n"
             "not supported with remote debug sessions.\nPlease check your Debug Session "
             "Parameters\nin the Application Properties.\n",
             "Remote Debug Session [20]");
        return nullptr;
    }
    std::vector<ServerINFO> servers = ServerList_Load();
    // The index comes from the stored session while the list is loaded just now, so the two may
    // disagree. With two servers, 0 and 1 pass and 2 is refused.
    if (server_index < 0 || server_index >= static_cast<int>(servers.size())) {
        Warn("Please check your Debug Session Parameters\nin the Application Properties,\n"
             "the selected remote server seems to be invalid.",
             "Remote Debug Session [21]");
        return nullptr;
    }
    const ServerINFO &server = servers[static_cast<std::size_t>(server_index)];
    const std::string service = server.service.empty() ? ServerINFO_DefaultService : server.service;
    const std::string password = PswdDecrypt(server.secure_pswd, server.name);
    DebugQueue = SrvConn::DebugConnect(server.name.c_str(), service.c_str(), server.login.c_str(),
                                       password.c_str());
    if (!DebugQueue)
        return nullptr;
    DebugQueue->context = g_context;
    try {
        // The order of the Put calls is the layout of the request: operation, start directory,
        // terminal device, counted command words, counted environment words. The command words go
        // out as written; only the environment words are expanded, with this server's name and
        // login.
        std::vector<std::string> args;
        DebugArgs::SplitWords(session->command, args);
        DebugQueue->PutInt16(SrvOp_START);
        DebugQueue->PutString(session->startDirectory.c_str());
        DebugQueue->PutString(session->ttyDevice.c_str());
        PutWords(*DebugQueue, args);
        PutWords(*DebugQueue,
                 ExpandedWords(session->environment, server.name.c_str(), server.login.c_str()));
        DebugQueue->Go();
        DebugQueue->flags |= SrvQueue_CONVERT;
        if (step)
            Debug_ReportStop();
        else
            Debug_Response(DebugQueue, Debug_Host());
        return DebugQueue;
    } catch (const UserException &) {
        Debug_DeleteQueue();
        Warn("The current remote debug session cannot be started.\n"
             "Please check your Debug Session Parameters\nin the Application Properties.\n",
             "Remote Debug Session [22]");
        return nullptr;
    }
}

void Debug_DeleteQueue()
{
    // The global becomes null before the destructor runs, so code reached from the destructor sees
    // no session. Calling this without a queue is harmless.
    delete std::exchange(DebugQueue, nullptr);
}

// The variables and calls of the last stop belong to a program that no longer runs.
void Debug_EndSession()
{
    Debug_DeleteQueue();
    Variables_Clear();
    Callstack_Clear();
    Debug_Host().ClearExecLineAll();
    Debug_Host().BringMainWindowToFront();
}

// Tells a failed command from a lost session. If the queue has not failed and its connection is
// still active, the session goes on and the result is true. Otherwise the session is ended first
// and the warning shown after it; without any session the result is false and nothing is shown.
bool Debug_CheckSession()
{
    if (!DebugQueue)
        return false;
    SrvConn *conn = DebugQueue->GetConn();
    if (!(DebugQueue->flags & SrvQueue_FAILED) && conn && (conn->flags & SrvConn_ACTIVE))
        return true;
    Debug_EndSession();
    Debug_Host().ShowWarning("The current debug session has been terminated.");
    return false;
}

std::optional<std::string> Debug_ExitLine(long exit_code, bool tab_empty)
{
    // Silence is kept only for code 0 with an empty tab. Code 0 after output still gets its line,
    // and code 3 with an empty tab gives "Process terminated with exit code 3 (0x3)."
    if (exit_code == 0 && tab_empty)
        return std::nullopt;
    // The longest line, for a 64-bit code, takes 1 + 34 + 20 + 4 + 16 + 2 = 77 characters and the
    // terminator, so 96 is enough.
    char line[96];
    std::snprintf(line, sizeof line, "%sProcess terminated with exit code %ld (0x%lx).",
                  tab_empty ? "" : "\n", exit_code, static_cast<unsigned long>(exit_code));
    return std::string(line);
}

void Debug_ReportLocalExit(long exit_code)
{
    if (std::optional<std::string> line = Debug_ExitLine(exit_code, Debug_Host().DebugTabEmpty()))
        Debug_Host().QueueDebugText(line->c_str());
}
