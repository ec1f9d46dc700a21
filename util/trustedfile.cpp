/*
 * Decides whether a file may steer the program, and loads it. Trust_Path judges owner and mode
 * bits of the resolved file and of each directory above it. OpenRegularFile checks kind and size
 * on the open descriptor, not the path, so the verdict holds for the file that ReadWholeFile then
 * reads from it.
 */
#include "trustedfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

bool TrustedDirectory(const struct stat &info)
{
    const bool world_sticky = info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0;
    return S_ISDIR(info.st_mode) && (Trust_Owner(info) || world_sticky);
}

struct FreeDeleter {
    void operator()(char *text) const { std::free(text); }
};

}  // namespace

bool Trust_Owner(const struct stat &info)
{
    const bool owner_ok = info.st_uid == 0 || info.st_uid == geteuid();
    // Mode 0644 passes; 0664 fails on the group's write bit.
    return owner_ok && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool Trust_Path(const std::string &path)
{
    std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), nullptr));
    struct stat info;
    if (!resolved || stat(resolved.get(), &info) != 0 || !Trust_Owner(info))
        return false;
    std::string dir = resolved.get();
    // /etc/app/x.conf is cut to /etc/app, /etc, then an empty string that becomes /, whose length
    // of 1 ends the loop after its own check.
    while (dir.size() > 1) {
        dir.erase(dir.find_last_of('/'));
        if (dir.empty())
            dir = "/";
        if (stat(dir.c_str(), &info) != 0 || !TrustedDirectory(info))
            return false;
    }
    return true;
}

int OpenRegularFile(const std::string &path, off_t max_size, struct stat &info, std::string &reason)
{
    // Not blocking: a FIFO in the file's place must not stop the program before its kind is
    // seen.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    // Stays 0 for a refusal by kind or size, which sets its own reason.
    int error = 0;
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        reason = "not a regular file";
    else if (info.st_size > max_size)
        reason = "larger than " + std::to_string(max_size) + " bytes";
    else
        return fd;
    if (error != 0)
        reason = std::strerror(error);
    close(fd);
    // Set after close, which may change errno itself.
    errno = error;
    return -1;
}

bool ReadWholeFile(int fd, std::size_t size, std::string &text)
{
    text.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, text.data() + done, size - done);
        // A signal that arrives before any byte is no failure: the read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // A file that shrank meanwhile leaves only the bytes really read.
    text.resize(done);
    return done == size;
}
