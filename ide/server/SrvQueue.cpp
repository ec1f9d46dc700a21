// The life of a transaction and its exchanges: send, wait for the reply, continue, cancel.
#include "server/SrvQueue.h"

#include "platform/Diag.h"
#include "platform/UserException.h"
#include "server/SrvConn.h"

SrvQueue::SrvQueue(SrvConn *conn) : conn_link(conn)
{
    if (conn)
        conn->Link(this);
    SrvConn::NetworkChanged();
}

// A transaction deleted while its reply is owed leaves the reply to be eaten, so that it
// never reaches the next transaction. A dedicated connection goes with its transaction.
SrvQueue::~SrvQueue()
{
    SrvConn *conn = conn_link;
    if (!conn)
        return;
    Cancel();
    conn->Unlink(this);
    conn->UpdateWatch();
    if (conn->flags & SrvConn_DEDICATED) {
        KS_ASSERT(!conn->queue_head);
        conn->Shutdown();
        SrvConn::Delete(conn);
    }
    SrvConn::NetworkChanged();
}

void SrvQueue::Reset()
{
    ResetSend();
    ResetRecv();
    flags &= ~(SrvQueue_SUCCESS | SrvQueue_FAILED | SrvQueue_BUSY | SrvQueue_ACCEPT_WAIT |
               SrvQueue_RECV_WAIT);
}

SrvConn *SrvQueue::GetConn() const
{
    KS_ASSERT(conn_link);
    return conn_link;
}

std::string SrvQueue::GetName() const
{
    char tail[96];
    std::snprintf(tail, sizeof tail, ", id=%u, context=0x%lX", id,
                  reinterpret_cast<unsigned long>(context));
    return (conn_link ? conn_link->GetName() : std::string("local")) + tail;
}

void SrvQueue::Fail(const char *context_text)
{
    Diag_Trace('N', 1, "%s failed (%s)", context_text, GetName().c_str());
    throw UserException();
}

// While a login runs on the connection, other requests wait for it to end.
void SrvQueue::Send()
{
    SrvConn *conn = GetConn();
    if ((conn->flags & SrvConn_SYNC) && !(flags & SrvQueue_STARTUP))
        SrvConn::Events().WaitUntil([conn] { return !(conn->flags & SrvConn_SYNC); });
    if (!conn->Reconnect() || !conn->SendFrame(*this, TakeFrame()))
        Fail("SrvQueue::Send()");
    flags |= SrvQueue_BUSY | SrvQueue_RECV_WAIT;
    flags &= ~(SrvQueue_SUCCESS | SrvQueue_FAILED);
    conn->UpdateWatch();
}

// Sent while the same transaction may be waiting for another reply; its state stays.
void SrvQueue::SendOneWay()
{
    SrvConn *conn = GetConn();
    if (!conn->Reconnect() || !conn->SendFrame(*this, TakeFrame()))
        Fail("SrvQueue::SendOneWay()");
}

void SrvQueue::Go()
{
    SrvConn::NetworkChanged();
    Diag_Trace('N', 3, "SrvQueue::Go() %s", GetName().c_str());
    ResetRecv();
    Send();
    if (!WaitModal())
        Fail("SrvQueue::Go()");
}

void SrvQueue::Continue()
{
    KS_ASSERT(flags & SrvQueue_SUCCESS);
    flags &= ~SrvQueue_SUCCESS;
    flags |= SrvQueue_BUSY | SrvQueue_RECV_WAIT;
    ResetRecv();
    GetConn()->UpdateWatch();
    if (!WaitModal())
        Fail("SrvQueue::Continue()");
}

void SrvQueue::Accept()
{
    if (!WaitModal())
        Fail("SrvQueue::Accept()");
}

// Runs the loop until the reply is complete (true) or the transaction failed, was cancelled
// or the program is quitting (false).
bool SrvQueue::WaitModal()
{
    bool ended = SrvConn::Events().WaitUntil(
        [this] { return (flags & (SrvQueue_SUCCESS | SrvQueue_FAILED)) != 0; });
    return ended && (flags & SrvQueue_SUCCESS);
}

void SrvQueue::Cancel()
{
    if (!(flags & SrvQueue_BUSY))
        return;
    bool owed = (flags & SrvQueue_RECV_WAIT) != 0;
    flags &= ~(SrvQueue_SUCCESS | SrvQueue_BUSY | SrvQueue_ACCEPT_WAIT | SrvQueue_RECV_WAIT);
    flags |= SrvQueue_FAILED;
    if (conn_link)
        conn_link->Forget(*this, owed);
}
