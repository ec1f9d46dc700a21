// Listings, readers and writers of files on configured servers, over requests 60, 61, 70
// and 71, and the line reading and writing they share with local files.
#include <cstring>

#include "files/FileAccess.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "platform/UserException.h"
#include "server/PswdCipher.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"
#include "shell/CfgRegistry.h"

namespace {

constexpr std::size_t kRemoteMarkLength = 3;  // "://"
constexpr std::uint8_t kWriteFlag = 0;
// What ends a written line, by LineSepKind (none set writes LF).
constexpr const char *kLineSeparators[] = {"\n", "\n", "\r", "\n", "\r\n"};

// Starts as this machine's file system, so local paths work before anyone calls
// FileAccess_SetLocal. FileAccess_Disk builds its object on the first call, so this initializer
// does not depend on the order in which source files are initialized. The pointer owns nothing and
// may be null, which each Open below tests.
FileAccessLocal *g_local = &FileAccess_Disk();

// The byte in front of each entry of a listing reply; kEntryEnd stands where the next entry would
// begin.
enum : std::uint8_t { kEntryEnd = 0, kEntryPlain = 1, kEntryNamed = 2 };

// The calls must follow the field order of the reply, since each takes the next value. A named
// entry has its display name second and carries no size, so entry.size keeps its initial 0. The
// display text goes back as a pointer, which ReadEntry copies.
void ReadNamed(SrvQueue &queue, DirEntry &entry, const char *&display)
{
    const char *text[3] = {};
    std::int32_t mtime = 0;
    std::int32_t mode = 0;
    queue.GetString(text[0]);
    queue.GetString(display);
    queue.GetString(text[1]);
    queue.GetString(text[2]);
    queue.GetInt32(mtime);
    queue.GetInt32(mode);
    entry.name = text[0];
    entry.owner = text[1];
    entry.group = text[2];
    entry.mtime = mtime;
    entry.mode = static_cast<std::uint32_t>(mode);
}

void ReadPlain(SrvQueue &queue, DirEntry &entry)
{
    const char *text[3] = {};
    std::int32_t size = 0;
    std::int32_t mtime = 0;
    std::int32_t mode = 0;
    for (const char *&item : text)
        queue.GetString(item);
    queue.GetInt32(size);
    queue.GetInt32(mtime);
    queue.GetInt32(mode);
    entry.name = text[0];
    entry.owner = text[1];
    entry.group = text[2];
    // The size travels as a signed 32-bit value; the cast restores sizes from 2 GiB up, so a
    // received -2147483648 becomes 2147483648.
    entry.size = static_cast<std::uint32_t>(size);
    entry.mtime = mtime;
    entry.mode = static_cast<std::uint32_t>(mode);
}

class DirList_Remote final : public DirList {
public:
    explicit DirList_Remote(std::unique_ptr<SrvQueue> queue) : m_queue(std::move(queue)) {}

    // A damaged entry ends the list (the decode failure was shown).
    std::unique_ptr<DirEntry> Next() override
    {
        // Once the end byte or a damaged entry has been met, later calls must not read on: what
        // follows in the reply is not the start of an entry.
        if (m_ended)
            return nullptr;
        try {
            return ReadEntry();
        } catch (const UserException &) {
            m_ended = true;
            return nullptr;
        }
    }

private:
    std::unique_ptr<DirEntry> ReadEntry()
    {
        // Taken before the kind byte is read, so that a failure is reported at that byte and not
        // after it.
        std::uint32_t at = m_queue->ReadPosition();
        std::uint8_t kind = 0;
        m_queue->GetByte(kind);
        if (kind == kEntryEnd) {
            m_ended = true;
            return nullptr;
        }
        if (kind == kEntryPlain) {
            auto entry = std::make_unique<DirEntry>();
            ReadPlain(*m_queue, *entry);
            return entry;
        }
        // DecodeFailure must not return here, because the code below would read the bytes as a
        // named entry. Next turns its UserException into the end of the list.
        if (kind != kEntryNamed)
            m_queue->DecodeFailure("Entry Kind", at);
        auto entry = std::make_unique<DirEntry_Named>();
        const char *display = nullptr;
        ReadNamed(*m_queue, *entry, display);
        entry->display_name = display;
        return entry;
    }

