// Replacing a file without ever leaving it half written: the new contents go to a
// temporary file in the same directory, which is renamed over the old file once complete.
#pragma once

#include <cstdio>
#include <string>

struct AtomicFile {
    std::FILE *out = nullptr;  // the temporary file, open for binary writing
    std::string path;          // the file to replace
    std::string temp;          // the temporary file beside it
};

// Creates the temporary file beside path (never an existing one, never through a link);
// it takes the mode of the file it replaces, or the usual mode of a new file. false with
// errno set when it cannot be created.
bool atomic_open(AtomicFile *file, const char *path);

// Flushes and syncs the temporary file and renames it over the path. false with errno
// set when any step fails; the temporary file is then removed and the old file unchanged.
bool atomic_commit(AtomicFile *file);

// Closes and removes the temporary file; the old file stays as it was.
void atomic_discard(AtomicFile *file);
