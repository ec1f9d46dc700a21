// The connection list, shared and dedicated connections, closing, cancelling and the idle
// time-out.
#include "server/SrvConn.h"

#include <cstring>

#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "server/SrvPollSource.h"
#include "server/SrvQueue.h"
#include "shell/CfgRegistry.h"

// A connection is in this doubly linked list from Create until Delete, in order of creation; both
// ends are null when the list is empty.
SrvConn *SrvConn::conn_head = nullptr;
SrvConn *SrvConn::conn_tail = nullptr;

namespace {

constexpr int kDefaultIdleTimeout = 300;
// One tick a second, so the countdown, loaded from timeout, counts seconds.
constexpr int kIdleTickMs = 1000;

SrvPollSource g_pollSource;
SrvEventSource *g_events = &g_pollSource;
SrvStatusSink *g_status = nullptr;
SrvTimeouts g_timeouts;

}  // namespace

void SrvConn::SetEventSource(SrvEventSource *source)
{
    // A connection's timer ids belong to the source that issued them, and Delete stops them at the
    // source set by then; change the source while no connection exists.
    g_events = source ? source : &g_pollSource;
}
SrvEventSource &SrvConn::Events()
{
    return *g_events;
}
void SrvConn::SetStatusSink(SrvStatusSink *sink)
{
    g_status = sink;
}
void SrvConn::SetTimeouts(const SrvTimeouts &timeouts)
{
    g_timeouts = timeouts;
}
const SrvTimeouts &SrvConn::Timeouts()
{
    return g_timeouts;
}

void SrvConn::ShowStatus(const char *text)
{
    if (g_status)
        g_status->ShowStatus(text);
}

void SrvConn::NetworkChanged()
{
    if (g_status)
        g_status->NetworkChanged();
}

void SrvConn::WaitCursor(bool on)
{
    if (g_status)
        g_status->WaitCursor(on);
}

SrvConn::SrvConn(const char *host_text, const char *service_text, const char *login_text,
                 const char *password_text)
    : host(host_text ? host_text : ""), service(service_text ? service_text : ""),
      login(login_text ? login_text : ""), password(password_text ? password_text : "")
{
}

SrvConn::~SrvConn() = default;

SrvConn *SrvConn::Create(const char *host_text, const char *service_text, const char *login_text,
                         const char *password_text)
{
    auto *conn = new SrvConn(host_text, service_text, login_text, password_text);
    // Linked before any socket is opened, so a caller whose set-up fails must call Delete to take
    // it out again.
    conn->prev = conn_tail;
    (conn_tail ? conn_tail->next : conn_head) = conn;
    conn_tail = conn;
    return conn;
}

// The caller has shut the socket down; the transactions still listed go with the connection.
void SrvConn::Delete(SrvConn *conn)
{
    conn->ReleaseSocket();
    // The timers must stop before the object goes, because the idle callback holds a bare pointer
    // to it.
    if (conn->m_idleTimer)
        Events().StopTimer(conn->m_idleTimer);
    if (conn->m_stallTimer)
        Events().StopTimer(conn->m_stallTimer);
    while (conn->queue_head) {
        SrvQueue *queue = conn->queue_head;
        conn->Unlink(queue);
        // Cleared first, so that the transaction has no way back to this connection while it is
        // destroyed.
        queue->conn_link = nullptr;
        delete queue;
    }
    (conn->prev ? conn->prev->next : conn_head) = conn->next;
    (conn->next ? conn->next->prev : conn_tail) = conn->prev;
    delete conn;
    NetworkChanged();
}

void SrvConn::Link(SrvQueue *queue)
{
    // Ids start at 1 and are counted per connection. Appending keeps the list oldest first, the
    // order in which FindRecvQueue and FindAcceptQueue search.
    queue->id = ++next_id;
    queue->prev = queue_tail;
    (queue_tail ? queue_tail->next : queue_head) = queue;
    queue_tail = queue;
}

void SrvConn::Unlink(SrvQueue *queue)
{
    (queue->prev ? queue->prev->next : queue_head) = queue->next;
    (queue->next ? queue->next->prev : queue_tail) = queue->prev;
    queue->prev = queue->next = nullptr;
    // The last transaction to leave starts a full idle period; OnIdleTick does not count while one
    // is listed.
    if (!queue_head)
        RestartIdle();
}

int SrvConn::ConfiguredTimeout(const char *host_text)
{
    // Stays at 300 seconds when the server has no entry or its entry has no Timeout. A value of 0
    // or less turns idle closing off.
    int seconds = kDefaultIdleTimeout;
    std::string key = Cfg_FindListItemKey("Server", host_text);
    if (!key.empty())
        Cfg_GetInt(key, "Timeout", seconds);
    return seconds;
}

// Only a connection made for the same login is shared, so that no request runs under
// another user's login.
SrvQueue *SrvConn::FindShared(const char *host_text, const char *service_text,
                              const char *login_text)
{
    // The match is exact, case included, and the first one wins. Neither the password nor the
    // state of the socket is looked at, so the connection found may be closed.
    for (SrvConn *conn = conn_head; conn; conn = conn->next) {
        if (conn->flags & SrvConn_DEDICATED)
            continue;
        if (conn->host == host_text && conn->service == service_text && conn->login == login_text)
            return new SrvQueue(conn);
    }
    return nullptr;
}

SrvQueue *SrvConn::Connect(const char *host_text, const char *service_text, const char *login_text,
                           const char *password_text)
{
    KS_ASSERT(host_text && service_text && login_text && password_text);
    if (SrvQueue *queue = FindShared(host_text, service_text, login_text)) {
        // FindShared ignores passwords, so the one given last replaces the stored one here.
        queue->conn_link->password = password_text;
        return queue;
    }
    SrvConn *conn = Create(host_text, service_text, login_text, password_text);
    conn->timeout = ConfiguredTimeout(host_text);
    if (!conn->Reconnect()) {
        Delete(conn);
        return nullptr;
    }
    return new SrvQueue(conn);
}