    // Next reads out of this transaction's reply, so the list keeps it for its own lifetime. The
    // entries hold copies of their strings and may outlive the list.
    std::unique_ptr<SrvQueue> m_queue;
    bool m_ended = false;
};

// The content is not copied: data points into the reply of the transaction, which the reader
// therefore owns. Pointers from GetData and NextLine die with the reader.
class FileReader_Remote final : public FileReader {
public:
    FileReader_Remote(std::unique_ptr<SrvQueue> queue, unsigned char *data, std::uint32_t size)
        : m_queue(std::move(queue))
    {
        Attach(data, size);
    }

private:
    std::unique_ptr<SrvQueue> m_queue;
};

// Points into the debug transaction's reply and owns nothing.
class FileReader_Debug final : public FileReader {
public:
    FileReader_Debug(unsigned char *data, std::uint32_t size) { Attach(data, size); }
};

class FileWriter_Remote final : public FileWriter {
public:
    FileWriter_Remote(std::string path, std::unique_ptr<SrvQueue> queue)
        : FileWriter(std::move(path), std::move(queue))
    {
    }

    // Closes the container that FileWriter::Open began and sends the request; until then nothing
    // here calls Go. The reply is a status, followed by the server's text when it is not 0. Unlike
    // the Open functions, which give null, a failure leaves by exception, so a caller cannot
    // mistake an unsaved file for a saved one.
    void Commit() override
    {
        m_queue->EndContainer();
        m_queue->Go();
        std::int16_t status = 0;
        m_queue->GetInt16(status);
        if (status == 0)
            return;
        const char *text = nullptr;
        m_queue->GetString(text);
        std::string message = "File \"" + m_path + "\" could not be saved:\n" + text;
        MsgBox_Show(message.c_str(), "Save File [3]", MsgBox_Ok | MsgBox_IconError);
        throw UserException();
    }
};

// Sends the request; on a non-zero status shows the server's text after the prefix given
// and returns false.
bool StatusOk(SrvQueue &queue, const std::string &prefix, const char *caption)
{
    // On success the reply is left just after the status, where the caller goes on to read its
    // listing or file data.
    queue.Go();
    std::int16_t status = 0;
    queue.GetInt16(status);
    if (status == 0)
        return true;
    const char *text = nullptr;
    queue.GetString(text);
    std::string message = prefix + text;
    MsgBox_Show(message.c_str(), caption, MsgBox_Ok | MsgBox_IconError);
    return false;
}

// Null means either a local path or a failed connection, so callers must test is_remote before the
// pointer. Only a remote path that passes the lookup is shortened, which is why callers pass a
// copy and keep the full path for messages and for the local half.
std::unique_ptr<SrvQueue> ConnectRemote(std::string &path, bool &is_remote, const void *context)
{
    std::unique_ptr<SrvQueue> queue(DIR_Connect(path, is_remote));
    if (queue)
        queue->context = context;
    return queue;
}

}  // namespace

void FileAccess_SetLocal(FileAccessLocal *local)
{
    g_local = local;
}

// The stored entry name is the host and the password's key text, whatever case the path
// gives it, so that the password deciphers.
SrvQueue *DIR_Connect(std::string &path, bool &is_remote)
{
    std::optional<std::string> server_path = DIR_GetRemotePart(path);
    is_remote = server_path.has_value();
    if (!is_remote)
        return nullptr;
    std::string server = path.substr(0, path.size() - server_path->size() - kRemoteMarkLength);
    std::string key = Cfg_FindListItemKey("Server", server);
    if (key.empty()) {
        std::string message = "Server \"" + server + "\" is not configured.";
        MsgBox_Show(message.c_str(), "Server", MsgBox_Ok | MsgBox_IconError);
        return nullptr;
    }
    std::string name = Cfg_ListItemName(key);
    std::string password = PswdDecrypt(Cfg_GetString(key, "SecurePswd"), name);
    SrvQueue *queue = SrvConn::Connect(name.c_str(), Cfg_GetString(key, "Service").c_str(),
                                       Cfg_GetString(key, "Login").c_str(), password.c_str());
    std::fill(password.begin(), password.end(), '\0');
    // Replaced even when Connect gave null; the returns above leave path as it was.
    path = *server_path;
    return queue;
}

