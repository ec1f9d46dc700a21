// The dialog-driver client: one session with the dialog server at a time. In asynchronous
// mode requests that change the dialog do not wait for their replies; the first error status
// that arrives while no caller waits for it is kept as the deferred status.
#pragma once

#include "drv_frame.h"

#include <string>
#include <vector>

// Value kinds at this interface, as the rest of the program counts them.
enum KsValueKind { KS_VALUE_NONE = 0, KS_VALUE_STRING = 1, KS_VALUE_INT = 2 };

struct KsValue {
    int kind = KS_VALUE_NONE;
    long iv = 0;
    std::string sv;
};

DrvValue drv_to_wire(const KsValue &value);
KsValue drv_from_wire(const DrvValue &value);

// Added to a deferred status so that it cannot be taken for a client result.
constexpr int kDrvDeferredBase = 649;

// Opens the session: reuses an open one of the same name (names compared on 15 characters),
// else locates, starts or connects the server. 0 or a client result.
int drv_open_session(const char *name, const char *driver, std::size_t string_area,
                     const std::vector<std::string> &args);
// Opens the session over a socket that is already connected to a server (tests).
int drv_open_session_socket(const char *name, int socket, std::size_t string_area);
int drv_close_session(const char *name);

// One transaction: sends the request and, unless it need not wait, reads its reply.
int drv_request(const char *name, const DrvMessage &request, DrvMessage *reply);

int drv_async(const char *name, int mode);
// The deferred status + 649, or 0 when there is none; clears it.
int drv_async_status(const char *name);

int drv_stop(const char *name);
int drv_new(const char *name, const std::string &path, const std::string &class_name);
int drv_del(const char *name, const std::string &path);
int drv_set(const char *name, const std::string &path, const KsValue &value);
// Calls a rule with at most 8 arguments; the result value goes to result (may be null).
int drv_rule(const char *name, const std::string &rule, const std::string &path,
             const std::vector<KsValue> &args, KsValue *result);
