#include "shell/MruMenu.h"

namespace {

// A '&' in a file name would otherwise mark a mnemonic and vanish from the menu.
std::string EscapeMnemonics(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            out += '&';
        out += c;
    }
    return out;
}

}  // namespace

MenuEntries Mru_BuildMenu(const std::vector<std::string> &menu_texts)
{
    if (menu_texts.empty())
        return {{ID_FILE_MRU_FILE1, "Recent File"}};
    MenuEntries menu;
    int n = 1;
    for (const std::string &text : menu_texts) {
        const int id = ID_FILE_MRU_FILE1 + n - 1;
        if (id > ID_FILE_MRU_LAST)
            break;
        menu.push_back({id, "&" + std::to_string(n) + " " + EscapeMnemonics(text)});
        ++n;
    }
    return menu;
}
