/*
 * Reads and writes the profile through the function pointers of Dlp_Desc(), each tested before
 * use, so a host without them gives empty results and ignored writes. A list is governed by its
 * count item: Dlp_ListEntry and Dlp_ListClear go by the count, and Dlp_ListAppend derives the
 * number of the next item from it.
 */
#include "dlp_settings.h"

#include "dlp_core.h"

namespace {

constexpr const char *total_item = "Total";

// A sub-section is named after an entry; an empty entry or one holding '\' would name
// another section, so such entries have none to remove.
bool NamesOwnSection(const std::string &entry)
{
    return !entry.empty() && entry.find('\\') == std::string::npos;
}

}  // namespace

void Dlp_WriteSetting(const char *item, int value)
{
    const PluginDesc &desc = Dlp_Desc();
    if (desc.WriteProfileInt)
        desc.WriteProfileInt(&desc, "", item, value);
}

int Dlp_ListCount(const char *section)
{
    const PluginDesc &desc = Dlp_Desc();
    return desc.GetProfileInt ? desc.GetProfileInt(&desc, section, total_item, 0) : 0;
}

std::string Dlp_ListEntry(const char *section, int index)
{
    const PluginDesc &desc = Dlp_Desc();
    if (index < 0 || index >= Dlp_ListCount(section) || !desc.GetProfileString)
        return {};
    // One byte more than the longest entry leaves room for the terminating NUL.
    char buffer[dlp_max_entry + 1] = "";
    desc.GetProfileString(&desc, section, std::to_string(index + 1).c_str(), nullptr, buffer,
                          sizeof buffer);
    return buffer;
}

void Dlp_ListAppend(const char *section, const std::string &text)
{
    const PluginDesc &desc = Dlp_Desc();
    if (!desc.WriteProfileString || !desc.WriteProfileInt)
        return;
    const int count = Dlp_ListCount(section);
    // The text goes in before the count, so the count does not cover an item that is not written
    // yet: with two entries, item "3" is written and then the count becomes 3.
    desc.WriteProfileString(&desc, section, std::to_string(count + 1).c_str(), text.c_str());
    desc.WriteProfileInt(&desc, section, total_item, count + 1);
}

void Dlp_ListClear(const char *section)
{
    const PluginDesc &desc = Dlp_Desc();
    if (!desc.WriteProfileString || !desc.WriteProfileInt)
        return;
    const int count = Dlp_ListCount(section);
    for (int index = 0; index < count; ++index) {
        // Read before its item is removed below, as the text names the sub-section.
        const std::string entry = Dlp_ListEntry(section, index);
        if (NamesOwnSection(entry))
            desc.WriteProfileString(&desc, (std::string(section) + "\\" + entry).c_str(), nullptr,
                                    nullptr);
        desc.WriteProfileString(&desc, section, std::to_string(index + 1).c_str(), nullptr);
    }
    desc.WriteProfileInt(&desc, section, total_item, 0);
}
