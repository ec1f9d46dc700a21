/*
 * Covers the way from a driver specification to a connected socket. The drv_locate tests check the
 * split into host, service and start mode, with and without a kest.ini; the drv_start_remote tests
 * talk to a server thread that serves one connection and check the greeting sent and the answers
 * accepted. Each test sets up a DlgTestEnv first, so that the configuration is its own.
 */
#include "drv_start.h"

#include "dlg_test_env.h"
#include "tcputil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

struct LocateCase {
    const char *driver;
    bool start_mode;
    const char *host;
    const char *service;
};

// The loop entry names itself, so it must end as the host "loop" and not be looked up again and
// again. The prod entry has a comment after its quoted value, which must not reach the port.
const char kIni[] = "[kestdlg]\nService = 9100\n"
                    "[prod]\ndlg = \"kestdlg://srv:8100\" ; test server\n"
                    "[loop]\ndlg = loop\n"
                    "[remote]\ndlg = @farhost\n";

// A host without a port takes the Service of [kestdlg], 9100, while a port in the specification or
// in the looked-up entry wins over it.
const LocateCase kWithIni[] = {
    {"dlg://myhost", false, "myhost", "9100"},
    {"kestdlg://myhost", false, "myhost", "9100"},
    {"myhost:9000", false, "myhost", "9000"},
    {"prod", false, "srv", "8100"},
    {"loop", false, "loop", "9100"},
    {"remote", true, "farhost", ""},
    {"@pc", true, "pc", ""},
    {"spawnd://pc", true, "pc", ""},
};

TEST(DrvLocate, ClassifiesDriversThroughKestIni)
{
    DlgTestEnv env;
    env.write_ini(kIni);
    for (const LocateCase &c : kWithIni) {
        DrvLocation where;
        ASSERT_TRUE(drv_locate(c.driver, &where)) << c.driver;
        EXPECT_EQ(where.start_mode, c.start_mode) << c.driver;
        EXPECT_EQ(where.host, c.host) << c.driver;
        // In start mode the service column is just a filler and is not compared.
        if (!c.start_mode) {
            EXPECT_EQ(where.service, c.service) << c.driver;
        }
    }
}

TEST(DrvLocate, WithoutKestIniTheServiceIs8011)
{
    DlgTestEnv env;
    DrvLocation where;
    ASSERT_TRUE(drv_locate("dlg://myhost", &where));
    EXPECT_EQ(where.host, "myhost");
    EXPECT_EQ(where.service, "8011");
}

TEST(DrvLocate, RejectsBadDrivers)
{
    DlgTestEnv env;
    // The driver is a std::string because two rows build theirs at run time, with a host of 256
    // characters and a service of 32.
    const struct {
        std::string driver;
        const char *message;
    } cases[] = {
        {"dlg://", "drv_start_remote: Bad driver specification"},
        {"spawnd://", "drv_start_remote: Bad driver specification"},
        {std::string(256, 'h'), "Hostname exceeds maximum"},
        {"host:" + std::string(32, '1'), "Service name or port number exceeds maximum"},
    };
    for (const auto &c : cases) {
        MessageLog log;
        DrvLocation where;
        EXPECT_FALSE(drv_locate(c.driver.c_str(), &where)) << c.driver;
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.message}) << c.driver;
    }
}

// Connects to a one-shot server that answers the greeting with the bytes given, and returns
// the client's socket (or -1) and the greeting it sent.
int connect_with_answer(const std::string &answer, std::string *hello)
{
    int port = 0;
    // The socket is already listening when the thread starts, so the client can connect even
    // before accept is reached.
    const int listener = listen_loopback(&port);
    std::thread server([&] {
        const int fd = accept(listener, nullptr, nullptr);
        char buffer[12];
        // MSG_WAITALL gathers the 12 bytes even if they arrive in pieces. If the client sends
        // fewer, hello stays as the caller passed it.
        if (recv(fd, buffer, sizeof buffer, MSG_WAITALL) == ssize_t(sizeof buffer))
            hello->assign(buffer, sizeof buffer);
        // Without MSG_NOSIGNAL, a client that has already hung up could end the whole test program
        // with SIGPIPE.
        send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(fd);
    });
    const std::string driver = "127.0.0.1:" + std::to_string(port);
    const int socket = drv_start_remote(driver.c_str(), {});
    // The thread writes hello and uses the listener, so it must have ended before the listener is
    // closed and the caller reads hello.
    server.join();
    close(listener);
    return socket;
}

// The length 8 counts the bytes after the length word: six of magic and two more, 1 and 0. The
// size 12 is passed explicitly because the text begins with NUL bytes.
const std::string kGoodHello("\0\0\0\x08KS.DLG\x01\x00", 12);

TEST(DrvStartRemote, GreetsTheServerAndDropsTheRestOfALongerAnswer)
{
    DlgTestEnv env;
    std::string hello;
    // The length 12 announces four bytes beyond the usual eight, here "more". The last two bytes
    // of the answer, 2 and 5, differ from those sent and are accepted all the same.
    const int socket =
        connect_with_answer(std::string("\0\0\0\x0cKS.DLG\x02\x05", 12) + "more", &hello);
    EXPECT_GE(socket, 0);
    EXPECT_EQ(hello, kGoodHello);
    tcp_close(socket);
}

TEST(DrvStartRemote, RefusesAnIncompatibleAnswer)
{
    DlgTestEnv env;
    const std::string answers[] = {
        std::string("\0\0\x01\x2cKS.DLG\x01\x00", 12),  // size 300
        std::string("\0\0\0\x07KS.DLG\x01\x00", 12),    // size 7
        std::string("\0\0\0\x08KS.DLX\x01\x00", 12),    // another magic
    };
    for (const std::string &answer : answers) {
        MessageLog log;
        std::string hello;
        EXPECT_EQ(connect_with_answer(answer, &hello), -1);
        EXPECT_EQ(log.errors(), std::vector<std::string>{"kestdlg: Incompatible response"});
    }
}

}  // namespace
