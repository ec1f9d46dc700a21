/*
 * Gives the dialogconv tests an isolated settings store, a record of driver messages and a
 * loopback listener. The environment object points the two XDG variables into its own directory
 * and reopens the hives, then undoes both in its destructor. Messages pass through a hook into one
 * list shared by the whole process, so only one log should be alive at a time.
 */
#include "dlg_test_env.h"

#include "drv_message.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

namespace fs = std::filesystem;

std::optional<std::string> save_env(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore_env(const char *name, const std::optional<std::string> &value)
{
    // An unset variable and an empty one are kept apart: the first is removed again, the second
    // set to "".
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// Global because the hook is a plain function and has no object to store into.
std::vector<std::pair<int, std::string>> g_messages;

void collect(int level, const char *text)
{
    g_messages.emplace_back(level, text);
}

}  // namespace

DlgTestEnv::DlgTestEnv()
    : m_saved_home(save_env("XDG_CONFIG_HOME")), m_saved_dirs(save_env("XDG_CONFIG_DIRS"))
{
    fs::create_directories(path("user"));
    fs::create_directories(path("machine"));
    fs::create_directories(path("base/etc"));
    setenv("XDG_CONFIG_HOME", path("user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", path("machine").c_str(), 1);
    // The reopening must follow the setenv calls and precede the write of BaseDirectory, so that
    // the value lands in the temporary hive.
    SettingsStore::ReopenHives();
    SettingsStore::Hive(SettingsHive::CurrentUser)
        .SetString("SOFTWARE\\Vandrell\\Kestrel\\Directories", "BaseDirectory", path("base"));
}

DlgTestEnv::~DlgTestEnv()
{
    restore_env("XDG_CONFIG_HOME", m_saved_home);
    restore_env("XDG_CONFIG_DIRS", m_saved_dirs);
    SettingsStore::ReopenHives();
}

void DlgTestEnv::write_file(const std::string &name, const std::string &text) const
{
    fs::create_directories(fs::path(path(name)).parent_path());
    write_bytes(path(name), text);
}

std::string DlgTestEnv::read_file(const std::string &name) const
{
    return read_bytes(path(name));
}

MessageLog::MessageLog()
{
    g_messages.clear();
    drv_set_message_hook(collect);
}

MessageLog::~MessageLog()
{
    drv_set_message_hook(nullptr);
}

std::vector<std::string> MessageLog::errors() const
{
    std::vector<std::string> errors;
    for (const auto &[level, text] : g_messages)
        if (level == 0)
            errors.push_back(text);
    return errors;
}

int listen_loopback(int *port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof sa;
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
    EXPECT_EQ(listen(fd, 8), 0);
    // The address was bound with port 0, which lets the system pick a free port; this call reads
    // back its choice. The caller owns the returned descriptor.
    getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &length);
    *port = ntohs(sa.sin_port);
    return fd;
}
