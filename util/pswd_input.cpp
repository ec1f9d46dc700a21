/*
 * Reads one password line and turns it into a digest. A scoped guard holds the terminal's echo off
 * around the read alone, then the line's end is trimmed and classified. The digest is taken before
 * the buffer is wiped, and errors are reported last.
 */
#include "pswd_input.h"

#include "console.h"

#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

// The longest password read from standard input.
constexpr std::size_t PASSWORD_MAX = 510;

// Echo off while the password is typed; restored by the destructor.
class QuietTerminal {
public:
    explicit QuietTerminal(int fd) : m_fd(fd)
    {
        // Stays false for a pipe or a file, so neither prompt nor restore happens there.
        m_active = isatty(fd) != 0 && tcgetattr(fd, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        std::fputs("Password: ", stderr);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    ~QuietTerminal()
    {
        if (!m_active)
            return;
        tcsetattr(m_fd, TCSAFLUSH, &m_saved);
        std::fputs("\n", stderr);
    }
    // A copy's destructor would restore the terminal a second time.
    QuietTerminal(const QuietTerminal &) = delete;
    QuietTerminal &operator=(const QuietTerminal &) = delete;

private:
    int m_fd;
    bool m_active = false;
    termios m_saved{};
};

}  // namespace

int pswd_read_line(std::FILE *in, char *buf, std::size_t size)
{
    bool read;
    {
        const QuietTerminal quiet(fileno(in));
        read = std::fgets(buf, int(size), in) != nullptr;
    }
    if (!read) {
        buf[0] = '\0';
        return PSWD_NO_LINE;
    }
    std::size_t length = std::strlen(buf);
    const bool whole = length > 0 && buf[length - 1] == '\n';
    if (whole)
        buf[--length] = '\0';
    if (length > 0 && buf[length - 1] == '\r')
        buf[--length] = '\0';
    // A last line without a newline still counts as read when the stream has ended.
    return whole || std::feof(in) ? PSWD_READ : PSWD_TOO_LONG;
}

void pswd_wipe(char *text)
{
    explicit_bzero(text, std::strlen(text));
}

std::string pswd_read_digest(const char *tool, bool allow_empty, PswdDigest digest_of)
{
    // Room for 510 characters, a carriage return, a newline and the terminator: 513 bytes.
    char text[PASSWORD_MAX + 3];
    const int result = pswd_read_line(stdin, text, sizeof text);
    const std::size_t length = result == PSWD_READ ? std::strlen(text) : 0;
    const std::string digest = result == PSWD_READ ? digest_of(text, length) : "";
    // Must come before the usage errors, which exit and would skip the wipe.
    explicit_bzero(text, sizeof text);
    if (result == PSWD_TOO_LONG)
        console_usage_error(tool, "Password too long");
    if (result != PSWD_READ || (length == 0 && !allow_empty))
        console_usage_error(tool, "No password on standard input");
    return digest;
}
