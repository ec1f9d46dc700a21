// One request/reply transaction on a server connection, and the items its payloads are
// made of. Requests are written with the Put* members (the operation code first), sent with
// Go(), and the reply is read with the Get* members. Every failure is shown to the user and
// then thrown as UserException.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SrvConn;

enum SrvQueueFlags : unsigned {
    SrvQueue_SUCCESS = 0x01,       // a reply (or an accepted connection) is complete
    SrvQueue_FAILED = 0x02,        // failed or cancelled
    SrvQueue_BUSY = 0x04,          // sent (or awaiting a connection), not finished
    SrvQueue_ACCEPT_WAIT = 0x08,   // waiting for an incoming connection
    SrvQueue_RECV_WAIT = 0x10,     // waiting for a reply
    SrvQueue_STARTUP = 0x20,       // the reply belongs to the start-up exchange
    SrvQueue_OUTPUT_SHOWN = 0x40,  // the debugger has shown the output window
    SrvQueue_CONVERT = 0x80,       // strings travel in QX Roman-8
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

    // Item writers.
    void PutByte(std::uint8_t val);
    void PutInt16(std::int16_t val);
    void PutInt32(std::int32_t val);
    void PutString(const char *text);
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
    // The text points into the reply.
    void GetString(const char *&val);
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
    void PutText(const char *text, bool convert);
    const unsigned char *Take(std::size_t n, const char *label);
    void GetText(const char *&val, bool convert);
    void Fail(const char *context_text);

    std::vector<unsigned char> m_send;  // length slot, then the payload
    std::vector<unsigned char> m_recv;
    std::uint32_t m_recvSize = 0;
    std::uint32_t m_readPos = 0;
    std::size_t m_containerSlot = kNoContainer;
    std::uint32_t m_containerLen = 0;
};
