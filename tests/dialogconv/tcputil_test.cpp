#include "tcputil.h"

#include "dlg_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A host of digits and dots is an address or an error of its own; a host that starts with a
// digit but holds a letter is still a name to look up.
TEST(TcpConnect, DottedHostsAreAddressesAndNamesStayNames)
{
    DlgTestEnv env;
    int port = 0;
    const int listener = listen_loopback(&port);
    const struct {
        const char *host;
        bool connects;
        const char *error;
    } cases[] = {
        {"999.0.0.1", false, "999.0.0.1: Invalid IP address."},
        {"256.1.1.1", false, "256.1.1.1: Invalid IP address."},
        {"1.2.3.4.5", false, "1.2.3.4.5: Invalid IP address."},
        {"127..1", false, "127..1: Invalid IP address."},
        {"127.0.0.1", true, nullptr},
        {"127.1", true, nullptr},
        {"1host.invalid", false, "Unable to resolve host name 1host.invalid"},
        {"9.9.9.x.invalid", false, "Unable to resolve host name 9.9.9.x.invalid"},
    };
    for (const auto &c : cases) {
        MessageLog log;
        const int socket = tcp_connect(c.host, std::to_string(port).c_str());
        EXPECT_EQ(socket >= 0, c.connects) << c.host;
        const std::vector<std::string> expected =
            c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{};
        EXPECT_EQ(log.errors(), expected) << c.host;
        tcp_close(socket);
    }
    close(listener);
}

}  // namespace
