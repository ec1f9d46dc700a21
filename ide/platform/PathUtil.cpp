#include "platform/PathUtil.h"

#include <climits>
#include <cstdlib>
#include <strings.h>

#include "platform/Diag.h"

namespace {

constexpr const char *kRemoteMark = "://";
constexpr std::size_t kRemoteMarkLength = 3;
constexpr const char *kProgExtension = "PROG";
constexpr const char *kTextExtensions[] = {".ini", ".log", ".lst", ".txt", ".list"};

// Index where the path on the server begins, or 0 for a local path.
std::size_t PathPartStart(const std::string &path)
{
    std::size_t mark = path.find(kRemoteMark);
    if (mark == std::string::npos || mark == 0 || path.find('/') < mark)
        return 0;
    return mark + kRemoteMarkLength;
}

bool EndsWithNoCase(const std::string &text, const char *suffix)
{
    std::size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

}  // namespace

bool DIR_IsRemotePath(const std::string &path)
{
    return PathPartStart(path) != 0;
}

void DIR_NormalizePath(std::string &path)
{
    std::size_t start = PathPartStart(path);
    if (path.size() > start + 1 && path.back() == '/')
        path.pop_back();
}

void DIR_ToBackslashes(std::string &path)
{
    for (char &c : path)
        if (c == '/')
            c = '\\';
}

void DIR_GetTrueCasePath(std::string &path)
{
    if (!DIR_IsRemotePath(path) && !path.empty()) {
        char resolved[PATH_MAX];
        // realpath also makes the path absolute and resolves links and "..". It fails for a path
        // that does not exist, which then keeps its spelling.
        if (realpath(path.c_str(), resolved))
            path = resolved;
    }
    DIR_NormalizePath(path);
}

bool DIR_IsAbsolutePath(const std::string &path)
{
    return DIR_IsRemotePath(path) || (!path.empty() && path[0] == '/');
}

std::optional<std::string> DIR_GetRemotePart(const std::string &path)
{
    std::size_t start = PathPartStart(path);
    if (start == 0)
        return std::nullopt;
    return path.substr(start);
}

void DIR_JoinPath(std::string &directory, const std::string &name)
{
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    // One leading '/' of the name is dropped, so "/a" and "/b" give "/a/b". With an empty
    // directory the result is relative: "/b" becomes "b".
    directory.append(name, !name.empty() && name[0] == '/' ? 1 : 0);
}

std::string DIR_GetDirPart(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file at a server's top lies in "name://", a file right below the root in "/".
    if (std::size_t start = PathPartStart(path); slash < start)
        return path.substr(0, start);
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string DIR_GetNamePart(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string DIR_StripExtension(const std::string &path)
{
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    // A dot before the last '/' belongs to a directory name: "/a.b/c" is returned unchanged.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

bool DIR_SplitFirst(std::string &path, std::string &first)
{
    if (path.empty())
        return false;
    std::size_t start = PathPartStart(path);
    std::size_t cut = start ? start - kRemoteMarkLength : path.find('/');
    std::size_t rest = start ? start : cut + 1;
    if (cut == std::string::npos) {
        first = path;
        path.clear();
    } else {
        first = path.substr(0, cut);
        path.erase(0, rest);
    }
    return true;
}

bool DIR_SamePath(const std::string &a, const std::string &b)
{
    // Compares bytes only, so spellings such as "/a" and "/a/" count as different unless both were
    // normalised before.
    return a == b;
}

std::string DIR_ShortenPath(const std::string &path, const DirTextMeasure &measure, int width)
{
    KS_ASSERT(measure);
    constexpr int k_narrowest = 31;
    if (width <= k_narrowest || measure(path) <= width)
        return path;
    std::size_t first_end = path.find('/', PathPartStart(path));
    if (first_end == std::string::npos)
        return path;
    // The first component is kept and further ones are dropped from the left until the text fits:
    // "/home/u/x/f.txt" becomes "/.../u/x/f.txt", then "/.../x/f.txt". A remote path keeps its
    // server name and first directory. If nothing fits, the shortest form is returned, even though
    // it is too wide.
    std::string kept = path.substr(0, first_end + 1) + "...";
    std::string shortened = path;
    for (std::size_t next = path.find('/', first_end + 1); next != std::string::npos;
         next = path.find('/', next + 1)) {
        shortened = kept + path.substr(next);
        if (measure(shortened) <= width)
            break;
    }
    return shortened;
}

bool DIR_IsProgFile(const std::string &path)
{
    return EndsWithNoCase(path, ".PROG");
}

void DIR_AddProgExtension(std::string &path)
{
    if (DIR_IsProgFile(path))
        return;
    // "a" and "a." both become "a.PROG"; another extension stays, so "a.txt" becomes "a.txt.PROG".
    if (path.empty() || path.back() != '.')
        path += '.';
    path += kProgExtension;
}

const char *DIR_GetProgExtension()
{
    return kProgExtension;
}

bool DIR_IsTextFile(const std::string &path)
{
    for (const char *extension : kTextExtensions)
        if (EndsWithNoCase(path, extension))
            return true;
    return false;
}
