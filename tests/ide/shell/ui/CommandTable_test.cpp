#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace {

std::string KeyOf(const CommandDef &command)
{
    const std::string text = command.text ? command.text : "";
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// A window kind whose menus carry two rows of one command could not tell which text to show.
TEST(CommandTable, NoKindCarriesTwoRowsOfOneCommand)
{
    std::map<std::pair<int, unsigned>, const char *> seen;
    for (const CommandDef &command : Commands_All())
        for (unsigned kind = 0; kind < static_cast<unsigned>(MenuKind::Count); ++kind)
            if (command.kinds & (1u << kind)) {
                const auto [it, added] = seen.emplace(std::pair(command.id, kind), command.text);
                EXPECT_TRUE(added) << command.id << " in kind " << kind << ": " << it->second
                                   << " and " << (command.text ? command.text : "(none)");
            }
}

TEST(CommandTable, NoKeyStartsTwoCommandsInOneKind)
{
    std::map<std::pair<std::string, unsigned>, int> owner;
    for (const CommandDef &command : Commands_All()) {
        const std::string key = KeyOf(command);
        if (key.empty())
            continue;
        for (unsigned kind = 0; kind < static_cast<unsigned>(MenuKind::Count); ++kind)
            if (command.kinds & (1u << kind)) {
                const auto [it, added] = owner.emplace(std::pair(key, kind), command.id);
                EXPECT_TRUE(added || it->second == command.id)
                    << key << " starts " << it->second << " and " << command.id;
            }
    }
}

// A button shows either a picture of the desktop theme or one of ours that the build compiles in.
TEST(CommandTable, EveryButtonHasOnePicture)
{
    const char *source = std::getenv("KEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through ctest, which names the source tree";
    const std::filesystem::path pictures = std::filesystem::path(source) / "ide/res/tools";
    for (const CommandDef &command : Commands_All()) {
        if (!command.tip)
            continue;
        EXPECT_NE(command.art == nullptr, command.picture == nullptr) << command.tip;
        if (command.picture) {
            EXPECT_TRUE(std::filesystem::exists(pictures / (std::string(command.picture) + ".svg")))
                << command.picture;
        }
    }
}

// The toolkit asserts on a menu id of 32767 or more and gives its own ids (wxID_LOWEST to
// wxID_HIGHEST) stock behaviour; a menu item with such an id left a context menu's loop running.
bool FitsTheToolkit(int id)
{
    return id > 0 && id < SHRT_MAX && (id < wxID_LOWEST || id > wxID_HIGHEST);
}

TEST(CommandTable, EveryMenuIdFitsTheToolkit)
{
    for (const CommandDef &command : Commands_All())
        EXPECT_TRUE(FitsTheToolkit(command.id)) << command.id;
    for (const int id : {ID_NEW_FIRST, ID_NEW_LAST, ID_RECENT_FIRST, ID_RECENT_LAST,
                         ID_EXPLORE_WINDOW_FIRST, ID_EXPLORE_WINDOW_LAST})
        EXPECT_TRUE(FitsTheToolkit(id)) << id;
}

TEST(CommandTable, FindTakesTheRowOfTheKind)
{
    const CommandDef *program = Commands_Find(ID_EDIT_PROPERTIES, MenuKind::ProgramEditor);
    const CommandDef *dialog = Commands_Find(ID_EDIT_PROPERTIES, MenuKind::DialogEditor);
    ASSERT_TRUE(program && dialog);
    EXPECT_STREQ(program->text, "P&roperties...\tAlt+Enter");
    EXPECT_STREQ(dialog->text, "D&ialog Properties...");
    EXPECT_EQ(Commands_Find(ID_EDIT_PROPERTIES), program);
    EXPECT_EQ(Commands_Find(ID_EDIT_PROPERTIES, MenuKind::MainFrame), nullptr);
    EXPECT_EQ(Commands_Find(-1), nullptr);
}

}  // namespace
