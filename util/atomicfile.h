// Replacing a file without ever leaving it half written: the new contents go to a
// temporary file in the same directory, which is synced and renamed over the old file once
// complete, and the directory synced after it, so that the rename survives a crash too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct AtomicFile {
    std::FILE *out = nullptr;  // the temporary file, open for binary writing
    std::string path;          // the file to replace (a link resolved)
    std::string temp;          // the temporary file beside it
};

// The mode argument that gives the new file the mode of the file it replaces, or the usual
// mode of a new file.
constexpr int ATOMIC_INHERIT_MODE = -1;
// The mode argument of a private file: mode 0600, and a symbolic link in the file's place is
// replaced by the file, never followed.
constexpr int ATOMIC_PRIVATE = -2;

// The infix of the temporary files' names: "<file>.tmp.<pid>-<n>", the file's name shortened
// where the whole would be longer than the directory allows.
constexpr char ATOMIC_TEMP_INFIX[] = ".tmp.";

// From now on, a temporary file of this process is removed when SIGINT, SIGTERM or SIGHUP
// ends it; the signal then takes its usual course.
void atomic_remove_on_signals();

// Creates the temporary file beside the file to replace: path, or the file a symbolic
// link at path points to (path itself for ATOMIC_PRIVATE). The temporary file is always a new one
// (never an existing name, never through a link) and takes the mode given, whatever the umask.
// false with errno set when it cannot be created, or EINVAL when path names something other than a
// regular file.
bool atomic_open(AtomicFile *file, const char *path, int mode = ATOMIC_INHERIT_MODE);

// Flushes and syncs the temporary file, renames it over the path and syncs the directory.
// false with errno set when any step up to the rename fails; the temporary file is then
// removed and the old file unchanged.
bool atomic_commit(AtomicFile *file);

// Closes and removes the temporary file; the old file stays as it was.
void atomic_discard(AtomicFile *file);

// The whole of a file's new contents written at once: open, write, commit.
bool atomic_write(const char *path, const void *data, std::size_t size,
                  int mode = ATOMIC_INHERIT_MODE);
