/*
 * Runs the list and setting helpers against a profile kept in memory. The callbacks at the top
 * read and write one global map, MakeDesc puts them into a descriptor, and Dlp_Desc at the end,
 * outside the namespace, hands that descriptor out. The map outlives a single test, so a test
 * clears it before it fills or compares it.
 */
#include "dlp_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "dlp_core.h"

namespace {

// The profile: section, item, value; an item or section written without a value goes.
std::map<std::string, std::map<std::string, std::string>> g_profile;

char *GetString(const PluginDesc *, const char *section, const char *item, const char *def,
                char *buffer, int32_t size)
{
    // operator[] makes the section if it is missing, so a mere read leaves an empty section
    // behind. That counts in a test that compares the whole map.
    const auto found = g_profile[section].find(item);
    const std::string value = found != g_profile[section].end() ? found->second : def ? def : "";
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", value.c_str());
    return buffer;
}

int GetInt(const PluginDesc *, const char *section, const char *item, int def)
{
    const auto found = g_profile[section].find(item);
    return found != g_profile[section].end() ? std::stoi(found->second) : def;
}

int WriteString(const PluginDesc *, const char *section, const char *item, const char *value)
{
    // The item is tested before the value: a null item drops the whole section, and only a real
    // item may serve as a key below.
    if (!item)
        g_profile.erase(section);
    else if (!value)
        g_profile[section].erase(item);
    else
        g_profile[section][item] = value;
    return 1;
}

int WriteInt(const PluginDesc *desc, const char *section, const char *item, int value)
{
    return WriteString(desc, section, item, std::to_string(value).c_str());
}

PluginDesc MakeDesc()
{
    PluginDesc desc{};
    desc.GetProfileString = GetString;
    desc.GetProfileInt = GetInt;
    desc.WriteProfileString = WriteString;
    desc.WriteProfileInt = WriteInt;
    return desc;
}

const PluginDesc g_desc = MakeDesc();

TEST(DlpSettings, ListAppendsReadsAndClears)
{
    g_profile.clear();
    EXPECT_EQ(Dlp_ListCount("TemplateFiles"), 0);
    EXPECT_EQ(Dlp_ListEntry("TemplateFiles", 0), "");
    for (const char *entry : {"a.dlg", "b/c.dlg", ""})
        Dlp_ListAppend("TemplateFiles", entry);
    EXPECT_EQ(Dlp_ListCount("TemplateFiles"), 3);
    EXPECT_EQ(Dlp_ListEntry("TemplateFiles", 1), "b/c.dlg");
    // Entries count from 0, so with three of them 2 is the last index; 3 and -1 give an empty
    // string.
    EXPECT_EQ(Dlp_ListEntry("TemplateFiles", 3), "");
    EXPECT_EQ(Dlp_ListEntry("TemplateFiles", -1), "");
}

TEST(DlpSettings, ClearingRemovesItemsAndTheirSections)
{
    g_profile.clear();
    g_profile["TemplateFiles"] = {
        {"Total", "4"}, {"1", "a.dlg"}, {"2", "x\\y"}, {"3", ""}, {"4", "d.dlg"}};
    g_profile["TemplateFiles\\a.dlg"] = {{"k", "v"}};
    g_profile["TemplateFiles\\d.dlg"] = {{"k", "v"}};
    g_profile["TemplateFiles\\x\\y"] = {{"k", "v"}};
    g_profile["TemplateFiles\\"] = {{"k", "v"}};
    Dlp_ListClear("TemplateFiles");
    // Items 1 to 4 go and Total is written as 0. The sections of a.dlg and d.dlg go with them,
    // while those of the entry with a backslash and of the empty entry stay.
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"TemplateFiles", {{"Total", "0"}}},
        {"TemplateFiles\\x\\y", {{"k", "v"}}},
        {"TemplateFiles\\", {{"k", "v"}}},
    };
    EXPECT_EQ(g_profile, expected);
}

TEST(DlpSettings, WritesIntegerItemsOfThePluginSection)
{
    g_profile.clear();
    Dlp_WriteSetting("Indent", 3);
    EXPECT_EQ(g_profile[""]["Indent"], "3");
}

}  // namespace

const PluginDesc &Dlp_Desc()
{
    return g_desc;
}
