#include "atomicfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Attempts at a free temporary name before giving up (EEXIST).
constexpr int TEMP_NAME_TRIES = 100;

// Private until its mode is set (create_mode 0600), so that nobody opens it meanwhile and
// reads what is written later; 0666 gives the usual mode of a new file through the umask.
int create_temp(AtomicFile *file, mode_t create_mode)
{
    for (int n = 0; n < TEMP_NAME_TRIES; ++n) {
        file->temp =
            file->path + ATOMIC_TEMP_INFIX + std::to_string(getpid()) + "-" + std::to_string(n);
        const int fd = open(file->temp.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file that writing to path replaces: the target of a symbolic link, else path itself.
std::string replaced_file(const char *path)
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

// Makes the rename itself durable. Best effort: the file is replaced by then either way.
void sync_directory(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path.substr(0, slash);
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

bool atomic_open(AtomicFile *file, const char *path, int mode)
{
    file->path = replaced_file(path);
    struct stat old;
    const bool exists = stat(file->path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        errno = EINVAL;  // a device or a directory is never replaced by a file
        return false;
    }
    if (mode == ATOMIC_INHERIT_MODE && exists)
        mode = int(old.st_mode & 07777);
    const bool usual_mode = mode == ATOMIC_INHERIT_MODE;
    const int fd = create_temp(file, usual_mode ? 0666 : 0600);
    if (fd < 0)
        return false;
    if (usual_mode || fchmod(fd, mode_t(mode)) == 0)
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
    if (ok && rename(file->temp.c_str(), file->path.c_str()) == 0) {
        sync_directory(file->path);
        return true;
    }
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

bool atomic_write(const char *path, const void *data, std::size_t size, int mode)
{
    AtomicFile file;
    if (!atomic_open(&file, path, mode))
        return false;
    if (std::fwrite(data, 1, size, file.out) != size) {
        atomic_discard(&file);
        return false;
    }
    return atomic_commit(&file);
}