std::unique_ptr<DirList> DirList::Open(const std::string &path, const std::string &pattern,
                                       int mode, const void *context)
{
    KS_ASSERT(context);
    std::string server_path = path;
    bool is_remote = false;
    std::unique_ptr<SrvQueue> queue = ConnectRemote(server_path, is_remote, context);
    if (!is_remote)
        return g_local ? g_local->OpenList(path, pattern, mode) : nullptr;
    if (!queue)
        return nullptr;
    try {
        queue->PutInt16(server_path.empty() ? SrvOp_LIST_ROOTS : SrvOp_LIST_DIR);
        if (!server_path.empty()) {
            queue->PutString(server_path.c_str());
            queue->PutString(pattern.c_str());
            queue->PutInt16(static_cast<std::int16_t>(mode));
        }
        if (!StatusOk(*queue, "", path.c_str()))
            return nullptr;
    } catch (const UserException &) {
        return nullptr;
    }
    return DirList_FromReply(std::move(queue));
}

std::unique_ptr<DirList> DirList_FromReply(std::unique_ptr<SrvQueue> queue)
{
    return std::make_unique<DirList_Remote>(std::move(queue));
}

std::unique_ptr<FileReader> FileReader::Open(const std::string &path, const void *context)
{
    std::string server_path = path;
    bool is_remote = false;
    std::unique_ptr<SrvQueue> queue = ConnectRemote(server_path, is_remote, context);
    if (!is_remote)
        return g_local ? g_local->OpenReader(path) : nullptr;
    if (!queue)
        return nullptr;
    try {
        queue->PutInt16(SrvOp_READ_FILE);
        queue->PutString(server_path.c_str());
        if (!StatusOk(*queue, "File \"" + path + "\" could not be opened:\n", "Open File [4]"))
            return nullptr;
        unsigned char *data = nullptr;
        std::uint32_t size = 0;
        // Read before the queue moves into the reader; data stays valid because the same
        // transaction goes along with it.
        queue->GetObject(data, size);
        return std::make_unique<FileReader_Remote>(std::move(queue), data, size);
    } catch (const UserException &) {
        return nullptr;
    }
}

std::unique_ptr<FileReader> FileReader::OpenDebug(SrvQueue &queue, const std::string &name)
{
    try {
        // The transaction is the caller's and is used again and again, so it is cleared before a
        // new request is put together. The next request also ends the life of the data returned
        // here.
        queue.Reset();
        queue.PutInt16(SrvOp_READ_DEBUG_FILE);
        // The name is the runtime's own, as its stop report gave it: it goes back unchanged.
        queue.PutStringRaw(name.c_str());
        if (!StatusOk(queue, "Debug file could not be opened:\n", "Open File [5]"))
            return nullptr;
        unsigned char *data = nullptr;
        std::uint32_t size = 0;
        queue.GetObject(data, size);
        return std::make_unique<FileReader_Debug>(data, size);
    } catch (const UserException &) {
        return nullptr;
    }
}

