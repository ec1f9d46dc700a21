/*
 * Checks the menu for new files, both as it is built and as its command ids are decoded. Ids run
 * upward from 57696 with the current mode first, so what an id means depends on the current mode.
 * Decoding therefore needs the same mode and the same number of plug-ins that the menu was built
 * with.
 */
#include "shell/FileNewMenu.h"

#include <gtest/gtest.h>

namespace {

// Indexed by mode, 1 to 6; the null fills the unused slot 0.
const char *const kNames[] = {
    nullptr,
    "Kestrel Compatible Program File",
    "Kestrel A.05.01 Program File",
    "Kestrel A.06.00 Program File",
    "Text File (CR-LF line separators)",
    "Text File (LF line separators)",
    "Text File (CR line separators)",
};

TEST(FileNewMenuTest, CurrentModeFirstThenTheOthersThenThePlugins)
{
    // Mode 3 moves to the front and the others keep their order: 1, 2, 4, 5, 6. The empty entries
    // are separators and use up no id, so 57701 is followed by 57702.
    const MenuEntries menu = FileNew_BuildMenu(3, {"ASCII Dialog", "IDM Dialog"});
    const MenuEntries expected = {
        {57696, kNames[3]},      {},
        {57697, kNames[1]},      {57698, kNames[2]},
        {57699, kNames[4]},      {57700, kNames[5]},
        {57701, kNames[6]},      {},
        {57702, "ASCII Dialog"}, {57703, "IDM Dialog"},
    };
    EXPECT_EQ(menu, expected);
}

TEST(FileNewMenuTest, WithoutPluginsNoTrailingSeparator)
{
    for (int mode = 1; mode <= 6; ++mode) {
        const MenuEntries menu = FileNew_BuildMenu(mode, {});
        // The current mode, a separator and the five other modes.
        ASSERT_EQ(menu.size(), 7u) << mode;
        EXPECT_EQ(menu[0], (MenuEntry{57696, kNames[mode]}));
        EXPECT_TRUE(menu[1].IsSeparator());
        EXPECT_FALSE(menu.back().IsSeparator());
    }
}

TEST(FileNewMenuTest, PluginEntriesStopAtTheEndOfTheIdRange)
{
    const std::vector<std::string> plugins(40, "Dialog");
    const MenuEntries menu = FileNew_BuildMenu(1, plugins);
    EXPECT_EQ(menu.back().id, ID_FILE_NEW_LAST);
    // The 8 stands for six modes and two separators; the rest is one entry for each id from 57702
    // to the last. Names beyond that get no entry.
    EXPECT_EQ(menu.size(), 8u + (ID_FILE_NEW_LAST - 57702 + 1));
}

TEST(FileNewMenuTest, DecodeMatchesTheBuiltMenuForEveryMode)
{
    const std::vector<std::string> plugins = {"P0", "P1"};
    for (int current = 1; current <= 6; ++current) {
        for (const MenuEntry &entry : FileNew_BuildMenu(current, plugins)) {
            if (entry.IsSeparator())
                continue;
            const FileNewChoice choice = FileNew_Decode(entry.id, current, plugins.size());
            if (choice.kind == FileNewChoice::Plugin) {
                // The decoded plug-in number is a zero-based index into the list given to the
                // build.
                EXPECT_EQ(plugins[choice.plugin], entry.text);
                continue;
            }
            ASSERT_EQ(choice.kind, FileNewChoice::Mode) << entry.id;
            EXPECT_EQ(kNames[choice.mode], entry.text) << current << " " << entry.id;
            EXPECT_EQ(choice.is_current, entry.id == ID_FILE_NEW_FIRST);
        }
    }
}

TEST(FileNewMenuTest, DecodeRefusesIdsOutsideTheChoices)
{
    struct {
        int id;
        size_t plugins;
    } cases[] = {
        {57695, 0}, {57728, 0}, {57702, 0}, {57704, 2}, {ID_FILE_NEW_LAST, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(FileNew_Decode(c.id, 3, c.plugins).kind, FileNewChoice::None) << c.id;
}

TEST(FileNewMenuDeathTest, AModeOutsideTheTableIsAnAssertion)
{
    // 0 and 7 are the nearest values on either side of the valid modes.
    EXPECT_DEATH(FileNew_BuildMenu(0, {}), "FileNewModes");
    EXPECT_DEATH(FileNew_BuildMenu(7, {}), "FileNewModes");
}

}  // namespace
