// A debug session against the fakes: a host with stub documents and a Debug tab in memory,
// worker-thread messages handed to the poll loop through a pipe, and helpers that configure
// a local session (the fake local runtime) or a remote one (the fake runtime server).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PeerFixture.h"
#include "debug/Callstack.h"
#include "debug/DebugHost.h"
#include "debug/DebugLocal.h"
#include "debug/Debugger.h"
#include "debug/Variables.h"
#include "debug/VariablesHost.h"
#include "editor/RecordLists.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "files/FileAccess.h"
#include "platform/SysUtil.h"
#include "server/PswdCipher.h"
#include "server/ServerInfo.h"
#include "shell/CfgBreakpoints.h"

class TestDoc final : public DebugDoc {
public:
    explicit TestDoc(std::string doc_path) : path(std::move(doc_path)) {}
    void SetDebugName(const std::string &runtime_name) override { debug_name = runtime_name; }
    bool GoToLocation(std::uint16_t segment, std::uint16_t line, bool mark, bool) override
    {
        if (!has_segments)
            return false;
        shown = std::to_string(segment) + ":" + std::to_string(line);
        if (mark)
            exec_line = shown;
        return true;
    }

    std::string path;
    std::string debug_name;
    std::string exec_line;  // "segment:line" of the current-statement mark
    std::string shown;      // "segment:line" the view went to last
    std::string text;       // what a read-only copy was loaded with
    bool has_segments = true;
};

class TestDebugHost final : public DebugHost, public DebugThreadSink, private SrvFdHandler {
public:
    TestDebugHost()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            m_wakeRead = fds[0];
            m_wakeWrite = fds[1];
        }
        SrvConn::Events().Watch(m_wakeRead, true, false, this);
    }
    ~TestDebugHost() override
    {
        SrvConn::Events().Unwatch(m_wakeRead);
        ::close(m_wakeRead);
        ::close(m_wakeWrite);
    }

    int CurrentSession() override { return current_session; }
    bool TraceOn() override { return false; }
    CfgBreakpoints &Breakpoints() override { return breakpoints; }

    DebugDoc *FindByDebugName(const std::string &runtime_name) override
    {
        for (auto &doc : docs)
            if (doc->debug_name == runtime_name)
                return doc.get();
        return nullptr;
    }
    DebugDoc *FindByPath(const std::string &path) override
    {
        for (auto &doc : docs)
            if (doc->path == path)
                return doc.get();
        return nullptr;
    }
    DebugDoc *OpenByPath(const std::string &path) override
    {
        opened.push_back(path);
        if (std::find(openable.begin(), openable.end(), path) == openable.end())
            return nullptr;
        return docs.emplace_back(std::make_unique<TestDoc>(path)).get();
    }
    DebugDoc *OpenDebugCopy(const std::string &runtime_name, FileReader &reader) override
    {
        auto doc = std::make_unique<TestDoc>("(copy of " + runtime_name + ")");
        unsigned char *data = nullptr;
        std::uint32_t size = 0;
        reader.GetData(data, size);
        doc->text.assign(reinterpret_cast<const char *>(data), size);
        return docs.emplace_back(std::move(doc)).get();
    }
    void ClearExecLineAll() override
    {
        for (auto &doc : docs)
            doc->exec_line.clear();
    }
    void CollectBreakpointsAll() override {}
    void DropBreakpointRecordsAll() override {}
    DebugActiveProgram ActiveProgram() override { return active; }
    bool SaveActiveProgram() override { return true; }

    void ClearDebugTab() override { output.clear(); }
    bool DebugTabEmpty() override { return output.empty(); }
    void QueueDebugText(const char *text) override { output.emplace_back(text); }
    void ShowTabOnIdle() override {}
    void ShowWarning(const char *text) override { warnings.emplace_back(text); }
    void BringMainWindowToFront() override {}

    // From the worker threads: queued, and the poll loop is woken through the pipe.
    void PostOutput(const std::string &line) override { Post(Message{false, line, 0}); }
    void PostExit(long exit_code) override { Post(Message{true, "", exit_code}); }

    bool Exited() const { return exit_code.has_value(); }
    // Runs the loop until the local runtime's exit was handled (at most 20 s).
    void WaitForExit()
    {
        bool late = false;
        const int timer = SrvConn::Events().StartTimer(20000, false, [&late] { late = true; });
        SrvConn::Events().WaitUntil([&] { return Exited() || late; });
        SrvConn::Events().StopTimer(timer);
    }

    int current_session = 0;
    CfgBreakpoints breakpoints;
    std::vector<std::unique_ptr<TestDoc>> docs;
    std::vector<std::string> openable;
    std::vector<std::string> opened;
    DebugActiveProgram active;
    std::vector<std::string> output;
    std::vector<std::string> warnings;
    std::optional<long> exit_code;

private:
    struct Message {
        bool exit;
        std::string line;
        long code;
    };

    void Post(Message message)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_messages.push_back(std::move(message));
        }
        const char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(m_wakeWrite, &byte, 1);
    }

    // On the loop's thread, as the main window handles the posted messages.
    void OnReadable() override
    {
        char scratch[64];
        while (::read(m_wakeRead, scratch, sizeof scratch) > 0) {
        }
        std::deque<Message> messages;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            messages.swap(m_messages);
        }
        for (const Message &message : messages) {
            if (!message.exit) {
                output.push_back(message.line);
                continue;
            }
            Debug_ReportLocalExit(message.code);
            exit_code = message.code;
            if (DebugQueue && (DebugQueue->flags & SrvQueue_BUSY))
                DebugQueue->Cancel();
        }
    }
    void OnWritable() override {}

    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::mutex m_lock;
    std::deque<Message> m_messages;
};

