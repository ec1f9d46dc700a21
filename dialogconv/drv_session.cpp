/*
 * Keeps the one session with the dialog server and carries requests over its socket. drv_request
 * marshals and sends, then waits for the reply or, for the requests in kNoWait in asynchronous
 * mode, reports success after a look for an earlier reply. Error statuses that turn up late are
 * kept in the session until drv_async_status collects them. A session must be opened first; once
 * its connection is lost, requests fail with DRV_LOST until it is closed and opened again.
 */
#include "drv_session.h"

#include "drv_message.h"
#include "drv_start.h"
#include "tcputil.h"

#include <cstring>

namespace {

constexpr std::size_t kNameLength = 15;

struct Session {
    bool open = false;
    std::string name;
    int socket = -1;  // -1 once the connection is lost
    int async_mode = 0;
    // The first error status of a request that did not wait; 0 when none is held.
    int deferred = 0;
    // Limits the strings of a request and also the size of a reply that read_reply accepts.
    std::size_t string_area = 0;
};

Session g_session;

Session *find_session(const char *name)
{
    // Only the first 15 characters count, so two longer names that agree there mean the same
    // session.
    if (!g_session.open || std::strncmp(g_session.name.c_str(), name, kNameLength) != 0)
        return nullptr;
    return &g_session;
}

// Requests that change the dialog: in asynchronous mode they do not wait for a reply.
const std::uint32_t kNoWait[] = {DMDRV_STOP, DMDRV_DEBUG, DMDRV_NEW, DMDRV_DEL,
                                 DMDRV_SET,  DMDRV_DRAW,  DMDRV_HELP};

bool waits_for_reply(const Session &session, std::uint32_t code)
{
    if (session.async_mode == 0)
        return true;
    for (std::uint32_t code_no_wait : kNoWait)
        if (code == code_no_wait)
            return false;
    return true;
}

int lose_connection(Session &session)
{
    // The session stays open with socket -1, which drv_request tests before it sends.
    tcp_close(session.socket);
    session.socket = -1;
    return DRV_LOST;
}

void defer_status(Session &session, long status)
{
    drv_message(2, "ASYNC STATUS = %ld", status);
    // While one status is held, later ones are only traced.
    if (session.deferred == 0)
        session.deferred = int(status);
}

// Reads one reply frame for the request named; its length is checked before anything is
// received into it.
int read_reply(Session &session, const char *request, DrvMessage *reply)
{
    unsigned char head[4];
    TcpFrameWait wait(request);
    if (wait.recv(session.socket, head, sizeof head) != 0)
        return lose_connection(session);
    const std::uint32_t total = std::uint32_t(head[0]) << 24 | std::uint32_t(head[1]) << 16 |
                                std::uint32_t(head[2]) << 8 | head[3];
    // The upper bound also limits the allocation below: a string area of 1000 bytes admits totals
    // from 92 to 1092. With a bad length the start of the next frame is unknown, so the connection
    // is given up.
    if (total < kDrvFixedSize || total > kDrvFixedSize + session.string_area) {
        drv_message(0, "bad reply length = %lu", (unsigned long)total);
        return lose_connection(session);
    }
    wait.expect(total);
    std::vector<unsigned char> frame(total);
    std::memcpy(frame.data(), head, sizeof head);
    if (wait.recv(session.socket, frame.data() + 4, total - 4) != 0)
        return lose_connection(session);
    const int rc = drv_ntoh(frame.data(), frame.size(), reply);
    // After DRV_PROTOCOL the whole frame has been read, so the stream still stands at a frame
    // boundary and the connection can stay.
    return rc == DRV_LOST ? lose_connection(session) : rc;
}

bool is_error_status(const DrvMessage &reply)
{
    return reply.code == DMDRV_STATUS && reply.fields[0].iv != 0;
}

// A request that did not wait: a reply that is already there belongs to an earlier request
// and can only carry an error status; the caller sees success.
int take_pending_status(Session &session, DrvMessage *reply)
{
    // At most one reply is read per call, so further ones wait for later requests. The status 0
    // made up at the end lets status_request handle both modes alike.
    if (const int ready = tcp_poll(session.socket); ready != 0) {
        if (ready < 0)
            return lose_connection(session);
        if (const int rc = read_reply(session, "status of an earlier request", reply); rc != DRV_OK)
            return rc;
        if (is_error_status(*reply))
            defer_status(session, reply->fields[0].iv);
    }
    *reply = DrvMessage{DMDRV_STATUS, {DrvValue::Int(0)}, {}};
    return DRV_OK;
}

// Status replies that arrive before the awaited reply belong to requests that did not wait.
bool skips_statuses(const Session &session, std::uint32_t code)
{
    // Statuses ahead of a DMDRV_ASYNC reply are skipped in either mode. DMDRV_DO takes a status as
    // its own answer even in asynchronous mode.
    return code == DMDRV_ASYNC || (session.async_mode != 0 && code != DMDRV_DO);
}

int await_reply(Session &session, std::uint32_t code, DrvMessage *reply)
{
    for (;;) {
        if (const int rc = read_reply(session, drv_request_name(code), reply); rc != DRV_OK)
            return rc;
        if (reply->code != DMDRV_STATUS || !skips_statuses(session, code))
            break;
        if (reply->fields[0].iv != 0)
            defer_status(session, reply->fields[0].iv);
    }
    // An error status still counts as a delivered reply; callers tell it from the one they expect
    // by the reply's code.
    if (is_error_status(*reply))
        drv_message(2, "DMDRV_STATUS = %ld", reply->fields[0].iv);
    return DRV_OK;
}

// A request whose reply must be a status: the status is the result.
int status_request(const char *name, DrvMessage request)
{
    DrvMessage reply;
    if (const int rc = drv_request(name, request, &reply); rc != DRV_OK)
        return rc;
    return reply.code == DMDRV_STATUS ? int(reply.fields[0].iv) : DRV_PROTOCOL;
}

}  // namespace

