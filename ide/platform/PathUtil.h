// Path texts of the IDE. Local paths are byte-exact, '/' separates their components and
// nothing else does; a remote path is a server name, "://" and the path on that server.
// Only DIR_GetTrueCasePath touches the file system.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Remote: a non-empty server name without '/' followed by "://", so that a local path
// such as /tmp/a://b stays local.
bool DIR_IsRemotePath(const std::string &path);

// Drops one trailing '/' unless it is the whole path (or, remote, the whole server path).
void DIR_NormalizePath(std::string &path);
void DIR_ToBackslashes(std::string &path);
// Local: the spelling the file system gives the path when it exists; then normalised.
void DIR_GetTrueCasePath(std::string &path);
bool DIR_IsAbsolutePath(const std::string &path);
std::optional<std::string> DIR_GetRemotePart(const std::string &path);
void DIR_JoinPath(std::string &directory, const std::string &name);
std::string DIR_GetDirPart(const std::string &path);
std::string DIR_GetNamePart(const std::string &path);
std::string DIR_StripExtension(const std::string &path);
bool DIR_SplitFirst(std::string &path, std::string &first);
bool DIR_SamePath(const std::string &a, const std::string &b);

// Width of a text in pixels, measured in the font the path is shown in.
using DirTextMeasure = std::function<int(const std::string &text)>;
std::string DIR_ShortenPath(const std::string &path, const DirTextMeasure &measure, int width);

bool DIR_IsProgFile(const std::string &path);
void DIR_AddProgExtension(std::string &path);
const char *DIR_GetProgExtension();
bool DIR_IsTextFile(const std::string &path);
