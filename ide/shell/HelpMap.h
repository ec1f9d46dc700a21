// The help map: topic keys to the manual page that explains them, read from lines of
// 'key = file : target=target', where file and target may be in double quotes. Lines of
// another form are skipped; a later line with the same key replaces the earlier one.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct HelpMapEntry {
    std::string file;
    std::string target;
};

using HelpMap = std::map<std::string, HelpMapEntry>;

HelpMap HelpMap_Parse(std::string_view text);
