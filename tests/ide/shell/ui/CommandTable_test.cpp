#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The menu text's key and the window's own keys.
std::vector<std::string> KeysOf(const CommandDef &command)
{
    const std::string text = command.text ? command.text : "";
    const size_t tab = text.find('\t');
    std::istringstream names((tab == std::string::npos ? std::string() : text.substr(tab + 1)) +
                             ' ' + (command.keys ? command.keys : ""));
    std::vector<std::string> keys;
    for (std::string name; names >> name;)
        keys.push_back(name);
    return keys;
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
    for (const CommandDef &command : Commands_All())
        for (const std::string &key : KeysOf(command))
            for (unsigned kind = 0; kind < static_cast<unsigned>(MenuKind::Count); ++kind)
                if (command.kinds & (1u << kind)) {
                    const auto [it, added] = owner.emplace(std::pair(key, kind), command.id);
                    EXPECT_TRUE(added || it->second == command.id)
                        << key << " starts " << it->second << " and " << command.id;
                }
}

// A window finds the command of a typed key by the menu text's key or the window's own keys,
// among the commands its kind carries.
TEST(CommandTable, OfKeyFindsTheCommandTheKindCarries)
{
    const struct {
        MenuKind kind;
        int modifiers;
        int key;
        int command;
    } cases[] = {
        {MenuKind::ProgramEditor, wxMOD_CONTROL, 'C', ID_EDIT_COPY},
        {MenuKind::ProgramEditor, wxMOD_CONTROL, WXK_INSERT, ID_EDIT_COPY},
        {MenuKind::ProgramEditor, wxMOD_SHIFT, WXK_DELETE, ID_EDIT_CUT},
        {MenuKind::ProgramEditor, wxMOD_ALT, WXK_BACK, ID_EDIT_UNDO},
        {MenuKind::ProgramEditor, wxMOD_CONTROL, '3', ID_ATTR_UNDERLINE},
        {MenuKind::ProgramEditor, wxMOD_ALT, WXK_RETURN, ID_EDIT_PROPERTIES},
        {MenuKind::ProgramEditor, wxMOD_CONTROL, 'P', ID_FILE_PRINT},
        {MenuKind::DialogEditor, wxMOD_CONTROL, 'S', ID_FILE_SAVE},
        {MenuKind::DialogEditor, wxMOD_ALT, WXK_RETURN, ID_EDIT_PROPERTIES},
        {MenuKind::Variables, wxMOD_NONE, WXK_F3, ID_EDIT_FIND_NEXT},
        {MenuKind::Variables, wxMOD_CONTROL, 'L', 0},  // Line Draw is the program's
        {MenuKind::ProgramEditor, wxMOD_CONTROL | wxMOD_SHIFT, 'C', 0},
        {MenuKind::ProgramEditor, wxMOD_NONE, 'C', 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Commands_OfKey(c.kind, c.modifiers, c.key), c.command)
            << "kind " << static_cast<unsigned>(c.kind) << ", key " << c.key << ", modifiers "
            << c.modifiers;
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
