// The hive file: its text form, reading it, and replacing it atomically under a lock.
//
// The text form, one line each, keys in order of their folded names:
//   [Software\Vandrell\Kestrel Development Environment\Settings\General]
//   "AutoSave"="On"
//   "AutoSaveTimeout"=dword:00000005
// Every key with values or without sub-keys has its header line, so empty keys survive. Names and
// texts are byte strings; control bytes, bytes 127-255, '%' and the delimiter of the field ('"' in
// quotes, ']' and '[' in a header) are written as '%' and two hexadecimal digits, which keeps the
// file plain ASCII whatever the names hold.
#pragma once

#include "platform/SettingsTree.h"

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

std::string SettingsFile_Format(const SettingsNode &root);
// The lines that set one string value in the text form: its key's header and the value line.
// Appended to a hive file they take effect whether or not the key is in the file already.
std::string SettingsFile_ValueLines(std::string_view key, std::string_view name,
                                    std::string_view text);
// Fills root from the text; on damage returns false with a message naming the line.
bool SettingsFile_Parse(std::string_view text, SettingsNode &root, std::string &error);

// What tells one version of the file from the next (it is replaced by rename, so its inode
// changes on every write).
struct SettingsFileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    bool operator==(const SettingsFileStamp &other) const;
};

SettingsFileStamp SettingsFile_Stamp(const std::string &path);
// Reads the whole file; a missing file reads as empty text. False with a message when the file
// exists but cannot be read, is not a regular file or is implausibly large. Permission bits
// outside allowed_mode are taken away from a file of ours.
bool SettingsFile_Read(const std::string &path, mode_t allowed_mode, std::string &text,
                       SettingsFileStamp &stamp, std::string &error);

// Creates the directory and its missing parents; the directory itself gets the mode given (also
// when it exists already and is ours).
SettingsStatus SettingsFile_MakeDirectory(const std::string &directory, mode_t mode);

// Replaces the file with the text through the atomic file writer, with the mode given. On any
// failure the old file is left as it was and the temporary file removed.
SettingsStatus SettingsFile_WriteAtomic(const std::string &path, std::string_view text,
                                        mode_t mode);

// An exclusive lock on the hive's lock file, held for one read-merge-write. While it is held no
// other writer is between its temporary file and its rename, so left-over temporary files of
// interrupted writers are removed.
class SettingsFileLock {
public:
    SettingsFileLock() = default;
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock &) = delete;
    SettingsFileLock &operator=(const SettingsFileLock &) = delete;

    // Waits a few seconds at most for another holder; Locked when it still holds the lock then.
    SettingsStatus Acquire(const std::string &hive_path, mode_t mode);

private:
    int m_fd = -1;
};
