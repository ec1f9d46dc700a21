// Tab texts in memory until the Output window exists.
#include "shell/ui/Output.h"

#include "shell/ui/CKsApp.h"

namespace {

constexpr int kTabCount = 3;

// The flag is kept apart from the text because appending an empty string makes a tab non-empty
// while its text still has no characters.
struct OutputTabs {
    std::string text[kTabCount];
    bool empty[kTabCount] = {true, true, true};
};

OutputTabs &Tabs()
{
    static OutputTabs tabs;
    return tabs;
}

bool ValidTab(int tab)
{
    return tab >= 0 && tab < kTabCount;
}

}  // namespace

void Output_Show(bool) {}

bool Output_IsVisible()
{
    return false;
}

void Output_ShowTab(int) {}

void Output_ShowTabOnIdle(int tab)
{
    wxGetApp().PendingDebugOutput().ShowTabOnIdle(tab);
}

bool Output_IsTabEmpty(int tab)
{
    // An invalid tab counts as empty; testing the range first keeps it from indexing the array.
    return !ValidTab(tab) || Tabs().empty[tab];
}

void Output_ClearTab(int tab)
{
    if (!ValidTab(tab))
        return;
    Tabs().text[tab].clear();
    Tabs().empty[tab] = true;
}

void Output_SetTabFile(int, const char *) {}

void Output_AppendText(int tab, const char *text, std::uintptr_t)
{
    if (!ValidTab(tab))
        return;
    std::string &tab_text = Tabs().text[tab];
    // The newline goes between pieces, not after the last: "a" and then "b" give "a\nb".
    if (!Tabs().empty[tab])
        tab_text += '\n';
    tab_text += text;
    Tabs().empty[tab] = false;
}

void Output_QueueDebugText(const std::string &line)
{
    wxGetApp().PendingDebugOutput().QueueLine(line);
}

std::string Output_GetTabText(int tab)
{
    return ValidTab(tab) ? Tabs().text[tab] : std::string();
}
