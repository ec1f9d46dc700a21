#include "atomicfile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Attempts at a free temporary name before giving up (EEXIST).
constexpr int TEMP_NAME_TRIES = 100;

// The named temporary file that a signal must remove, written before the name exists on disk
// and read by the handler; only async-signal-safe calls touch it there.
char g_pending_temp[PATH_MAX + 1];
volatile std::sig_atomic_t g_has_pending_temp = 0;

constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

void remove_pending_and_resignal(int signal_number)
{
    if (g_has_pending_temp)
        unlink(g_pending_temp);
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void set_pending(const std::string &temp)
{
    g_has_pending_temp = 0;
    if (temp.size() >= sizeof g_pending_temp)
        return;
    temp.copy(g_pending_temp, temp.size());
    g_pending_temp[temp.size()] = '\0';
    g_has_pending_temp = 1;
}

void clear_pending()
{
    g_has_pending_temp = 0;
}

std::string directory_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// "<file>.tmp.<pid>-<n>" beside the file, the file's own name cut so that the whole fits the
// directory's limit on names.
std::string temp_name(const std::string &path, int n)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t base_start = slash == std::string::npos ? 0 : slash + 1;
    const std::string suffix =
        ATOMIC_TEMP_INFIX + std::to_string(getpid()) + "-" + std::to_string(n);
    const long limit = pathconf(directory_of(path).c_str(), _PC_NAME_MAX);
    const std::size_t name_max = limit > 0 ? std::size_t(limit) : NAME_MAX;
    const std::size_t base_room = name_max > suffix.size() ? name_max - suffix.size() : 1;
    return path.substr(0, base_start) + path.substr(base_start, base_room) + suffix;
}

// Private until its mode is set (create_mode 0600), so that nobody opens it meanwhile and
// reads what is written later; 0666 gives the usual mode of a new file through the umask.
int create_temp(AtomicFile *file, mode_t create_mode)
{
    for (int n = 0; n < TEMP_NAME_TRIES; ++n) {
        file->temp = temp_name(file->path, n);
        set_pending(file->temp);
        const int fd = open(file->temp.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
        if (fd >= 0)
            return fd;
        clear_pending();
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

void remove_temp(AtomicFile *file)
{
    unlink(file->temp.c_str());
    clear_pending();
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
    const int fd = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

bool atomic_open(AtomicFile *file, const char *path, int mode)
{
    const bool replace_link = mode == ATOMIC_PRIVATE;
    file->path = replace_link ? std::string(path) : replaced_file(path);
    if (replace_link)
        mode = 0600;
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
        remove_temp(file);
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
        clear_pending();
        sync_directory(file->path);
        return true;
    }
    if (ok)
        error = errno;
    remove_temp(file);
    errno = error;
    return false;
}

void atomic_discard(AtomicFile *file)
{
    const int error = errno;
    if (file->out != nullptr)
        std::fclose(file->out);
    file->out = nullptr;
    remove_temp(file);
    errno = error;
}

void atomic_remove_on_signals()
{
    struct sigaction action {};
    action.sa_handler = remove_pending_and_resignal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : CLEANUP_SIGNALS)
        sigaction(signal_number, &action, nullptr);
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
