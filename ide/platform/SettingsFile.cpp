/*
 * Stores a settings tree as text and reads it back, with key headers in brackets followed by their
 * values. Formatting and parsing mirror each other: names and texts are percent-encoded on the way
 * out, so the parser can split at raw delimiters first and decode afterwards. The rest handles the
 * file itself: a stamp to notice changes, reading, atomic replacement, directory creation and a
 * lock between programs. A writer is expected to hold the lock while it replaces the file.
 */
#include "platform/SettingsFile.h"

#include "atomicfile.h"
#include "trustedfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Deeper keys are no settings anyone writes; the bound keeps every walk of the tree shallow.
constexpr size_t kMaxKeyDepth = 512;
// How long a write waits for another program to finish its own.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockPoll = std::chrono::milliseconds(20);
constexpr const char kLockSuffix[] = ".lock";
constexpr const char kHexDigits[] = "0123456789ABCDEF";
constexpr const char kHeader[] = "# Kestrel settings\n";

// Folds errno values into the few results callers tell apart; whatever is not a matter of
// permission counts as an I/O error.
SettingsStatus StatusOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return SettingsStatus::AccessDenied;
    default: return SettingsStatus::IoError;
    }
}

// --- text form ---------------------------------------------------------------------------------

void AppendEncoded(std::string &out, std::string_view text, std::string_view delimiters)
{
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Control characters, non-ASCII bytes, '%' and the delimiters of the place are escaped, so
        // "50%" becomes "50%25". A field therefore never holds a raw line break or its own closing
        // delimiter, which the parser relies on.
        if (byte < 0x20 || byte >= 0x7F || c == '%' || delimiters.find(c) != std::string::npos) {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
}

// Exactly `digits` hexadecimal digits, nothing else.
bool ParseHexDigits(std::string_view text, size_t digits, uint32_t &out)
{
    // from_chars would be content with fewer digits, so the length is checked first and the end of
    // the parse afterwards.
    if (text.size() != digits)
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return error == std::errc() && end == text.data() + text.size();
}

bool Decode(std::string_view text, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        uint32_t byte = 0;
        // Near the end of the text substr returns fewer than two characters, which ParseHexDigits
        // rejects, so "abc%4" is an error.
        if (!ParseHexDigits(text.substr(i + 1, 2), 2, byte))
            return false;
        out += static_cast<char>(byte);
        i += 2;
    }
    return true;
}

void FormatValue(std::string &out, const SettingsNamedValue &entry)
{
    out += '"';
    AppendEncoded(out, entry.name, "\"");
    out += "\"=";
    if (entry.value.type == SettingsType::Dword) {
        char digits[16];
        // Padded to eight digits because the parser accepts no other length: 31 is written as
        // dword:0000001f.
        std::snprintf(digits, sizeof digits, "dword:%08x", entry.value.dword);
        out += digits;
    } else {
        out += '"';
        AppendEncoded(out, entry.value.text, "\"");
        out += '"';
    }
    out += '\n';
}

// Writes a key, its values and then its sub-keys recursively. The path is one shared buffer of
// already encoded names, in which each raw backslash is a separator.
void FormatKey(std::string &out, const SettingsNode &node, std::string &path)
{
    // A key with sub-keys and no values is implied by its sub-keys' headers.
    if (!node.values.empty() || node.keys.empty()) {
        out += '[';
        out += path;
        out += "]\n";
    }
    for (const auto &[folded, entry] : node.values)
        FormatValue(out, entry);
    for (const auto &[folded, child] : node.keys) {
        size_t length = path.size();
        if (!path.empty())
            path += '\\';
        AppendEncoded(path, child->name, "[]\\");
        FormatKey(out, *child, path);
        // Cuts the child's name off again, so the next sibling starts from this key's path.
        path.resize(length);
    }
}

struct Parser {
    SettingsNode &root;
    // The key that the following value lines fill; null until the first header has been read.
    SettingsNode *key = nullptr;
    std::string error;

