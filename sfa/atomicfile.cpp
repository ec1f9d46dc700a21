/*
 * Replaces a file in one step: content goes to a temporary file beside the target, which
 * atomic_commit renames over it. After a successful atomic_open, the caller writes to out, then
 * commits or discards.
 */
#include "atomicfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Attempts at a free temporary name before giving up (EEXIST).
constexpr int TEMP_NAME_TRIES = 100;

static int create_temp(AtomicFile *file)
{
    for (int n = 0; n < TEMP_NAME_TRIES; ++n) {
        file->temp = file->path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(n);
        // O_EXCL fails with EEXIST on a taken name, so the loop tries the next suffix.
        const int fd = open(file->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool atomic_open(AtomicFile *file, const char *path)
{
    file->path = path;
    const int fd = create_temp(file);
    if (fd < 0)
        return false;
    // An existing regular file passes its mode on to its replacement.
    struct stat old;
    if (stat(path, &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);
    file->out = fdopen(fd, "wb");
    if (file->out == nullptr) {
        const int error = errno;
        close(fd);
        unlink(file->temp.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool atomic_commit(AtomicFile *file)
{
    // Data must reach the disk before the rename, or a crash could leave the target incomplete.
    bool ok = std::fflush(file->out) == 0 && fsync(fileno(file->out)) == 0;
    int error = errno;
    // Closes even after a failed flush, whose error is kept.
    if (std::fclose(file->out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    file->out = nullptr;
    if (ok && rename(file->temp.c_str(), file->path.c_str()) == 0)
        return true;
    if (ok)
        error = errno;
    unlink(file->temp.c_str());
    errno = error;
    return false;
}

void atomic_discard(AtomicFile *file)
{
    const int error = errno;
    if (file->out != nullptr)
        std::fclose(file->out);
    file->out = nullptr;
    unlink(file->temp.c_str());
    errno = error;
}