// The main frame as the Variables and Call Stack windows see it: idle only when a test says
// so (a debug command in progress is busy), the status bar and the beeps recorded, posted
// work kept until the test runs it.
class TestWindowHost final : public DebugWindowHost {
public:
    bool DebuggerIdle() override { return idle && DebugQueue && !busy; }
    void SetDebuggerBusy(bool on) override { busy = on; }
    void ShowInfo(const std::string &text) override { status = "info: " + text; }
    void ShowError(const std::string &text) override { status = "error: " + text; }
    void Beep() override { ++beeps; }
    void Post(std::function<void()> work) override { posted.push_back(std::move(work)); }

    void RunPosted()
    {
        std::vector<std::function<void()>> now;
        now.swap(posted);
        for (const auto &work : now)
            work();
    }

    std::vector<std::function<void()>> posted;

    bool idle = false;
    bool busy = false;
    std::string status;
    int beeps = 0;
};

class DebugTest : public PeerTest {
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        m_host = std::make_unique<TestDebugHost>();
        Debug_SetHost(m_host.get());
        Debug_SetThreadSink(m_host.get());
        DebugWindow_SetHost(&m_windowHost);
        Callstack_Clear();
        Callstack_Show(false);
        Variables_SetVisible(false);
        Variables_Clear();
        m_coreDir = m_root + "/core";
        std::filesystem::create_directories(m_coreDir);
        Sys_RegSetString("Directories", "bin", (m_root + "/bin").c_str());
        std::filesystem::create_directories(m_root + "/bin");
    }

    void TearDown() override
    {
        if (DebugQueue)
            Debug_EndSession();
        if (!m_host->Exited() && m_localStarted)
            m_host->WaitForExit();
        Debug_SetThreadSink(nullptr);
        Debug_SetHost(nullptr);
        DebugWindow_SetHost(nullptr);
        m_host.reset();
        PeerTest::TearDown();
    }

    // A local session running the fake local runtime with that script.
    void LocalSession(const std::string &script, DebugINFO session = {})
    {
        const char *core = std::getenv("KEST_FAKE_CORE");
        ASSERT_NE(core, nullptr);
        Cfg_WriteString("Runtime", "LocalProgram", core);
        std::ofstream(m_coreDir + "/script") << script;
        session.title = "local";
        session.environment = "KEST_FAKE_CORE_DIR=" + m_coreDir + " " + session.environment;
        Debug_SaveSessions({session});
        m_localStarted = true;
    }

    // A remote session on the fake runtime server (as server entry 1).
    void RemoteSession(const std::string &script, DebugINFO session = {})
    {
        StartFake(script);
        ServerINFO server{"fake", kHost, m_fake->Port(), kLogin, PswdEncrypt(kPassword, kHost)};
        ServerList_Save({server});
        session.title = "remote";
        session.serverIndex = 1;
        if (session.command.empty())
            session.command = "prog";
        Debug_SaveSessions({session});
    }

    std::string CoreLog() const
    {
        std::ifstream in(m_coreDir + "/log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The fake local runtime's argument vector as it logged it.
    std::vector<std::string> CoreArgs() const
    {
        std::vector<std::string> args;
        std::istringstream lines(CoreLog());
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("arg ", 0) == 0)
                args.push_back(line.substr(line.find('=') + 1));
        return args;
    }

    std::unique_ptr<TestDebugHost> m_host;
    TestWindowHost m_windowHost;
    std::string m_coreDir;
    bool m_localStarted = false;
};

// The captions of the boxes shown, each followed by ';'.
inline std::string Captions(const MsgBoxCapture &boxes)
{
    std::string all;
    for (const MsgBoxRequest &box : boxes.shown)
        all += box.caption + ";";
    return all;
}

// The call stack's lines joined by '\n'.
inline std::string CallstackText()
{
    std::string joined;
    for (TextLine *line = Callstack_Text().FirstLine(); line; line = line->Next()) {
        if (line != Callstack_Text().FirstLine())
            joined += '\n';
        joined.append(line->Data(), line->DataSize());
    }
    return joined;
}

// Reply items of a location record: file, segment, line and the three texts.
inline std::string LocationItems(const std::string &file, int segment, int line,
                                 const std::string &text1 = "main", const std::string &text2 = "",
                                 const std::string &text3 = "PROG")
{
    return "str \"" + file + "\" i16 " + std::to_string(segment) + " i16 " + std::to_string(line) +
           " str \"" + text1 + "\" str \"" + text2 + "\" str \"" + text3 + "\"";
}

// The start request answered with a first stop at line 1 of r.prog.
inline const std::string kStartInRProg =
    "on 51\nreply i16 0 " + LocationItems("r.prog", 0, 1) + "\n";

// The next request answered with a stop at `line` of r.prog.
inline std::string StopInRProg(int line)
{
    return "on 2\nreply i16 0 " + LocationItems("r.prog", 0, line) + "\n";
}
