// Variable expansion in a debug session's environment words.
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>

#include "debug/Debugger.h"
#include "platform/MsgBox.h"

namespace {

constexpr std::size_t kMaxVarName = 80;
constexpr std::size_t kMaxHostName = 79;
constexpr std::size_t kMaxUserName = 80;

bool IsLocalHost(const char *host)
{
    // A null host counts as local. The comparison is exact, so another spelling takes the remote
    // branch.
    return !host || std::strcmp(host, "localhost") == 0 || std::strcmp(host, "127.0.0.1") == 0;
}

std::optional<std::string> OwnHostName()
{
    // One byte longer than the size given to gethostname() and filled with zeros, so a name cut at
    // 79 characters still ends in a zero.
    char name[kMaxHostName + 1] = {};
    if (gethostname(name, kMaxHostName) != 0) {
        MsgBox_Show("Unable to obtain local host name", "Kestrel", MsgBox_Ok | MsgBox_IconWarning);
        return std::nullopt;
    }
    return std::string(name);
}

// For a remote host the result is this machine's own name, not that host's; AddressText() likewise
// gives this machine's address.
std::string HostText(const char *host)
{
    return IsLocalHost(host) ? "localhost" : OwnHostName().value_or("");
}

std::string AddressText(const char *host)
{
    if (IsLocalHost(host))
        return "127.0.0.1";
    std::optional<std::string> name = OwnHostName();
    if (!name)
        return {};
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid. The first address
    // found is used.
    hints.ai_family = AF_INET;
    addrinfo *found = nullptr;
    if (getaddrinfo(name->c_str(), nullptr, &hints, &found) != 0 || !found) {
        MsgBox_Show("Unable to resolve local host name", "Kestrel", MsgBox_Ok | MsgBox_IconWarning);
        return {};
    }
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr, dotted,
              sizeof dotted);
    freeaddrinfo(found);
    return dotted;
}

std::string LoginText(const char *login)
{
    // Only a null login falls back to the effective user; an empty one is returned as it is.
    if (login)
        return login;
    const passwd *user = getpwuid(geteuid());
    std::string name = user && user->pw_name ? user->pw_name : "";
    return name.substr(0, kMaxUserName);
}

std::string Doubled(const char *value)
{
    std::string out;
    for (const char *at = value; *at; ++at) {
        if (*at == '\\')
            out += '\\';
        out += *at;
    }
    return out;
}

// $(NAME) at text[at]: how many characters it takes, or 0 when it is not a reference.
std::size_t VarReference(const std::string &text, std::size_t at, std::string &out)
{
    // text[at] is the '$', so the name starts at at + 2. In "$(HOME)/x" with at 0 the parenthesis
    // closes at 6 and the result is 7. A name of 80 characters or more is no reference; an unset
    // variable is consumed and adds nothing.
    std::size_t close = text.find(')', at + 2);
    if (close == std::string::npos || close - (at + 2) >= kMaxVarName)
        return 0;
    std::string name = text.substr(at + 2, close - (at + 2));
    if (const char *value = std::getenv(name.c_str()))
        out += Doubled(value);
    return close + 1 - at;
}

}  // namespace

std::string Debug_ExpandVars(const std::string &text, const char *host, const char *login)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '$' || at + 1 == text.size()) {
            out += text[at++];
            continue;
        }
        const char key = text[at + 1];
        std::size_t used = 2;
        if (key == '(')
            used = VarReference(text, at, out);
        else if (key == 'H' || key == 'h')
            out += HostText(host);
        else if (key == 'I' || key == 'i')
            out += AddressText(host);
        else if (key == 'L' || key == 'l')
            out += LoginText(login);
        else
            out.append(text, at, 2);
        if (used == 0) {
            // Only "$(" is copied and the scan goes on behind it, so "$(A$H" still has its $H
            // expanded. Inserted values are not scanned again, because at moves through text
            // alone.
            out += "$(";
            used = 2;
        }
        at += used;
    }
    return out;
}