SrvQueue *SrvConn::DebugConnect(const char *host_text, const char *service_text,
                                const char *login_text, const char *password_text)
{
    KS_ASSERT(host_text && service_text && login_text && password_text);
    SrvConn *conn = Create(host_text, service_text, login_text, password_text);
    if (!conn->Reconnect()) {
        Delete(conn);
        return nullptr;
    }
    // The timeout keeps its initial 0 here, so OnIdleTick does not close a debug connection unless
    // SetTimeout gives it a period.
    conn->flags |= SrvConn_DEDICATED | SrvConn_DEBUG;
    return new SrvQueue(conn);
}

SrvQueue *SrvConn::DebugListen()
{
    SrvConn *conn = Create(nullptr, nullptr, nullptr, nullptr);
    if (!conn->SetupListen()) {
        Delete(conn);
        return nullptr;
    }
    conn->flags |= SrvConn_DEDICATED | SrvConn_DEBUG;
    auto *queue = new SrvQueue(conn);
    // With these flags FindAcceptQueue can find the transaction, and Shutdown cancels it as a busy
    // one.
    queue->flags |= SrvQueue_BUSY | SrvQueue_ACCEPT_WAIT;
    return queue;
}

bool SrvConn::IsAnyActive()
{
    for (SrvConn *conn = conn_head; conn; conn = conn->next)
        if (conn->flags & SrvConn_ACTIVE)
            return true;
    return false;
}

bool SrvConn::IsAnyBusy()
{
    // A listed transaction counts whether or not its BUSY flag is set.
    for (SrvConn *conn = conn_head; conn; conn = conn->next)
        if (conn->queue_head)
            return true;
    return false;
}

void SrvConn::CloseAll()
{
    while (conn_head) {
        // Shutdown cancels the busy transactions while they still exist; Delete then moves
        // conn_head on, which ends the loop.
        conn_head->Shutdown();
        Delete(conn_head);
    }
}

bool SrvConn::CancelAll(const void *context)
{
    bool matched = false;
    for (SrvConn *conn = conn_head; conn; conn = conn->next) {
        for (SrvQueue *queue = conn->queue_head; queue; queue = queue->next) {
            if (context && queue->context != context)
                continue;
            // The question is asked once, at the first match. Retry returns true with nothing
            // cancelled; Cancel goes on to the later matches without asking again.
            if (!matched) {
                matched = true;
                int answer = MsgBox_Show(
                    "Some client/server transactions have not completed.\nPress \"Retry\" to "
                    "give them a chance to finish,\npress \"Cancel\" to abort the transactions.",
                    "Transactions Still Running", MsgBox_RetryCancel | MsgBox_IconWarning);
                if (answer != MsgBox_IdCancel)
                    return true;
                Diag_Trace('N', 1, "SrvConn::CancelAll(context=0x%lX)",
                           reinterpret_cast<unsigned long>(context));
            }
            // The loop reads the next pointer afterwards, so Cancel must leave the transaction in
            // the list.
            queue->Cancel();
        }
    }
    return matched;
}

SrvQueue *SrvConn::FindRecvQueue() const
{
    for (SrvQueue *queue = queue_head; queue; queue = queue->next)
        if (queue->flags & SrvQueue_RECV_WAIT)
            return queue;
    return nullptr;
}

SrvQueue *SrvConn::FindAcceptQueue() const
{
    for (SrvQueue *queue = queue_head; queue; queue = queue->next)
        if (queue->flags & SrvQueue_ACCEPT_WAIT)
            return queue;
    return nullptr;
}

std::string SrvConn::GetName() const
{
    if (host.empty())
        return "service=\"" + service + "\"";
    if (service.empty())
        return "host=\"" + host + "\"";
    return "host=\"" + host + "\", service=\"" + service + "\"";
}

std::string SrvConn::ErrorText(int code)
{
    return "error " + std::to_string(code) + ": [" + std::to_string(code) + "] " +
           std::strerror(code);
}

void SrvConn::SetTimeout(int seconds)
{
    timeout = seconds;
    // Without this the rest of the old period would run before the new value counted.
    RestartIdle();
}

void SrvConn::StartIdleTimer()
{
    // A timer already running is kept; a later call only reloads the countdown.
    if (!m_idleTimer)
        m_idleTimer = Events().StartTimer(kIdleTickMs, true, [this] { OnIdleTick(); });
    RestartIdle();
}

void SrvConn::OnIdleTick()
{
    if (socket < 0 || queue_head || timeout <= 0 || m_listening)
        return;
    // The test sees the value before the decrement: from 3, the ticks see 3, 2 and 1, and the
    // third closes the connection.
    if (m_idleCountdown-- > 1)
        return;
    Diag_Trace('N', 1, "SrvWnd::WindowProc(WM_TIMER) connection timed out (%s)", GetName().c_str());
    Close();
}

void SrvConn::Close()
{
    if (socket < 0)
        return;
    // Unlike Shutdown, this asks for a graceful close and does not cancel transactions first.
    CloseSocket(true);
}

// Cancels every busy transaction first, so that their waits end.
void SrvConn::Shutdown()
{
    for (SrvQueue *queue = queue_head; queue; queue = queue->next)
        if (queue->flags & SrvQueue_BUSY)
            queue->Cancel();
    if (socket >= 0)
        CloseSocket(false);
    // Reset after the cancels and the close, so that nothing they left in it is carried over to
    // the next socket.
    cancelled = 0;
}
