// Migration of profiles written by older versions of the IDE, and the drop of the stored window
// layout when the screen got smaller than the one it was made for.
#include "shell/CfgRegistry.h"

#include "platform/SysUtil.h"

#include <cctype>

namespace {

constexpr int kConfigurationVersion = 11;
constexpr const char kVersion[] = "Version";
constexpr const char kWindowPositions[] = "WindowPositions";

// The bar layouts that older versions saved: a summary section and numbered bar sections, the
// last of which has barID 0.
void DeleteBarSections(const std::string &prefix)
{
    Cfg_DeleteKey(prefix + "Summary");
    for (int n = 0;; ++n) {
        std::string section = prefix + "Bar" + std::to_string(n);
        int bar_id = Cfg_GetInt(section, "barID");
        Cfg_DeleteKey(section);
        if (bar_id == 0)
            break;
    }
}

void DropWindowLayout()
{
    DeleteBarSections("ToolBars-");
    DeleteBarSections(std::string(kWindowPositions) + "\\ControlBars-");
    Cfg_DeleteKey(kWindowPositions);
}

// Renames a value when it is non-empty; the old value goes in any case.
void MoveString(const char *from_section, const char *from_name, const char *to_section,
                const char *to_name)
{
    std::string text = Cfg_GetString(from_section, from_name);
    if (!text.empty())
        Cfg_WriteString(to_section, to_name, text);
    Cfg_DeleteValue(from_section, from_name);
}

void MoveHelpSettings()
{
    constexpr const char k_help[] = "Settings\\Help";
    std::string location = Cfg_GetString(k_help, "ConfigLocation");
    if (!Sys_GetHelpConfigFile() && !location.empty())
        Sys_SetHelpConfigFile(location.c_str());
    std::string url = Cfg_GetString(k_help, "ConfigURL");
    if (!Sys_GetHelpURL() && !url.empty())
        Sys_SetHelpURL(url.c_str());
    Cfg_DeleteKey(k_help);
}

// The flat edit settings of old profiles become the settings of both file categories.
void SplitEditSettings()
{
    constexpr const char k_edit[] = "Settings\\Edit";
    constexpr const char *k_categories[] = {"Settings\\Edit\\ProgramFiles",
                                            "Settings\\Edit\\TextFiles"};
    for (const char *name :
         {"InsertCursorShape", "OverwriteCursorShape", "Overwrite", "LineWrap"}) {
        std::string text = Cfg_GetString(k_edit, name);
        for (const char *category : k_categories) {
            if (!text.empty())
                Cfg_WriteString(category, name, text);
        }
        Cfg_DeleteValue(k_edit, name);
    }
    for (const char *name : {"TabSize", "IndentSize"}) {
        int value = Cfg_GetInt(k_edit, name);
        for (const char *category : k_categories) {
            if (value != 0)
                Cfg_WriteInt(category, name, value);
        }
        Cfg_DeleteValue(k_edit, name);
    }
}

bool IsDigest(const std::string &text)
{
    if (text.size() != 32)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string Lowercase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Server entries lose their stored passwords; program password entries keep their digest under
// its current name. A stored "Password" that is not a digest may be a password in clear text: it
// is dropped rather than kept.
void MigratePasswords()
{
    for (const std::string &item_key : Cfg_GetListItemKeys("Server")) {
        if (Cfg_ListItemName(item_key).empty())
            continue;
        Cfg_DeleteValue(item_key, "Password");
        Cfg_DeleteValue(item_key, "PswdMD5");
    }
    for (const std::string &item_key : Cfg_GetListItemKeys("Passwords")) {
        if (Cfg_ListItemName(item_key).empty())
            continue;
        std::string password = Cfg_GetString(item_key, "Password");
        if (IsDigest(password))
            Cfg_WriteString(item_key, "PswdMD5", Lowercase(password));
        Cfg_DeleteValue(item_key, "Password");
    }
}

void MigrateOldProfile()
{
    Cfg_DeleteKey("Recent File List");
    Cfg_DeleteKey("Settings\\Debug");
    for (const char *name : {"FgColor_INVERSE_TEXT", "BgColor_INVERSE_TEXT",
                             "FgColor_HALFBRIGHT_TEXT", "BgColor_HALFBRIGHT_TEXT"})
        Cfg_DeleteValue("Settings\\Colors", name);
    MoveHelpSettings();
    MoveString("Settings\\General", "SyntaxCheck", "Settings\\Program", "SyntaxCheck");
    MoveString("Settings\\Colors", "SyntaxColoring", "Settings\\Program", "SyntaxColor");
    Cfg_DeleteValue("Settings\\General", "ReloadWorkspace");
    Cfg_DeleteValue("Settings\\General", "SaveModifications");
    SplitEditSettings();
    MigratePasswords();
    // Empty values show where the diagnostics settings go.
    for (const char *name : {"LogFlags", "LogFile"}) {
        if (Cfg_GetString("Diagnostics", name).empty())
            Cfg_WriteString("Diagnostics", name, "");
    }
    Cfg_WriteInt(kVersion, "Configuration", kConfigurationVersion);
}

}  // namespace

void Cfg_MigrateRegistry(const CfgPoint &screen_size)
{
    CfgWriteBatch batch;
    bool old = Cfg_GetInt(kVersion, "Configuration") != kConfigurationVersion;
    CfgPoint stored;
    Cfg_GetPoint(kVersion, "ScreenResolution", stored);
    bool changed = stored != screen_size;
    bool smaller = screen_size.x < stored.x || screen_size.y < stored.y;

    if (old || smaller)
        DropWindowLayout();
    if (old)
        MigrateOldProfile();
    if (changed)
        Cfg_WritePoint(kVersion, "ScreenResolution", screen_size);
}
