#include "tcputil.h"

#include "dlg_test_env.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A loopback listener whose port the connects below use.
class Listener {
public:
    Listener()
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof sa;
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
        EXPECT_EQ(listen(m_fd, 8), 0);
        getsockname(m_fd, reinterpret_cast<sockaddr *>(&sa), &length);
        m_port = std::to_string(ntohs(sa.sin_port));
    }
    ~Listener() { close(m_fd); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    const std::string &port() const { return m_port; }

private:
    int m_fd = -1;
    std::string m_port;
};

// A host of digits and dots is an address or an error of its own; a host that starts with a
// digit but holds a letter is still a name to look up.
TEST(TcpConnect, DottedHostsAreAddressesAndNamesStayNames)
{
    DlgTestEnv env;
    Listener listener;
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
        const int socket = tcp_connect(c.host, listener.port().c_str());
        EXPECT_EQ(socket >= 0, c.connects) << c.host;
        const std::vector<std::string> expected =
            c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{};
        EXPECT_EQ(log.errors(), expected) << c.host;
        tcp_close(socket);
    }
}

}  // namespace
