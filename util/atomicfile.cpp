#include "atomicfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Attempts at a free temporary name before giving up (EEXIST).
constexpr int TEMP_NAME_TRIES = 100;

static int create_temp(AtomicFile *file)
{
    for (int n = 0; n < TEMP_NAME_TRIES; ++n) {
        file->temp = file->path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(n);
        const int fd = open(file->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file that writing to path replaces: the target of a symbolic link, else path itself.
static std::string replaced_file(const char *path)
{
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
        if (char *target = realpath(path, nullptr)) {
            std::string resolved = target;
            std::free(target);
            return resolved;
        }
    return path;
}

bool atomic_open(AtomicFile *file, const char *path)
{
    file->path = replaced_file(path);
    struct stat old;
    const bool exists = stat(file->path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EINVAL;  // a device or a directory is never replaced by a file
        return false;
    }
    const int fd = create_temp(file);
    if (fd < 0)
        return false;
    if (!exists || fchmod(fd, old.st_mode & 07777) == 0)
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
    bool ok = std::fflush(file->out) == 0 && fsync(fileno(file->out)) == 0;
    int error = errno;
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
