// The one door of the file layer: a path is local, or a server name, "://" and the path on
// that server. Every listing, reader and writer asks DIR_Connect which side it is on; the
// remote side plugs in a connector that turns a server name into a DirConnection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class DirList;
class FileReader;
class FileWriter;

// Thrown by FileWriter::Commit after its message box, so that a save command unwinds.
class FileSaveFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open connection to one server, with the operations of the file layer on paths of that
// server. The context is the window that owns the transactions.
class DirConnection {
public:
    virtual ~DirConnection() = default;
    virtual std::unique_ptr<DirList> List(const std::string &server_path,
                                          const std::string &pattern, int mode,
                                          const void *context) = 0;
    virtual std::unique_ptr<FileReader>
    Read(const std::string &server_path, const std::string &caller_path, const void *context) = 0;
    virtual std::unique_ptr<FileWriter>
    Write(const std::string &server_path, const std::string &caller_path, const void *context) = 0;
};

// Connects to the named server entry, or shows why not and gives none.
using DirConnector =
    std::function<std::unique_ptr<DirConnection>(const std::string &server, const void *context)>;

// Installs the remote side; an empty connector leaves remote paths unreachable.
void DIR_SetConnector(DirConnector connector);

// Local path: none, is_remote false, path unchanged. Remote path: the connection (none
// when it failed, the failure shown), is_remote true, path replaced by its server part.
std::unique_ptr<DirConnection> DIR_Connect(std::string &path, bool *is_remote, const void *context);

// Whether a file of exactly that name (byte for byte) exists.
bool DIR_FileExists(const std::string &path, const void *context);

// "File \"<path>\" could not be <verb>:\n<why>" in an error box with the caption.
void DIR_FileErrorBox(const std::string &path, const char *verb, const std::string &why,
                      const char *caption);
