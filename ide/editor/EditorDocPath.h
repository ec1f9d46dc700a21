// How an editor document names itself after its path.
#pragma once

#include <string>

// The text after the last "/" of the path; the whole path when it has none. Paths stay
// byte-exact: a backslash is a character of a name.
std::string EditorDoc_TitleOf(const std::string &path);
