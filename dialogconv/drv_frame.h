// Frames of the dialog-driver protocol. Requests and replies share one layout, every number
// an unsigned 32-bit big-endian word:
//   0 total length (this word included) = 92 + S    4 length of the rest = 88 + S
//   8 error word (non-zero: the peer refused the frame)    12 code
//   16..91 parameters p0..p18                             92 string area of S bytes
// A string parameter is 1 + its offset in the string area (0 in a reply: the empty string);
// each string is stored with its NUL, padded to a multiple of 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kDrvFixedSize = 92;
constexpr int kDrvParamCount = 19;

// Client results besides 0 and the server's own status values.
enum DrvResult {
    DRV_OK = 0,
    DRV_NO_SERVER = 31,  // not located, started or connected; another session is open
    DRV_NO_MEMORY = 32,
    DRV_NO_SESSION = 33,
    DRV_NO_ROOM = 34,   // the string area cannot hold the request's strings
    DRV_LOST = 35,      // the connection is lost
    DRV_PROTOCOL = 36,  // bad request, refused frame, unexpected reply
};

enum DrvCode : std::uint32_t {
    DMDRV_STOP = 2,
    DMDRV_DEBUG = 3,
    DMDRV_NEW = 4,
    DMDRV_DEL = 5,
    DMDRV_SET = 6,
    DMDRV_GET = 7,
    DMDRV_LOAD = 8,
    DMDRV_DRAW = 9,
    DMDRV_DO = 10,
    DMDRV_STATUS = 12,  // reply only
    DMDRV_POPUP = 13,
    DMDRV_RULE = 14,
    DMDRV_FUNC = 15,
    DMDRV_ASYNC = 16,
    DMDRV_HELP = 17,
};

// Value types on the wire.
enum DrvWireType : std::uint32_t { DRV_VOID = 0, DRV_INT = 1, DRV_STRING = 2 };

struct DrvValue {
    std::uint32_t type = DRV_VOID;
    long iv = 0;     // DRV_INT, and plain integer fields
    std::string sv;  // DRV_STRING, and plain string fields

    static DrvValue Int(long value) { return {DRV_INT, value, {}}; }
    static DrvValue String(std::string text) { return {DRV_STRING, 0, std::move(text)}; }
};

// A request or reply: its fixed fields in parameter order, and the one variable list of a
// request (popup buttons, rule and function arguments), which has its count word in front.
// Plain integer and string fields use iv and sv; typed value fields use type as well.
struct DrvMessage {
    std::uint32_t code = 0;
    std::vector<DrvValue> fields;
    std::vector<DrvValue> list;
};

// Marshals a request into a whole frame (total length first) with a string area of at most
// capacity bytes. 0, DRV_NO_ROOM or DRV_PROTOCOL.
int drv_hton(const DrvMessage &request, std::size_t capacity, std::vector<unsigned char> *frame);

// Unmarshals a whole reply frame of size bytes. 0; DRV_LOST for a frame shorter than the fixed
// part or whose length words disagree; DRV_PROTOCOL for a refused frame, an unknown code, a
// bad value type or a string reference outside the string area.
int drv_ntoh(const unsigned char *frame, std::size_t size, DrvMessage *reply);

// The trace name of a request code ("DMDRV_SET"), or "?" for an unknown one.
const char *drv_request_name(std::uint32_t code);
