/*
 * Answers where the program's directories and help files are, from stored settings first and the
 * location of the running executable second. Lookups go through Sys_RegQueryString, which asks the
 * user's hive before the machine's; writes go to the user's hive only. The functions that return a
 * pointer share one static buffer, so a result must be copied before the next such call, and they
 * must not run on two threads at once.
 */
#include "platform/SysUtil.h"

#include <cstring>
#include <limits.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/PathUtil.h"

namespace {

constexpr const char *kProductKey = "SOFTWARE\\Vandrell\\Kestrel";
constexpr const char *kDirectories = "Directories";
constexpr const char *kManuals = "Manuals";
constexpr const char *kHelpConfigName = "kshelp.cfg";
constexpr std::size_t kResultSize = 1024;

char g_result[kResultSize];

std::string ProductKey(const char *section)
{
    std::string key = kProductKey;
    if (section && *section)
        key.append("\\").append(section);
    return key;
}

std::optional<std::string> ReadValue(SettingsHive hive, const std::string &key, const char *value)
{
    return SettingsStore::Hive(hive).GetString(key, value);
}

// A value is taken only when it fits the caller's buffer with its NUL.
int CopyOut(const std::string &text, char *buffer, std::size_t size)
{
    // With a size of 4, "abc" fits and "abcd" does not. Nothing is written on failure, and a size
    // of 0 is refused for every text.
    if (text.size() >= size)
        return -1;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// A stored directory counts only when it is an absolute path.
std::optional<std::string> StoredDirectory(const char *value, std::size_t size)
{
    char buffer[kResultSize];
    // The limit is the smaller of the two buffers, so a directory that is too long for the caller
    // counts as not stored.
    std::size_t limit = size < sizeof buffer ? size : sizeof buffer;
    if (Sys_RegQueryString(kDirectories, value, buffer, limit) <= 0 || buffer[0] != '/')
        return std::nullopt;
    return std::string(buffer);
}

// The parent of the directory that holds the running program; none when that directory
// is the root or lies right below it.
std::optional<std::string> BaseFromExecutable()
{
    char exe[PATH_MAX];
    // readlink adds no NUL, which is why the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return std::nullopt;
    std::string dir = DIR_GetDirPart(std::string(exe, static_cast<std::size_t>(length)));
    // A program directory of /opt/app/bin gives /opt/app; for /bin the last '/' is at 0 and there
    // is no base.
    std::size_t cut = dir.rfind('/');
    if (cut == std::string::npos || cut == 0)
        return std::nullopt;
    return dir.substr(0, cut);
}

const char *ResultDirectory(const char *name)
{
    return Sys_GetDirectory(name, g_result, sizeof g_result) >= 0 ? g_result : nullptr;
}

}  // namespace

// Returns the length without the NUL, 0 for an empty value, or -1. A user value that does not fit
// is passed over and the machine's value is tried.
int Sys_RegQueryString(const char *section, const char *value, char *buffer, std::size_t size)
{
    std::string key = ProductKey(section);
    for (SettingsHive hive : {SettingsHive::CurrentUser, SettingsHive::LocalMachine}) {
        std::optional<std::string> text = ReadValue(hive, key, value);
        if (text && CopyOut(*text, buffer, size) >= 0)
            return static_cast<int>(text->size());
    }
    return -1;
}

int Sys_RegSetString(const char *section, const char *value, const char *text)
{
    if (!text)
        return -1;
    SettingsStatus status =
        SettingsStore::Hive(SettingsHive::CurrentUser).SetString(ProductKey(section), value, text);
    return status == SettingsStatus::Ok ? static_cast<int>(std::strlen(text)) : -1;
}

// A directory stored under the name itself wins. Otherwise the name is appended to the base:
// /opt/app and "lib" give /opt/app/lib.
int Sys_GetDirectory(const char *name, char *buffer, std::size_t size)
{
    if (std::optional<std::string> stored = StoredDirectory(name, size))
        return CopyOut(*stored, buffer, size);
    std::optional<std::string> base = StoredDirectory("BaseDirectory", size);
    if (!base)
        base = BaseFromExecutable();
    if (!base)
        return -1;
    return CopyOut(*base + "/" + name, buffer, size);
}

const char *Sys_GetLibDir()
{
    return ResultDirectory("lib");
}
const char *Sys_GetBinDir()
{
    return ResultDirectory("bin");
}
const char *Sys_GetEtcDir()
{
    return ResultDirectory("etc");
}

const char *Sys_GetHelpConfigFile()
{
    // An empty stored value counts as unset here, unlike in Sys_GetHelpURL, which returns it as an
    // empty string.
    if (Sys_RegQueryString(kManuals, "ConfigFile", g_result, sizeof g_result) > 0)
        return g_result;
    // Reserves space for the '/' and the file name: 1024 - 10 - 1 leaves 1013 bytes, so the
    // directory has at most 1012 characters and the two strcat calls fill the buffer at most
    // exactly, NUL included.
    std::size_t room = sizeof g_result - std::strlen(kHelpConfigName) - 1;
    if (Sys_GetDirectory("html", g_result, room) < 0)
        return nullptr;
    std::strcat(g_result, "/");
    std::strcat(g_result, kHelpConfigName);
    return g_result;
}

int Sys_SetHelpConfigFile(const char *text)
{
    return Sys_RegSetString(kManuals, "ConfigFile", text);
}

const char *Sys_GetHelpURL()
{
    return Sys_RegQueryString(kManuals, "URL", g_result, sizeof g_result) >= 0 ? g_result : nullptr;
}

int Sys_SetHelpURL(const char *text)
{
    return Sys_RegSetString(kManuals, "URL", text);
}
