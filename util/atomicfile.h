// Replacing a file without ever leaving it half written: the new contents go to a
// temporary file in the same directory, which is renamed over the old file once complete.
#pragma once

#include <cstdio>
#include <string>

struct AtomicFile {
    std::FILE *out = nullptr;  // the temporary file, open for binary writing
    std::string path;          // the file to replace (a link resolved)
    std::string temp;          // the temporary file beside it
};

// Creates the temporary file beside the file to replace: path, or the file a symbolic
// link at path points to. The temporary file is always a new one (never an existing
// name, never through a link) and takes the mode of the file it replaces, or the usual
// mode of a new file. false with errno set when it cannot be created, or EINVAL when
// path names something other than a regular file.
bool atomic_open(AtomicFile *file, const char *path);

// Flushes and syncs the temporary file and renames it over the path. false with errno
// set when any step fails; the temporary file is then removed and the old file unchanged.
bool atomic_commit(AtomicFile *file);

// Closes and removes the temporary file; the old file stays as it was.
void atomic_discard(AtomicFile *file);
