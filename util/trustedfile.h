// Reading files that steer what the program does as its user (settings, plug-in modules
// and their configuration): a file is read only when it is a regular file of a plausible
// size, opened so that a FIFO or a device in its place cannot stop the program, and it is
// trusted only when nobody but the user or root can change it.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The largest settings or configuration file that is read: they hold settings, not
// documents, so anything larger is not one of ours.
inline constexpr off_t kMaxSettingsFileSize = 16 * 1024 * 1024;

// Owned by root or the user, and writable by neither group nor others.
bool Trust_Owner(const struct stat &info);
// The file (through its links) and every directory on the way to it from the root can be
// changed only by the user or root. A directory everybody may write to passes when it is
// root's and sticky (/tmp): nobody else can then replace what lies in it.
bool Trust_Path(const std::string &path);

// Opens the file for reading without blocking; a descriptor when it is a regular file of at
// most max_size bytes (info describes it), else -1 and the reason; errno then holds the
// system's error, or 0 when the file was refused for its kind or size.
int OpenRegularFile(const std::string &path, off_t max_size, struct stat &info,
                    std::string &reason);
// Reads size bytes from the descriptor; false when fewer could be read.
bool ReadWholeFile(int fd, std::size_t size, std::string &text);