DrvValue drv_to_wire(const KsValue &value)
{
    switch (value.kind) {
    case KS_VALUE_STRING: return DrvValue::String(value.sv);
    case KS_VALUE_INT: return DrvValue::Int(value.iv);
    default: return DrvValue{};
    }
}

KsValue drv_from_wire(const DrvValue &value)
{
    switch (value.type) {
    case DRV_STRING: return KsValue{KS_VALUE_STRING, 0, value.sv};
    case DRV_INT: return KsValue{KS_VALUE_INT, value.iv, {}};
    default: return KsValue{};
    }
}

int drv_open_session(const char *name, const char *driver, std::size_t string_area,
                     const std::vector<std::string> &args)
{
    if (find_session(name) != nullptr)
        return DRV_OK;
    if (g_session.open || driver[0] == '\0' || std::strcmp(driver, "@") == 0)
        return DRV_NO_SERVER;
    if (string_area == 0)
        return DRV_NO_MEMORY;
    const int socket = drv_start_remote(driver, args);
    if (socket < 0)
        return DRV_NO_SERVER;
    return drv_open_session_socket(name, socket, string_area);
}

int drv_open_session_socket(const char *name, int socket, std::size_t string_area)
{
    // On refusal the socket is left open and stays the caller's; otherwise the session owns and
    // closes it.
    if (g_session.open)
        return DRV_NO_SERVER;
    g_session = Session{true, name, socket, 0, 0, string_area};
    return DRV_OK;
}

int drv_close_session(const char *name)
{
    Session *session = find_session(name);
    if (session == nullptr)
        return DRV_NO_SESSION;
    // Nothing is sent to the server here; drv_stop is a separate request that needs the session
    // still open.
    tcp_close(session->socket);
    *session = Session{};
    return DRV_OK;
}

int drv_request(const char *name, const DrvMessage &request, DrvMessage *reply)
{
    Session *session = find_session(name);
    if (session == nullptr)
        return DRV_NO_SESSION;
    if (session->socket < 0)
        return DRV_LOST;
    std::vector<unsigned char> frame;
    // A request that cannot be marshalled fails before a byte is sent, so the connection stays
    // usable.
    if (const int rc = drv_hton(request, session->string_area, &frame); rc != DRV_OK)
        return rc;
    if (tcp_send(session->socket, frame.data(), frame.size()) != 0)
        return lose_connection(*session);
    if (!waits_for_reply(*session, request.code))
        return take_pending_status(*session, reply);
    return await_reply(*session, request.code, reply);
}

int drv_async(const char *name, int mode)
{
    Session *session = find_session(name);
    // Cleared before the request, since await_reply may defer statuses that arrive ahead of the
    // DMDRV_ASYNC reply, and those must survive.
    if (session != nullptr && mode != 0)
        session->deferred = 0;
    DrvMessage reply;
    if (const int rc = drv_request(name, {DMDRV_ASYNC, {DrvValue::Int(mode)}, {}}, &reply);
        rc != DRV_OK)
        return rc;
    if (reply.code != DMDRV_ASYNC)
        return DRV_PROTOCOL;
    // The server's reply decides the mode. session is not null here, because drv_request has
    // succeeded under the same name.
    session->async_mode = int(reply.fields[0].iv);
    return DRV_OK;
}

int drv_async_status(const char *name)
{
    Session *session = find_session(name);
    if (session == nullptr || session->deferred == 0)
        return 0;
    // Reading takes the status: a second call returns 0 unless another has been deferred since.
    const int status = session->deferred + kDrvDeferredBase;
    session->deferred = 0;
    return status;
}

int drv_stop(const char *name)
{
    return status_request(name, {DMDRV_STOP, {}, {}});
}

int drv_new(const char *name, const std::string &path, const std::string &class_name)
{
    return status_request(name,
                          {DMDRV_NEW, {DrvValue::String(path), DrvValue::String(class_name)}, {}});
}

int drv_del(const char *name, const std::string &path)
{
    return status_request(name, {DMDRV_DEL, {DrvValue::String(path)}, {}});
}

int drv_set(const char *name, const std::string &path, const KsValue &value)
{
    return status_request(name, {DMDRV_SET, {DrvValue::String(path), drv_to_wire(value)}, {}});
}

int drv_rule(const char *name, const std::string &rule, const std::string &path,
             const std::vector<KsValue> &args, KsValue *result)
{
    DrvMessage request{DMDRV_RULE, {DrvValue::String(rule), DrvValue::String(path)}, {}};
    for (const KsValue &arg : args)
        request.list.push_back(drv_to_wire(arg));
    DrvMessage reply;
    if (const int rc = drv_request(name, request, &reply); rc != DRV_OK)
        return rc;
    if (reply.code != DMDRV_RULE)
        return DRV_PROTOCOL;
    // The value is stored even when the status returned below is non-zero. More than 8 arguments
    // never get this far, as drv_hton refuses them.
    if (result != nullptr)
        *result = drv_from_wire(reply.fields[1]);
    return int(reply.fields[0].iv);
}
