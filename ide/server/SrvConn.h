// Connections to runtime servers (outgoing, shared or dedicated to a debug session) and the
// listening connection a local runtime connects back to. Sockets are non-blocking: frames go
// out and are assembled piece by piece as the event source reports readiness, and a caller
// waits for its reply in a nested wait that keeps the program responsive and cancellable.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "server/SrvCharset.h"
#include "server/SrvEventSource.h"
#include "server/SrvFrame.h"

class SrvQueue;

enum SrvConnFlags : unsigned {
    SrvConn_DEDICATED = 0x01,  // belongs to exactly one transaction
    SrvConn_DEBUG = 0x02,      // a debug connection
    SrvConn_ACTIVE = 0x04,     // the socket is open
    SrvConn_SYNC = 0x08,       // the start-up exchange is running
    SrvConn_ASYNC = 0x10,      // the socket is watched by the event source
    SrvConn_LOGGED_IN = 0x20,  // start-up and login completed on this socket
};

// How long a connect may take, and how long a frame or send may stall once begun.
struct SrvTimeouts {
    int connect_ms = 30000;
    int stall_ms = 30000;
};

// Where the connection code reports its progress (the status bar, the network light).
class SrvStatusSink {
public:
    virtual ~SrvStatusSink() = default;
    virtual void ShowStatus(const char *text) = 0;
    // On while a connection is being opened: the user waits for it.
    virtual void WaitCursor(bool on) = 0;
    // Connections opened, closed, got busy or idle.
    virtual void NetworkChanged() = 0;
};

class SrvConn final : private SrvFdHandler {
public:
    // A new transaction on a shared connection to that server with that login, connecting
    // and logging in first when needed; null after a reported failure.
    static SrvQueue *Connect(const char *host, const char *service, const char *login,
                             const char *password);
    // A new transaction on a new dedicated debug connection, logged in; null on failure.
    static SrvQueue *DebugConnect(const char *host, const char *service, const char *login,
                                  const char *password);
    // A dedicated debug connection listening on 127.0.0.1 with an ephemeral port; its one
    // transaction waits for the connection (SrvQueue::Accept).
    static SrvQueue *DebugListen();

    static bool IsAnyActive();
    static bool IsAnyBusy();
    static void CloseAll();
    // Cancels the transactions of that context (every one for null) after asking the user;
    // true when some matched, so that the caller must not go on.
    static bool CancelAll(const void *context);

    // The loop every connection runs in; null restores the built-in poll() loop.
    static void SetEventSource(SrvEventSource *source);
    static SrvEventSource &Events();
    static void SetStatusSink(SrvStatusSink *sink);
    // Tests shorten the limits; the defaults are 30 s.
    static void SetTimeouts(const SrvTimeouts &timeouts);
    static const SrvTimeouts &Timeouts();
    static SrvConn *First() { return conn_head; }
    // "error %d: [%d] <description>" for an errno value.
    static std::string ErrorText(int code);

    bool Reconnect();
    bool StartupTransaction();
    void SetTimeout(int seconds);
    void Close();
    void Shutdown();
    SrvQueue *FindRecvQueue() const;
    SrvQueue *FindAcceptQueue() const;
    std::string GetName() const;

    // Used by the transactions.
    void Link(SrvQueue *queue);
    void Unlink(SrvQueue *queue);
    // Queues the request frame and sends what the socket takes now; false after a reported
    // failure (the connection is shut down).
    bool SendFrame(SrvQueue &queue, std::vector<unsigned char> frame);
    // A transaction stops waiting: its reply still owed is eaten when it comes.
    void Forget(SrvQueue &queue, bool owed);
    // Looks again at what the socket is watched for (a transaction began or ended waiting).
    void UpdateWatch();
    void RestartIdle() { m_idleCountdown = timeout; }

    SrvConn *prev = nullptr;
    SrvConn *next = nullptr;
    SrvQueue *queue_head = nullptr;
    SrvQueue *queue_tail = nullptr;
    std::uint32_t next_id = 0;
    int cancelled = 0;
    std::string host;
    std::string service;
    std::string login;
    std::string password;
    int socket = -1;
    int timeout = 0;
    unsigned flags = 0;
    // What the strings of its transactions travel in: the set declared at start-up.
    SrvCharset charset = SrvCharset::Latin1;

private:
    struct PendingFrame {
        std::vector<unsigned char> bytes;
        std::size_t sent;
    };

    SrvConn(const char *host_text, const char *service_text, const char *login_text,
            const char *password_text);
    ~SrvConn() override;
    static SrvConn *Create(const char *host_text, const char *service_text, const char *login_text,
                           const char *password_text);
    static void Delete(SrvConn *conn);
    static SrvQueue *FindShared(const char *host_text, const char *service_text,
                                const char *login_text);
    static int ConfiguredTimeout(const char *host_text);
    static void ShowStatus(const char *text);
    static void NetworkChanged();
    static void WaitCursor(bool on);

    bool OpenSocket();
    bool WaitConnected();
    bool SetupListen();
    void AcceptIncoming();
    void StartIdleTimer();
    void OnIdleTick();
    void CloseSocket(bool graceful);
    void ReleaseSocket();

    void OnReadable() override;
    void OnWritable() override;
    void ReadAvailable();
    void WriteAvailable();
    bool WantsBytes() const;
    bool Eating() const;
    void CheckIdleSocket();
    bool OnBytes(std::size_t n);
    bool StartFrame();
    void FinishFrame();
    void OnPeerClosed();
    void OnReceiveError(int code);
    bool FlushOut();
    void NoteProgress();
    void OnStallTick();
    void FailStalled();

    friend class SrvQueue;

    static SrvConn *conn_head;
    static SrvConn *conn_tail;

    bool m_listening = false;
    bool m_connecting = false;
    bool m_handling = false;        // a readiness handler is running
    bool m_unreadPending = false;   // bytes wait for a transaction to ask for them
    bool m_showsConnected = false;  // the status bar says "Connected to" this connection
    int m_connectError = 0;
    int m_idleTimer = 0;
    int m_idleCountdown = 0;
    int m_stallTimer = 0;
    std::int64_t m_lastProgressMs = 0;
    std::int64_t m_frameStartMs = 0;     // the first byte of the frame being read
    std::int64_t m_frameDeadlineMs = 0;  // when its length is known: the frame must be whole
    SrvFrameReader m_reader;
    SrvQueue *m_target = nullptr;  // whose reply is being read; null while eating one
    std::deque<PendingFrame> m_out;
};
