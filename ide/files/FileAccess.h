// File access for paths on configured servers ("name://path"): directory listings, whole-file
// readers and writers that send the file when committed. Local paths are handed to the local
// half of the layer: the file system of this machine unless FileAccess_SetLocal installs
// another (null: local paths give none).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class SrvQueue;

enum DirListMode : int {
    DirListMode_All = 0,
    DirListMode_Files = 1,
    DirListMode_Dirs = 2,
    DirListMode_FirstDir = 3,
};

enum LineSepKind : int {
    LineSep_None = 0,
    LineSep_NUL = 1,
    LineSep_CR = 2,
    LineSep_LF = 3,
    LineSep_CRLF = 4,
};

// Mode bits of an entry: POSIX st_mode, plus one of our own.
inline constexpr std::uint32_t DirEntry_DIRECTORY = 0x4000;
inline constexpr std::uint32_t DirEntry_REGULAR = 0x8000;
inline constexpr std::uint32_t DirEntry_HAS_SUBDIRS = 0x1000000;

class DirEntry {
public:
    virtual ~DirEntry() = default;
    // Null when the name is what is shown.
    virtual const char *GetDisplayName() const { return nullptr; }
    virtual bool IsTreeNode() const { return false; }

    std::string name;
    std::string owner;
    std::string group;
    std::uint32_t size = 0;
    std::int64_t mtime = 0;
    std::uint32_t mode = 0;
};

class DirEntry_Named final : public DirEntry {
public:
    const char *GetDisplayName() const override { return display_name.c_str(); }
    std::string display_name;
};

class DirList {
public:
    virtual ~DirList() = default;
    // The next entry, or null at the end.
    virtual std::unique_ptr<DirEntry> Next() = 0;
    static std::unique_ptr<DirList> Open(const std::string &path, const std::string &pattern,
                                         int mode, const void *context);
};

// The entries of a listing reply (after its status), read from the transaction it owns.
std::unique_ptr<DirList> DirList_FromReply(std::unique_ptr<SrvQueue> queue);

class FileReader {
public:
    virtual ~FileReader() = default;
    static std::unique_ptr<FileReader> Open(const std::string &path, const void *context);
    // The runtime's own copy of a program file, read on the debug transaction (request 6).
    // The data lives in that transaction's reply: use it up before the next debug command.
    static std::unique_ptr<FileReader> OpenDebug(SrvQueue &queue, const std::string &name);

    // The whole content; data has one byte more than size.
    void GetData(unsigned char *&data, std::uint32_t &size) const;
    // The next line, ended in place; null at the end.
    const char *NextLine();
    int LineSeparator() const { return m_sepKind; }

protected:
    void Attach(unsigned char *data, std::uint32_t size);

private:
    unsigned char *m_data = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_currOffs = 0;
    int m_sepKind = LineSep_None;
};

class FileWriter {
public:
    // Out of line, where the transaction's type is complete.
    virtual ~FileWriter();
    static std::unique_ptr<FileWriter> Open(const std::string &path, const void *context);

    // n new bytes for the caller to fill.
    virtual unsigned char *Reserve(std::size_t n);
    void WriteLine(const char *text, std::size_t length);
    void WriteSeparator();
    // Writes the file; a failure is shown and thrown as UserException.
    virtual void Commit() = 0;

    int line_sep = LineSep_None;

protected:
    FileWriter(std::string path, std::unique_ptr<SrvQueue> queue);
    std::string m_path;
    std::unique_ptr<SrvQueue> m_queue;
};

// The local half of the layer (another module provides it).
class FileAccessLocal {
public:
    virtual ~FileAccessLocal() = default;
    virtual std::unique_ptr<DirList> OpenList(const std::string &path, const std::string &pattern,
                                              int mode) = 0;
    virtual std::unique_ptr<FileReader> OpenReader(const std::string &path) = 0;
    virtual std::unique_ptr<FileWriter> OpenWriter(const std::string &path) = 0;
};
void FileAccess_SetLocal(FileAccessLocal *local);
// The local half over this machine's file system.
FileAccessLocal &FileAccess_Disk();

// Whether a file of that name exists: a local name matches byte for byte, a remote one without
// regard to case (the server decides case).
bool DIR_FileExists(const std::string &path, const void *context);

// For a remote path: a transaction on a connection to its server, and path is replaced by
// its part after "://"; null after a reported failure. is_remote tells which kind path was.
SrvQueue *DIR_Connect(std::string &path, bool &is_remote);
