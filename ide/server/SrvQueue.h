// One request/reply transaction on a server connection, and the items its payloads are
// made of. Requests are written with the Put* members (the operation code first), sent with
// Go(), and the reply is read with the Get* members. Every failure is shown to the user and
// then thrown as UserException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "server/SrvCharset.h"

class SrvConn;

enum SrvQueueFlags : unsigned {
    SrvQueue_SUCCESS = 0x01,       // a reply (or an accepted connection) is complete
    SrvQueue_FAILED = 0x02,        // failed or cancelled
    SrvQueue_BUSY = 0x04,          // sent (or awaiting a connection), not finished
    SrvQueue_ACCEPT_WAIT = 0x08,   // waiting for an incoming connection
    SrvQueue_RECV_WAIT = 0x10,     // waiting for a reply
    SrvQueue_STARTUP = 0x20,       // the reply belongs to the start-up exchange
    SrvQueue_OUTPUT_SHOWN = 0x40,  // the debugger has shown the output window
    SrvQueue_CONVERT = 0x80,       // strings travel in QX Roman-8 (a debug session's)
};

// Operation codes: the first item of every request but the start-up request.
enum SrvOp : std::int16_t {
    SrvOp_CONT = 2,
    SrvOp_CALLSTACK = 5,
    SrvOp_READ_DEBUG_FILE = 6,
    SrvOp_BREAK = 7,
    SrvOp_GET_ELEMENTS = 8,
    SrvOp_SET_ELEMENT = 9,
    SrvOp_LOGIN = 10,
    SrvOp_SET_BREAKPT = 11,
    SrvOp_START = 51,
    SrvOp_LIST_ROOTS = 60,
    SrvOp_LIST_DIR = 61,
    SrvOp_SERVER_PATH = 63,
    SrvOp_RUNTIME_PATH = 64,
    SrvOp_READ_FILE = 70,
    SrvOp_WRITE_FILE = 71,
};

class SrvQueue {
public:
    // A transaction on conn, or (null) a local buffer that only assembles bytes.
    explicit SrvQueue(SrvConn *conn);
    ~SrvQueue();
    SrvQueue(const SrvQueue &) = delete;
    SrvQueue &operator=(const SrvQueue &) = delete;

    void Reset();
    void ResetSend();
    void ResetRecv();
    SrvConn *GetConn() const;
    std::string GetName() const;

    // Exchanges (defined with the connection).
    void Go();
    void Continue();
    void Send();
    void SendOneWay();
    void Accept();
    bool WaitModal();
    void Cancel();
    // Turns the request written so far into a readable reply (local buffers only).
    void Loopback();

    // The character set the strings of this transaction travel in.
    SrvCharset WireCharset() const;

    // Item writers. A String is a UTF-8 text (a name, a path, a pattern); one that the wire
    // set cannot carry is refused with a message naming it. A program text (a value, a line
    // of output) is in ISO 8859-1, as the editor keeps the program's texts. A StringRaw goes
    // out as it is.
    void PutByte(std::uint8_t val);
    void PutInt16(std::int16_t val);
    void PutInt32(std::int32_t val);
    void PutString(const char *text);
    void PutProgramText(const char *text);
    void PutStringRaw(const char *text);
    // n bytes for the caller to fill; valid until the next writer call.
    unsigned char *PutObject(std::size_t n);
    unsigned char *PutRaw(std::size_t n);
    void BeginContainer();
    void EndContainer();

    // Item readers.
    void GetByte(std::uint8_t &val);
    void GetInt16(std::int16_t &val);
    void GetUInt16(std::uint16_t &val);
    void GetInt32(std::int32_t &val);
    // The texts live as long as the reply. A String comes back as UTF-8, a program text in
    // ISO 8859-1, a StringRaw as it came.
    void GetString(const char *&val);
    void GetProgramText(const char *&val);
    void GetStringRaw(const char *&val);
    // The object's bytes point into the reply; size excludes the trailing byte.
    void GetObject(unsigned char *&data, std::uint32_t &size);
    // Shows the decode message for an item of that label at that reply offset and throws.
    [[noreturn]] void DecodeFailure(const char *label, std::uint32_t offset) const;

    // The request payload (without the length slot) and the reply payload.
    const unsigned char *SendPayload() const { return m_send.data() + kSlot; }
    std::size_t SendLength() const { return m_send.empty() ? 0 : m_send.size() - kSlot; }
    std::uint32_t RecvSize() const { return m_recvSize; }
    std::uint32_t ReadPosition() const { return m_readPos; }

    // The connection hands over a complete reply, or takes the request to send it.
    void TakeReply(std::vector<unsigned char> payload, std::uint32_t size);
    std::vector<unsigned char> TakeFrame();

    SrvQueue *prev = nullptr;
    SrvQueue *next = nullptr;
    SrvConn *conn_link;
    std::uint32_t id = 0;
    const void *context = nullptr;
    unsigned flags = 0;

private:
    static constexpr std::size_t kSlot = 4;
    static constexpr std::size_t kNoContainer = SIZE_MAX;

    unsigned char *Append(std::size_t n);
    void PutText(std::string_view text);
    const unsigned char *Take(std::size_t n, const char *label);
    char *GetText(std::uint32_t &length);
    void Fail(const char *context_text);

    std::vector<unsigned char> m_send;  // length slot, then the payload
    std::vector<unsigned char> m_recv;
    std::uint32_t m_recvSize = 0;
    std::uint32_t m_readPos = 0;
    std::deque<std::string> m_decoded;  // texts of the reply that did not stay as they came
    std::size_t m_containerSlot = kNoContainer;
    std::uint32_t m_containerLen = 0;
};
