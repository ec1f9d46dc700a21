// The request to the program-start service: start a program of a type, with a command text.
#pragma once

#include <string>

// Results besides 0 and the service's own non-zero codes.
enum RunClntResult { RUN_CLNT_PROTOCOL = -1, RUN_CLNT_LIMIT = 12, RUN_CLNT_NOT_CONNECTED = 22 };

// Asks the service on host (or where kest.ini's [host] "spawnd" points) to start a program.
// service_host receives the host actually contacted. 0, a service code or a result above.
int run_clnt(const char *host, const char *type, const std::string &text,
             std::string *service_host);