    bool Fail(int line, const char *what)
    {
        error = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool Header(std::string_view line, int number)
    {
        // Line has already made sure that the text is not empty and starts with '['. A lone "["
        // fails here, so at least two characters remain for the substr below.
        if (line.back() != ']')
            return Fail(number, "a key header must end in ']'");
        // Backslashes inside names are escaped, so the raw ones count the separators: 511 of them
        // make 512 levels, which is still accepted. Counting first avoids splitting an overlong
        // header.
        if (static_cast<size_t>(std::count(line.begin(), line.end(), '\\')) >= kMaxKeyDepth)
            return Fail(number, "a key nested more than 512 levels deep");
        std::vector<std::string> path;
        // Split before decoding; otherwise an escaped backslash within a name would be taken for a
        // separator.
        for (const std::string &encoded : Settings_SplitPath(line.substr(1, line.size() - 2))) {
            std::string name;
            if (!Decode(encoded, name))
                return Fail(number, "bad '%' escape in a key name");
            path.push_back(std::move(name));
        }
        bool created = false;
        key = &root.Make(path, created);
        return true;
    }

    // A quoted field at the start of text; the rest of the text is left behind it.
    bool Quoted(std::string_view &text, std::string &out)
    {
        if (text.empty() || text.front() != '"')
            return false;
        // A quote inside the field is written as %22, so the next raw quote is the closing one.
        size_t close = text.find('"', 1);
        if (close == std::string_view::npos || !Decode(text.substr(1, close - 1), out))
            return false;
        // The text moves forward only on success; after a failure the caller can try another form
        // on the same text.
        text.remove_prefix(close + 1);
        return true;
    }

    bool Dword(std::string_view text, uint32_t &out)
    {
        constexpr std::string_view prefix = "dword:";
        return text.substr(0, prefix.size()) == prefix &&
               ParseHexDigits(text.substr(prefix.size()), 8, out);
    }

    bool Value(std::string_view line, int number)
    {
        if (!key)
            return Fail(number, "a value before the first key header");
        SettingsNamedValue entry;
        if (!Quoted(line, entry.name) || line.empty() || line.front() != '=')
            return Fail(number, "a value line must start with a quoted name and '='");
        line.remove_prefix(1);
        if (Quoted(line, entry.value.text) && line.empty()) {
            entry.value.type = SettingsType::String;
        } else if (Dword(line, entry.value.dword)) {
            entry.value.type = SettingsType::Dword;
            entry.value.text.clear();
        } else {
            return Fail(number, "a value must be a quoted text or dword:XXXXXXXX");
        }
        // Stored under the folded name while the entry keeps its own spelling. A later line whose
        // name folds to the same text replaces the earlier one. The index is computed before the
        // entry is moved from.
        key->values[Settings_FoldName(entry.name)] = std::move(entry);
        return true;
    }

    bool Line(std::string_view line, int number)
    {
        // Lines ending in CR LF are accepted too.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            return true;
        if (line.front() == '[')
            return Header(line, number);
        return Value(line, number);
    }
};

// "f" gives ".", "/f" gives "/" and "/a/f" gives "/a". "/" and "." are their own parents, which
// ends the recursion in SettingsFile_MakeDirectory.
std::string DirectoryOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes temporary files that interrupted writes left beside the settings file. Call it only with
// the lock held, or it could delete the file another program is just writing.
void RemoveStaleTemporaries(const std::string &hive_path)
{
    std::string directory = DirectoryOf(hive_path);
    // Without a '/' rfind gives npos, and adding 1 wraps to 0, so the whole path is taken as the
    // name.
    std::string prefix = hive_path.substr(hive_path.rfind('/') + 1) + ATOMIC_TEMP_INFIX;
    DIR *dir = opendir(directory.c_str());
    if (!dir)
        return;
    while (dirent *entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

std::string SettingsFile_Format(const SettingsNode &root)
{
    std::string out = kHeader;
    std::string path;
    // Values directly under the root need the header "[]", so formatting starts at the root.
    // Otherwise it starts at the top-level keys, and an empty tree yields just the comment line
    // instead of an empty key.
    if (!root.values.empty()) {
        FormatKey(out, root, path);
        return out;
    }
    for (const auto &[folded, child] : root.keys) {
        AppendEncoded(path, child->name, "[]\\");
        FormatKey(out, *child, path);
        path.clear();
    }
    return out;
}

// Builds the header and one text value in the form used in the file. The key comes in plain and is
// encoded part by part, so its separators stay raw.
std::string SettingsFile_ValueLines(std::string_view key, std::string_view name,
                                    std::string_view text)
{
    std::string path;
    for (const std::string &part : Settings_SplitPath(key)) {
        if (!path.empty())
            path += '\\';
        AppendEncoded(path, part, "[]\\");
    }
    std::string out = "[" + path + "]\n";
    FormatValue(out, SettingsNamedValue{std::string(name),
                                        SettingsValue{SettingsType::String, std::string(text)}});
    return out;
}

// Stops at the first bad line and reports its number, counted from 1. The keys and values read
// before it remain in root, so a caller must not take the tree as complete after false.
bool SettingsFile_Parse(std::string_view text, SettingsNode &root, std::string &error)
{
    Parser parser{root, nullptr, {}};
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is consumed whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!parser.Line(line, ++number)) {
            error = parser.error;
            return false;
        }
    }
    return true;
}

bool SettingsFileStamp::operator==(const SettingsFileStamp &other) const
{
    if (exists != other.exists)
        return false;
    // Two missing files are equal. Comparing the inode as well notices a file replaced by another
    // of the same size and time.
    return !exists ||
           (device == other.device && inode == other.inode && size == other.size &&
            modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec);
}

namespace {

SettingsFileStamp StampOf(const struct stat &info)
{
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

}  // namespace

SettingsFileStamp SettingsFile_Stamp(const std::string &path)
{
    struct stat info;
    // Any failure of stat, not just a missing file, gives the empty stamp.
    if (stat(path.c_str(), &info) != 0)
        return {};
    return StampOf(info);
}

bool SettingsFile_Read(const std::string &path, mode_t allowed_mode, std::string &text,
                       SettingsFileStamp &stamp, std::string &error)
{
    text.clear();
    stamp = {};
    struct stat info;
    std::string reason;
    const int fd = OpenRegularFile(path, kMaxSettingsFileSize, info, reason);
    if (fd < 0) {
        // A missing file is no error: the text is empty, the stamp is the empty one and the result
        // is true.
        if (errno == ENOENT)
            return true;
        error = path + ": " + reason;
        return false;
    }
    // Takes away permissions beyond allowed_mode, if the file belongs to this user: 0644 with 0600
    // allowed becomes 0600. Failure does not stop the reading. The mode is also corrected in info,
    // with S_IFMT keeping the file type bits.
    if ((info.st_mode & 07777 & ~allowed_mode) != 0 && info.st_uid == geteuid() &&
        fchmod(fd, info.st_mode & allowed_mode) == 0)
        info.st_mode &= allowed_mode | S_IFMT;
    const bool complete = ReadWholeFile(fd, static_cast<size_t>(info.st_size), text);
    close(fd);
    if (!complete) {
        error = path + ": could not be read completely";
        return false;
    }
    // Built from the data of the opened file rather than from a new look at the path, which might
    // name a different file by now.
    stamp = StampOf(info);
    return true;
}

SettingsStatus SettingsFile_MakeDirectory(const std::string &directory, mode_t mode)
{
    struct stat info;
    if (stat(directory.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode))
            return SettingsStatus::IoError;
        // An existing directory of this user is brought to exactly the requested mode; should that
        // fail, the directory is still used.
        if ((info.st_mode & 07777) != mode && info.st_uid == geteuid())
            chmod(directory.c_str(), mode);
        return SettingsStatus::Ok;
    }
    std::string parent = DirectoryOf(directory);
    if (parent != directory && stat(parent.c_str(), &info) != 0) {
        // Parents such as ~/.config are private by convention.
        SettingsStatus status = SettingsFile_MakeDirectory(parent, mode | 0700);
        if (status != SettingsStatus::Ok)
            return status;
    }
    // Another program may have created the directory since the check above, so EEXIST counts as
    // success.
    if (mkdir(directory.c_str(), mode) != 0 && errno != EEXIST)
        return StatusOf(errno);
    chmod(directory.c_str(), mode);  // mkdir applies the umask
    return SettingsStatus::Ok;
}

SettingsStatus SettingsFile_WriteAtomic(const std::string &path, std::string_view text, mode_t mode)
{
    if (!atomic_write(path.c_str(), text.data(), text.size(), int(mode)))
        return StatusOf(errno);
    return SettingsStatus::Ok;
}

SettingsFileLock::~SettingsFileLock()
{
    // The lock file itself stays. Deleting it could let two programs hold locks on different files
    // of the same name.
    if (m_fd >= 0)
        close(m_fd);  // closing releases the lock
}

SettingsStatus SettingsFileLock::Acquire(const std::string &hive_path, mode_t mode)
{
    std::string lock_path = hive_path + kLockSuffix;
    m_fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
    if (m_fd < 0)
        return StatusOf(errno);
    auto deadline = std::chrono::steady_clock::now() + kLockWait;
    // Polled without blocking so that the wait can be bounded: a try about every 20 ms for 3
    // seconds, then Locked. On failure the descriptor stays open until the destructor closes it.
    while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return StatusOf(errno);
        if (std::chrono::steady_clock::now() >= deadline)
            return SettingsStatus::Locked;
        std::this_thread::sleep_for(kLockPoll);
    }
    RemoveStaleTemporaries(hive_path);
    return SettingsStatus::Ok;
}
