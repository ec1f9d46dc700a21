// Reaching the dialog server: connect to a running one (with the protocol handshake), or
// have the program-start service start one that connects back.
#pragma once

#include <string>
#include <vector>

struct DrvLocation {
    bool start_mode = false;  // true: host is where the start service runs
    std::string host;
    std::string service;  // connect mode only
};

// Interprets a driver word: "@host" or "spawnd://host" start a server there; "kestdlg://",
// "dlg://" or nothing in front connect to host[:service]. The text is looked up once as a
// kest.ini section whose "dlg" value replaces it. False, with a message, when invalid.
bool drv_locate(const char *driver, DrvLocation *where);

// A socket connected to a dialog server, or -1. The arguments go to a started server.
int drv_start_remote(const char *driver, const std::vector<std::string> &args);

// How long a started server has to connect back, in seconds: 60, or for tests the value of
// the environment variable KEST_DLG_ACCEPT_TIMEOUT.
int drv_accept_timeout();