std::unique_ptr<FileWriter> FileWriter::Open(const std::string &path, const void *context)
{
    KS_ASSERT(context);
    std::string server_path = path;
    bool is_remote = false;
    std::unique_ptr<SrvQueue> queue = ConnectRemote(server_path, is_remote, context);
    if (!is_remote)
        return g_local ? g_local->OpenWriter(path) : nullptr;
    if (!queue)
        return nullptr;
    try {
        queue->PutInt16(SrvOp_WRITE_FILE);
        queue->PutString(server_path.c_str());
        queue->PutByte(kWriteFlag);
        // The container stays open while the writer lives: each Reserve adds an object to it, and
        // Commit closes it. The writer gets the full path, since its error message shows that.
        queue->BeginContainer();
    } catch (const UserException &) {
        return nullptr;
    }
    return std::make_unique<FileWriter_Remote>(path, std::move(queue));
}

FileWriter::FileWriter(std::string path, std::unique_ptr<SrvQueue> queue)
    : m_path(std::move(path)), m_queue(std::move(queue))
{
}

FileWriter::~FileWriter() = default;

// Needs a transaction, so a writer built with a null queue, like the local one, must override
// this. Fill the returned bytes before the next Reserve, as a growing buffer may move.
unsigned char *FileWriter::Reserve(std::size_t n)
{
    return m_queue->PutObject(n);
}

void FileWriter::WriteLine(const char *text, std::size_t length)
{
    // An empty line reserves nothing and may come with a null text; only its separator is written.
    if (length > 0)
        std::memcpy(Reserve(length), text, length);
    WriteSeparator();
}

void FileWriter::WriteSeparator()
{
    // A kind outside the table writes no separator, so lines then run together. LineSep_None is
    // inside it and gives LF, as does LineSep_NUL.
    if (line_sep < 0 || line_sep > LineSep_CRLF)
        return;
    const char *separator = kLineSeparators[line_sep];
    std::size_t length = std::strlen(separator);
    std::memcpy(Reserve(length), separator, length);
}

// Takes no ownership: the derived class keeps the memory alive. NextLine may write to data[size],
// so the buffer needs that extra byte.
void FileReader::Attach(unsigned char *data, std::uint32_t size)
{
    m_data = data;
    m_size = size;
    m_currOffs = 0;
}

void FileReader::GetData(unsigned char *&data, std::uint32_t &size) const
{
    KS_ASSERT(m_data);
    // NextLine overwrites separators with NUL, so the whole content can be had only before the
    // first line is read.
    KS_ASSERT(!m_currOffs);
    data = m_data;
    size = m_size;
}

// A line runs to the first NUL, CR or LF; CR-LF and NUL-LF count as one separator.
const char *FileReader::NextLine()
{
    // Take "ab\r\ncd", size 6. The first call stops at 2, sees the pair, puts NUL at 2 and moves
    // to 4, returning "ab". The second runs to 6, puts NUL in the extra byte and returns "cd"; the
    // third gives null. A separator at the very end adds no empty line after it, and an empty file
    // gives null at once.
    KS_ASSERT(m_data && m_currOffs <= m_size);
    if (m_currOffs == m_size)
        return nullptr;
    char *line = reinterpret_cast<char *>(m_data + m_currOffs);
    std::uint32_t at = m_currOffs;
    while (at < m_size && m_data[at] != '\0' && m_data[at] != '\r' && m_data[at] != '\n')
        ++at;
    int kind = LineSep_None;
    std::uint32_t next = at + 1;
    if (at < m_size) {
        unsigned char separator = m_data[at];
        // LF itself never pairs, so two LFs in a row give an empty line between them.
        bool paired_lf = next < m_size && m_data[next] == '\n' && separator != '\n';
        kind = separator == '\0'   ? LineSep_NUL
               : separator == '\n' ? LineSep_LF
               : paired_lf         ? LineSep_CRLF
                                   : LineSep_CR;
        next += paired_lf ? 1 : 0;
    }
    m_data[at] = '\0';
    // A last line without separator leaves next one past the size; clamping it makes the end test
    // above hold on the next call.
    m_currOffs = next > m_size ? m_size : next;
    // The first separator found decides the kind for the file; later, different ones do not change
    // it.
    if (m_sepKind == LineSep_None)
        m_sepKind = kind;
    return line;
}
