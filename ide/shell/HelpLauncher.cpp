#include "shell/HelpLauncher.h"

#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

bool SpawnLauncher::Launch(const std::vector<std::string> &argv)
{
    if (argv.empty())
        return false;
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer. The other pointers borrow
    // from argv, which outlives the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // The browser's starter runs on its own; this only collects its exit status.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // True means only that the child was started; its exit status is dropped.
    return true;
}

std::vector<std::string> Help_OpenURLCommand(const std::string &url)
{
    return {"xdg-open", url};
}

std::string Help_FileURL(const std::string &path)
{
    return "file://" + Help_EncodePath(path);
}

std::string Help_EncodePath(const std::string &path)
{
    std::string url;
    for (char c : path) {
        auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            url += c;
            continue;
        }
        // A space, byte 0x20, becomes "%20": high half first, then the low half.
        url += '%';
        url += HEX_DIGITS[byte >> 4];
        url += HEX_DIGITS[byte & 15];
    }
    return url;
}
