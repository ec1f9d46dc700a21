/*
 * Reads one value from a text file of sections and keys, and finds the directory that file lives
 * in. Each lookup opens the file anew and keeps no state between calls. find_section advances the
 * stream just past the section's heading and find_key goes on from there, so the two must run in
 * that order on the same stream. When the file, section or key is missing, the caller's buffer
 * receives the fallback; a missing base directory instead ends the process.
 */
#include "kestini.h"

#include "drv_message.h"
#include "platform/SysUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <strings.h>

namespace {

constexpr std::size_t kLineLength = 255;
constexpr std::size_t kEtcPathSize = 1024;
constexpr const char *kBlanks = " \t\r\n";

std::string trim(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Lines as the file's readers have always seen them: at most 255 characters each.
bool read_line(std::ifstream &in, std::string *line)
{
    if (!std::getline(in, *line))
        return false;
    // getline has consumed the whole line, so the tail is dropped and does not come back as a
    // further line.
    if (line->size() > kLineLength)
        line->resize(kLineLength);
    return true;
}

// The bracket must be in the first column. Names are compared without regard to case or outer
// blanks, so "[ SpawnD ]" matches "spawnd", and the first match is used.
bool find_section(std::ifstream &in, const char *section)
{
    std::string line;
    while (read_line(in, &line)) {
        const std::size_t close = line.find(']');
        if (line.empty() || line[0] != '[' || close == std::string::npos)
            continue;
        if (strcasecmp(trim(line.substr(1, close - 1)).c_str(), section) == 0)
            return true;
    }
    drv_message(2, "No such section [%s]", section);
    return false;
}

// The text after '=': an opening quote dropped, cut at a comment, blanks and one closing
// quote removed from its end.
std::string ini_value(const std::string &text)
{
    // For a blank text find_first_not_of gives npos; min turns that into the size, since substr
    // beyond the end would throw.
    std::string value = text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
    if (!value.empty() && value[0] == '"')
        value.erase(0, 1);
    value = value.substr(0, value.find_first_of(";#"));
    // For an all-blank value npos + 1 wraps to 0 and the whole text is erased. A text of "box" in
    // quotes followed by # main ends as plain box.
    value.erase(value.find_last_not_of(kBlanks) + 1);
    if (!value.empty() && value.back() == '"')
        value.pop_back();
    return value;
}

bool find_key(std::ifstream &in, const char *key, std::string *value)
{
    std::string line;
    while (read_line(in, &line)) {
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // The next heading ends the search, so a key of another section is not taken.
        if (line[0] == '[')
            break;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        if (strcasecmp(trim(line.substr(0, equals)).c_str(), key) == 0) {
            *value = ini_value(line.substr(equals + 1));
            return true;
        }
    }
    drv_message(2, "No such key [%s]", key);
    return false;
}

void copy_cut(const std::string &text, char *buffer, std::size_t size)
{
    // size must be at least 1, or size - 1 would wrap; with size 4, "hello" becomes "hel".
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::string ini_path(const char *file)
{
    if (file[0] == '/')
        return file;
    char etc[kEtcPathSize];
    get_directory("etc", etc, sizeof etc);
    return std::string(etc) + "/" + file;
}

[[noreturn]] void base_directory_missing()
{
    std::fputs("Unable to obtain Kestrel\\Directories\\BaseDirectory\n", stderr);
    std::fputs("Kestrel: Unable to obtain Kestrel\\Directories\\BaseDirectory.\n"
               "Please check the Kestrel Registry settings.\n",
               stderr);
    std::exit(2);
}

}  // namespace

bool ini_get_value(const char *file, const char *section, const char *key, const char *fallback,
                   char *buffer, std::size_t size)
{
    const std::string path = ini_path(file);
    std::ifstream in(path);
    std::string value;
    bool found = false;
    if (!in) {
        drv_message(2, "%s: %s (%d)", path.c_str(), std::strerror(errno), errno);
    } else if (find_section(in, section) && find_key(in, key, &value)) {
        drv_message(2, "[%s] %s = '%s'", section, key, value.c_str());
        found = true;
    }
    copy_cut(found ? value : std::string(fallback), buffer, size);
    return found;
}

void get_directory(const char *name, char *buffer, std::size_t size)
{
    if (Sys_GetDirectory(name, buffer, size) < 0)
        base_directory_missing();
}
